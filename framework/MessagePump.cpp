// The message loop of AppBase, for applications that keep windows open after
// start-up.
#include "framework/AppBase.h"
#include "framework/HandleMap.h"
#include "framework/ModelessDialogList.h"
#include "framework/WindowBase.h"

namespace {

// The list is re-read at every step: a dialog may leave it while it handles
// the message, and the lock is re-entrant for this thread.
bool offerToModelessDialogs(MSG* message) {
  if (ModelessDialogList::count() == 0) return false;
  ModelessDialogList::lock();
  for (int index = 0; index < ModelessDialogList::count(); ++index) {
    if (IsDialogMessageA(ModelessDialogList::at(index), message)) {
      ModelessDialogList::unlock();
      return true;
    }
  }
  ModelessDialogList::unlock();
  return false;
}

}  // namespace

int AppBase::run() {
  MSG message{};
  while (pumpMessage(&message)) {
  }
  return static_cast<int>(message.wParam);
}

bool AppBase::pumpMessage(MSG* message) {
  const BOOL got = GetMessageA(message, nullptr, 0, 0);
  if (got == 0) return false;
  // -1 (an invalid argument) fetched nothing, so there is nothing to route;
  // only WM_QUIT ends the loop.
  if (got == -1) return true;
  WindowBase* object = HandleMap::find(message->hwnd);
  if (object != nullptr && object->preTranslateMessage(message)) return true;
  if (offerToModelessDialogs(message)) return true;
  TranslateMessage(message);
  DispatchMessageA(message);
  return true;
}

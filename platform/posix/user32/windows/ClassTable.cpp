/*
 * Holds the window classes in one list, searched in order under a mutex. Registering copies the
 * description into a shared record, looks for a clash and assigns an atom; lookup then goes by
 * atom or by name without regard to case. The constructor enters the built-in classes, so they are
 * there before the first lookup. A record returned by find stays valid after remove, which drops
 * just the list's share of it.
 */
#include "platform/posix/user32/windows/ClassTable.h"

#include <strings.h>

#include <cstdlib>
#include <string>

#include "platform/posix/user32/windows/BuiltInClasses.h"

namespace win32posix {
namespace {

// "#32770" names the integer atom 32770, as on Windows.
ATOM integerAtomOf(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return LOWORD(reinterpret_cast<ULONG_PTR>(name));
  if (name[0] != '#' || name[1] == '\0') return 0;
  char* end = nullptr;
  // "#32770" gives 32770. "#12x" stops at the x and "#49152" reaches 0xC000, where the atoms for
  // text names start, so both give 0 and count as ordinary text.
  unsigned long value = std::strtoul(name + 1, &end, 10);
  return (*end == '\0' && value > 0 && value < 0xC000) ? static_cast<ATOM>(value) : 0;
}

bool matches(const ClassRecord& windowClass, LPCSTR name) {
  ATOM atom = integerAtomOf(name);
  // A class asked for by number is compared by atom alone. An ordinal is no address, so it must
  // not reach strcasecmp.
  if (atom != 0 || IS_INTRESOURCE(name)) return windowClass.atom == atom;
  return strcasecmp(windowClass.name.c_str(), name) == 0;
}

std::shared_ptr<ClassRecord> fromDescription(const WNDCLASSEXA& description) {
  auto windowClass = std::make_shared<ClassRecord>();
  windowClass->style = description.style;
  windowClass->procedure = description.lpfnWndProc;
  windowClass->classExtraBytes = description.cbClsExtra;
  windowClass->windowExtraBytes = description.cbWndExtra;
  // Null is replaced here and again in find and remove, so a class registered with null is also
  // found by the program's real module handle.
  windowClass->instance = ClassTable::moduleOf(description.hInstance);
  windowClass->icon = description.hIcon;
  windowClass->smallIcon = description.hIconSm;
  windowClass->cursor = description.hCursor;
  windowClass->background = description.hbrBackground;
  windowClass->menuName = description.lpszMenuName;
  return windowClass;
}

}  // namespace

ClassTable& ClassTable::instance() {
  static ClassTable* table = new ClassTable;  // never destroyed: windows may outlive static teardown
  return *table;
}

ClassTable::ClassTable() { BuiltInClasses::registerAll(*this); }

HINSTANCE ClassTable::moduleOf(HINSTANCE instance) {
  return instance != nullptr ? instance : GetModuleHandleA(nullptr);
}

ATOM ClassTable::add(const WNDCLASSEXA& description, bool global) {
  LPCSTR name = description.lpszClassName;
  if (name == nullptr || (!IS_INTRESOURCE(name) && name[0] == '\0') || description.lpfnWndProc == nullptr ||
      description.cbClsExtra < 0 || description.cbWndExtra < 0 || description.cbWndExtra > 40000 ||
      description.cbClsExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::shared_ptr<ClassRecord> windowClass = fromDescription(description);
  windowClass->global = global || (description.style & CS_GLOBALCLASS) != 0;
  std::lock_guard<std::mutex> guard(lock);  // seldom
  // The search and the later push_back share one hold of the lock, so two threads cannot both
  // register the same name. A module's own class clashes just with that module's classes and may
  // hide a global one, such as a private "Button"; a global class clashes with other globals.
  if (findLocked(name, windowClass->global ? nullptr : windowClass->instance, !windowClass->global)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  ATOM atom = integerAtomOf(name);
  if (atom == 0) {
    // Stopping here keeps the 16-bit counter from wrapping to 0, which means failure.
    if (nextAtom == 0xFFFF) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    atom = nextAtom++;
    windowClass->name = name;
  } else {
    windowClass->name = "#" + std::to_string(atom);
  }
  windowClass->atom = atom;
  classes.push_back(std::move(windowClass));
  return atom;
}

// Makes no check for duplicates or bad values, and needs a text name, since the name is copied as
// a string.
void ClassTable::addBuiltIn(const WNDCLASSEXA& description, ATOM atom) {
  std::shared_ptr<ClassRecord> windowClass = fromDescription(description);
  windowClass->global = true;
  windowClass->instance = nullptr;  // belongs to no module, so no module can unregister it
  windowClass->name = description.lpszClassName;
  std::lock_guard<std::mutex> guard(lock);  // seldom
  windowClass->atom = atom != 0 ? atom : nextAtom++;
  classes.push_back(std::move(windowClass));
}

std::shared_ptr<ClassRecord> ClassTable::find(LPCSTR name, HINSTANCE instance) {
  if (name == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(lock);  // seldom
  return findLocked(name, moduleOf(instance), false);
}

// The caller must hold the lock. Two passes let the module's own class win over a global one
// whichever was registered first.
std::shared_ptr<ClassRecord> ClassTable::findLocked(LPCSTR name, HINSTANCE instance, bool localOnly) const {
  for (const auto& windowClass : classes) {
    if (!windowClass->global && windowClass->instance == instance && matches(*windowClass, name)) return windowClass;
  }
  if (localOnly) return nullptr;
  for (const auto& windowClass : classes) {
    if (windowClass->global && matches(*windowClass, name)) return windowClass;
  }
  return nullptr;
}

bool ClassTable::remove(LPCSTR name, HINSTANCE instance) {
  if (name == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return false;
  }
  std::lock_guard<std::mutex> guard(lock);  // seldom
  HINSTANCE module = moduleOf(instance);
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    const ClassRecord& candidate = **it;
    // Ownership decides, not the global flag: a module can remove a CS_GLOBALCLASS class it
    // registered itself.
    if (!matches(candidate, name) || candidate.instance != module || candidate.instance == nullptr) continue;
    if (candidate.windowCount.load() > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return false;
    }
    classes.erase(it);
    return true;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return false;
}

}  // namespace win32posix

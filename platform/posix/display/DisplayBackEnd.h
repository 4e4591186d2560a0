// A screen for the windows. A back end sees the windows only through this
// contract, never the window manager's own tables:
// - it is given the windows as a ScreenSnapshot, copied under the window
//   table's lock and drawn without it, and the change generation that tells
//   it when a new copy would differ, with a way to wait for it (DisplayHost);
// - it gives back the size of its screen (DisplayHost) and the user's input
//   in screen terms, keys as InputEvents and clicks as PointerInput, which
//   InputDelivery turns into input messages for the windows' threads;
// - it is chosen by its row in DisplayBackEnds.
// Everything it does with its device happens on its own thread or inside its
// own calls; no window procedure ever runs for it.
#pragma once

namespace win32posix {

class DisplayBackEnd {
 public:
  virtual ~DisplayBackEnd() = default;
  // How many times the screen has been drawn.
  virtual unsigned long long repaints() const = 0;
};

}  // namespace win32posix

#pragma once

// A private X display for playing the user at the simulator's window: an
// Xvfb server of its own (on a free display number that the server picks),
// keys sent through the X server as a keyboard would, the window's pixels
// read back from the server, and the window manager's close request. Waits
// look again whenever the server reports a change (a window shown or
// hidden, or drawn into), each within a time limit; the server ends with
// the object.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

class XDisplay {
 public:
  // Null when no server can be started; `why` then says why.
  static std::unique_ptr<XDisplay> start(std::string& why);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // Such as ":3", for DISPLAY.
  const std::string& name() const { return displayName; }

  using WindowId = unsigned long;
  // The shown top-level window titled `title`; 0 when none is shown yet.
  // From then on a change of its contents ends a wait.
  WindowId find(const std::string& title);
  // The window's pixels as 0xRRGGBB, row after row, `width` by `height`
  // from its top left corner; empty while it is not shown whole.
  std::vector<std::uint32_t> pixels(WindowId window, int width, int height);
  // Presses and releases the key of an X key symbol name ("Down", "Return",
  // "a"), into the window that has the keyboard focus.
  void press(const std::string& keysym);
  // Each character of `text` as its key; only characters with a key of their own.
  void type(const std::string& text);
  // What a window manager sends when the user closes the window.
  void requestClose(WindowId window);
  // Kills the server, as when it crashes: its clients lose their display.
  // Nothing else can be done with the object then.
  void killServer();
  // Looks at `condition` now and after each change the server reports,
  // until it holds; false when `limit` passes first.
  bool waitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Takes in the changes reported so far without waiting: a wait after it
  // looks at later ones only.
  void forgetChanges() {
    while (readChanges(0)) {
    }
  }
  // When the last change that a wait looked at was reported; the wait's
  // start when its condition held at once.
  std::chrono::steady_clock::time_point lastChange() const { return changed; }

 private:
  XDisplay(pid_t server, std::string name, _XDisplay* connection);
  // Takes in what the server reported; false when nothing came within `timeoutMs`.
  bool readChanges(int timeoutMs);

  pid_t server;
  std::string displayName;
  _XDisplay* connection;
  std::map<WindowId, unsigned long> watched;  // windows and their damage objects
  std::chrono::steady_clock::time_point changed;
};

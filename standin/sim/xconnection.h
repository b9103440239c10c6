#pragma once

// The X connection under the simulator's SDL window. Xlib calls its I/O
// error handlers from inside whichever call met the broken connection, and
// that call must not go on: Xlib's default handlers end the process, and
// SDL above it, handed back failed calls, reads what was never filled in.
// So every call into SDL that may talk to the server goes through call():
// where the connection breaks meanwhile, the handler leaves Xlib and SDL
// by a jump straight back there, and nothing of them is called again.
#include <csetjmp>

struct _XDisplay;

class XConnection {
 public:
  // Takes over the I/O error handling of `display`.
  explicit XConnection(_XDisplay* display);
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  int fd() const;
  // Whether the connection broke, as call() met it or poll() reported it.
  bool lost() const { return broken; }
  void hungUp() { broken = true; }

  // Runs `calls`, where they must hold no object that needs destroying:
  // a jump leaves them wherever they are. False when the connection was
  // lost before or broke meanwhile.
  template <class Calls>
  bool call(Calls&& calls) {
    if (broken) return false;
    std::jmp_buf back;
    jumpBack = &back;
    if (setjmp(back) == 0) calls();
    jumpBack = nullptr;
    return !broken;
  }

 private:
  static void leave(_XDisplay* display, void* connection);

  _XDisplay* display;
  bool broken = false;
  std::jmp_buf* jumpBack = nullptr;
};

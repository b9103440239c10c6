#include "standin/sim/xconnection.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace {
// For every connection of the process; SDL's others end the process after
// it, as Xlib's default does.
int report(Display* display) {
  std::fprintf(stderr, "dorvane-sim: lost the connection to the display %s\n", DisplayString(display));
  return 0;
}
}  // namespace

XConnection::XConnection(_XDisplay* display) : display(display) {
  XSetIOErrorHandler(report);
  XSetIOErrorExitHandler(display, leave, this);
}

int XConnection::fd() const { return ConnectionNumber(display); }

void XConnection::leave(_XDisplay*, void* connection) {
  XConnection& self = *static_cast<XConnection*>(connection);
  self.broken = true;
  // Outside call() nothing of SDL runs that could go on with it.
  if (self.jumpBack) std::longjmp(*self.jumpBack, 1);
}

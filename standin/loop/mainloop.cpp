// The host's loop classes over the stand-in's event loop.
#include "host/emainloop.h"
#include "standin/loop/eventloop.h"

struct eMainloop::Impl {
  static standin::EventLoop& of(eMainloop& loop) { return loop.d->loop; }
  standin::EventLoop loop;
};

eMainloop::eMainloop() : d(new Impl) {}
eMainloop::~eMainloop() { delete d; }

static eApplication theApplication;
eApplication* eApp = &theApplication;

standin::EventLoop& standin::loopOf(eMainloop& loop) { return eMainloop::Impl::of(loop); }

standin::EventLoop& standin::mainloop() { return loopOf(*eApp); }

eTimer::eTimer(eMainloop* context) : context(context) {}

eTimer::~eTimer() { stop(); }

void eTimer::start(long msec, bool singleShot) {
  interval = msec;
  singleshot = singleShot;
  deadline = standin::loopOf(*context).now() + msec;
  active = true;
  standin::loopOf(*context).addTimer(this);
}

void eTimer::stop() {
  if (!active) return;
  active = false;
  standin::loopOf(*context).removeTimer(this);
}

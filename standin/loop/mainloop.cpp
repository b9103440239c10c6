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

struct eTimer::Impl {
  void fall(eTimer& timer);

  standin::EventLoop& loop;
  long interval = 0;
  bool singleshot = false, active = false;
};

// The context must not be null; the timer uses that loop for its whole life.
eTimer::eTimer(eMainloop* context) : d(new Impl{standin::loopOf(*context)}) {}

eTimer::~eTimer() {
  stop();
  delete d;
}

void eTimer::start(long msec, bool singleShot) {
  d->interval = msec;
  d->singleshot = singleShot;
  d->active = true;
  // Starting again replaces any earlier entry. The lambda captures this, and the destructor's stop
  // removes it.
  d->loop.setTimer(this, d->loop.now() + msec, [this] { d->fall(*this); });
}

// Due: a single shot ends, a repeating one is due again an interval from now.
void eTimer::Impl::fall(eTimer& timer) {
  // Both steps happen before the emit: a single shot already reads as inactive and may be
  // restarted by a slot, and a repeating one's new deadline can still be overridden by a slot's
  // start or stop.
  if (singleshot)
    timer.stop();
  else
    loop.retime(&timer, loop.now() + interval);
  timer.timeout.emit();
}

void eTimer::stop() {
  if (!d->active) return;
  d->active = false;
  d->loop.removeTimer(this);
}

bool eTimer::isActive() const { return d->active; }

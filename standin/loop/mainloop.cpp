// The host's loop classes over the stand-in's event loop.
#include <cstdint>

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
  static Impl& of(eTimer& timer) { return *timer.d; }
  static const Impl& of(const eTimer& timer) { return *timer.d; }

  standin::EventLoop& loop;
  std::int64_t deadline = 0;
  long interval = 0;
  bool singleshot = false, active = false;
};

eTimer::eTimer(eMainloop* context) : d(new Impl{standin::loopOf(*context)}) {}

eTimer::~eTimer() {
  stop();
  delete d;
}

void eTimer::start(long msec, bool singleShot) {
  d->interval = msec;
  d->singleshot = singleShot;
  d->deadline = d->loop.now() + msec;
  d->active = true;
  d->loop.addTimer(this);
}

void eTimer::stop() {
  if (!d->active) return;
  d->active = false;
  d->loop.removeTimer(this);
}

bool eTimer::isActive() const { return d->active; }

std::int64_t standin::deadline(const eTimer& timer) { return eTimer::Impl::of(timer).deadline; }

void standin::fall(eTimer& timer, std::int64_t now) {
  eTimer::Impl& state = eTimer::Impl::of(timer);
  if (state.singleshot)
    timer.stop();
  else
    state.deadline = now + state.interval;
}

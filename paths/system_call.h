#pragma once

// System calls that a signal may interrupt.
#include <cerrno>

// Makes `call` again for as long as a signal interrupts it (a negative
// answer with EINTR): the GUI's signal handlers must not fail a save or a
// capture.
template <class Call>
auto uninterrupted(Call call) {
  decltype(call()) result;
  do result = call();
  while (result < 0 && errno == EINTR);
  return result;
}

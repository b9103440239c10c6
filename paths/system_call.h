#pragma once

// System calls as the layers above make them.
#include <cerrno>
#include <system_error>

// The error that the system call that just failed reported.
inline std::error_code lastSystemError() { return {errno, std::generic_category()}; }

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

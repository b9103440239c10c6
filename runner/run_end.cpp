/*
 * A negative status is a negated errno from a failed start, a status from endedBySignal up carries
 * the signal above that base, and any other status is an exit code.
 */
#include "runner/run_end.h"

#include <cstring>
#include <string>

#include "host/econsole.h"

eString runFailure(int status) {
  if (status == 0) return "";
  eString why;
  if (status < 0)
    why = eString("cannot start: ") + std::strerror(-status);
  else if (status >= eConsoleAppContainer::endedBySignal)
    why = "ended by signal " + std::to_string(status - eConsoleAppContainer::endedBySignal);
  else
    why = "exit code " + std::to_string(status);
  return "Failed (" + why + ") !";
}

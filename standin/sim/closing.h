#pragma once

// Ends the process by `signal` with its default action, as if the signal
// had never been caught; for after the clean-up it asked for.
[[noreturn]] void endBySignal(int signal);

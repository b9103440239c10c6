#pragma once

// What the stand-in tells of a process container beyond the host's interface.
class eConsoleAppContainer;

namespace standin {

// Whether the container's shell still runs: started, and its end not yet
// reported.
bool isRunning(const eConsoleAppContainer& container);

}  // namespace standin

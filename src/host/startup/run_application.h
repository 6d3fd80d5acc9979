// Process start-up and exit of the desktop program.
#pragma once

namespace vorp {

inline constexpr int kStartFailureExitCode = 101;

// The process entry: runs the application and gives the exit code.
int hostMain(int argc, char** argv);

// Assembles the application and runs its event loop: 0 when the window was closed, 101 when starting
// failed (the reason on standard error).
int runApplication(bool automation);

}  // namespace vorp

// The zorvanta program: command line, window or headless, and the automation driver.
#pragma once

namespace app {
/// The exit status when another copy of the game already runs on the same folders.
inline constexpr int kAnotherCopyRunning = 3;
int Main(int argc, char** argv);
}

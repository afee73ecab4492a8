// The zorvanta program: command line, window or headless, and the automation driver.
#pragma once

namespace app {
int Main(int argc, char** argv);
}

// The browser build's side of the program: the frame loop handed to the
// browser, and the few calls its page (and the page's test) make.
#pragma once

#include <memory>

#include "engine/core/Engine.h"

namespace app {

/// Gives the engine to the browser, which steps it once per display frame.
/// Returns at once; the page keeps running the game after main() has returned.
void RunInBrowser(std::unique_ptr<engine::Engine> engine);

}  // namespace app

// Opening a web address in the system's browser. Runs without a display (headless, the
// offscreen renderer, tests) only log the address, so automated runs never start a browser.
#pragma once

#include <string>

namespace engine {

// True when the address was handed to the system (or, without a display, logged).
bool OpenURL(const std::string& url);

} // namespace engine

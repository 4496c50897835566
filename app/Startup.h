// What the program starts before its first scene, as a phone app does at launch: the
// deployment settings, the outside services behind their outbox, and the SDK layer.
#pragma once

#include <string>

namespace app {

// The settings of content/config/app.json (the identifier overridden when `appIdOverride` is
// not empty) and the outbox in the data folder; then the SDK layer's start-up pass. False
// (with the error logged) when the SDK object cannot be made.
bool StartServices(const std::string& appIdOverride);

} // namespace app

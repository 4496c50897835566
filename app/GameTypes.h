// Registers every component type the content may name: the engine's, DRAV's, the SDK
// layer's and the game's.
#pragma once

namespace app {
void RegisterGameTypes();
}

// Registers the level flow's component types and the operations its action lists may call,
// and plugs the level flow into the game manager (its game-start report and coin display
// hooks). The application calls it once at start; calling it again changes nothing.
#pragma once

void RegisterKitchenTypes();

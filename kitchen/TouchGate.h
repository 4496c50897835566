// TouchGate: the rule every touch-driven kitchen step follows in a frame in which it would
// advance: with the screen held it takes the prompt down and advances; without, it asks for
// the prompt "TOUCH SCREEN TO INTERACT" and waits for the next frame.
#pragma once

// True (and the prompt hidden) while the screen is held; false (and the prompt asked for)
// otherwise.
bool TouchGate();

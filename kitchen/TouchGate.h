// TouchGate: the rule every touch-driven kitchen step follows in a frame in which it would
// advance: with the screen held it takes the prompt down and advances; without, it asks for
// the prompt "TOUCH SCREEN TO INTERACT" and waits for the next frame. While the game is
// paused, the consent dialog is up or a button holds the press, it waits without a word.
#pragma once

// True (and the prompt hidden) while the screen is held for play; false otherwise.
bool TouchGate();

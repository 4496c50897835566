// The game's process-wide state, put back as a fresh start has it, for the tests that run the
// shipped level scenes in a world of their own: the peel's statics (the strip workers joined
// first), the knife, the shell's managers and switches, pools, stored settings, input, assets,
// layers and the random source.
#pragma once

namespace apptest {

void ResetGameStatics();

} // namespace apptest

// Wipes the stored values of all of the game's settings at once (a fresh start).
#pragma once

namespace DRAV {

class HardDataCleaner {
public:
    HardDataCleaner() = delete;

    // Deletes the stored entries of every int, float, string and bool setting of DRAV, in
    // that order; date-time settings are kept. Live settings keep their in-memory values
    // until the process restarts. The SDK layer's settings are not touched.
    static void Clean();
};

} // namespace DRAV

// Wipes the stored values of all of the SDK layer's settings at once.
#pragma once

namespace TobrinSDK {

class HardDataCleaner {
public:
    HardDataCleaner() = delete;

    // Deletes the stored entries of every int, float, string and bool setting of TobrinSDK,
    // in that order; date-time settings are kept. Live settings keep their in-memory values.
    // The game's settings are not touched.
    static void Clean();
};

} // namespace TobrinSDK

// GameSettings: the player's switches of the settings panel, kept in the stored settings so
// that they survive a restart: sound ("SOUND_ACTIVE"), music ("MUSIC_ACTIVE") and haptics
// ("HAPTIC_ACTIVE"), each true on a first run. Each is made (and so written to the store) on
// its first use. Main thread only.
#pragma once

#include "drav/HardData.h"

#include <optional>

class GameSettings {
public:
    GameSettings() = delete;

    static DRAV::HardData<bool>& SoundActive();
    static DRAV::HardData<bool>& MusicActive();
    static DRAV::HardData<bool>& HapticActive();

    // Tests only: the next use reads the store again.
    static void ResetForTests();

private:
    static inline std::optional<DRAV::HardData<bool>> sound_;
    static inline std::optional<DRAV::HardData<bool>> music_;
    static inline std::optional<DRAV::HardData<bool>> haptic_;
};

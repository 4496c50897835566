/*
 * Each getter builds its static object once and returns a reference to it; ResetForTests destroys
 * them, so no reference may be kept across it.
 */
#include "shell/GameSettings.h"

DRAV::HardData<bool>& GameSettings::SoundActive() {
    if (!sound_) sound_.emplace("SOUND_ACTIVE", true);
    return *sound_;
}

DRAV::HardData<bool>& GameSettings::MusicActive() {
    if (!music_) music_.emplace("MUSIC_ACTIVE", true);
    return *music_;
}

DRAV::HardData<bool>& GameSettings::HapticActive() {
    if (!haptic_) haptic_.emplace("HAPTIC_ACTIVE", true);
    return *haptic_;
}

void GameSettings::ResetForTests() {
    sound_.reset();
    music_.reset();
    haptic_.reset();
}

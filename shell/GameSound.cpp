/*
 * Turns game moments into clip plays and haptic pulses. The one-shot effects go through
 * PlayEffect, while KnifeScrape and CoinPickup work out their own volume or pitch and call the
 * audio system directly; both routes ask Sound() first. Pulse checks only the haptics switch, so a
 * moment can be felt while sound is off. The static fields carry the coin run and the current
 * scrape clip from one call to the next.
 */
#include "shell/GameSound.h"

#include "shell/GameSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Haptics.h"

#include <array>
#include <cmath>

namespace {

// Null both when no audio system is installed and when effects are switched off, so callers need a
// single test.
engine::AudioSystem* Sound() {
    engine::AudioSystem* audio = engine::Audio::system();
    return audio && audio->effectsEnabled() ? audio : nullptr;
}

void PlayEffect(std::string_view name, float volume, float pitchVariation, float volumeVariation = 0.1f) {
    if (engine::AudioSystem* audio = Sound()) audio->Play(name, {volume, 1.0f, volumeVariation, pitchVariation});
}

// A major pentatonic run over an octave and a half: each coin of a burst a step higher.
constexpr std::array<float, 8> COIN_STEPS = {1.0f, 1.1225f, 1.2599f, 1.4983f, 1.6818f, 2.0f, 2.2449f, 2.5198f};
constexpr float MUSIC_VOLUME = 0.3f;

} // namespace

void GameSound::KnifeScrape(float knifeSpeed) {
    engine::AudioSystem* audio = Sound();
    if (!audio) return;
    // A NaN or infinite speed counts as 0. A speed of 2 gives 2 / 4 = 0.5, so volume 0.45 and
    // pitch 1.025.
    const float speed = std::isfinite(knifeSpeed) ? engine::Clamp01(knifeSpeed / SCRAPE_FULL_SPEED) : 0.0f;
    // A slow blade is a quiet low scrape; a fast one brighter and fuller.
    audio->Hold(scrapeClip_, 0.25f + 0.4f * speed, 0.8f + 0.45f * speed);
}

void GameSound::SetSkin(std::string_view fruitName) {
    // scrapeClip_ is only a view, so it is pointed at the class constants and not at fruitName,
    // whose text may not outlive the call.
    if (fruitName == "kiwi") scrapeClip_ = KNIFE_SCRAPE_FUZZY;
    else if (fruitName == "potato") scrapeClip_ = KNIFE_SCRAPE_DULL;
    else scrapeClip_ = KNIFE_SCRAPE;
}

void GameSound::StripBreak() {
    PlayEffect(STRIP_BREAK, 0.7f, 0.08f);
    Pulse(0.35f, 25);
}

void GameSound::StripLanded() {
    PlayEffect(STRIP_LAND, 0.55f, 0.12f);
}

void GameSound::SliceChop() {
    PlayEffect(SLICE_CHOP, 0.8f, 0.06f);
    Pulse(0.45f, 30);
}

void GameSound::SliceOnPlate() {
    PlayEffect(SLICE_PLATE, 0.5f, 0.1f);
}

void GameSound::CoinPickup() {
    engine::AudioSystem* audio = Sound();
    if (!audio) return;
    const double now = audio->now();
    // A dropped coin leaves lastCoinTime_ alone, so the interval runs from the last coin heard.
    // With coins at 0, 0.05 and 0.10 s the second is dropped and the third plays; updating the
    // time here would let a dense stream silence itself.
    if (now - lastCoinTime_ < COIN_MIN_INTERVAL) return;
    // Must read lastCoinTime_ before the next line overwrites it. The starting value of -1.0e9
    // lies far beyond the gap, so the first coin begins at step 0.
    coinRun_ = now - lastCoinTime_ > COIN_RUN_GAP ? 0 : coinRun_ + 1;
    lastCoinTime_ = now;
    // The ninth coin of a run has coinRun_ 8, and 8 % 8 = 0 starts the scale again at pitch 1.0.
    const float pitch = COIN_STEPS[std::size_t(coinRun_) % COIN_STEPS.size()];
    audio->Play(COIN, {0.45f, pitch, 0.08f, 0.0f});
}

void GameSound::StarLost() {
    PlayEffect(STAR_LOSS, 0.7f, 0.03f, 0.0f);
}

void GameSound::LevelComplete() {
    PlayEffect(FANFARE, 1.0f, 0.0f, 0.0f);
    Pulse(0.6f, 120);
}

void GameSound::Click() {
    PlayEffect(CLICK, 0.5f, 0.06f);
}

void GameSound::ApplySettings() {
    // Asks for the system itself instead of Sound(), which returns null while effects are off and
    // would make it impossible to switch them on again.
    engine::AudioSystem* audio = engine::Audio::system();
    if (!audio) return;
    audio->SetEffectsEnabled(GameSettings::SoundActive());
    audio->SetMusicEnabled(GameSettings::MusicActive());
    audio->PlayMusic(MUSIC, MUSIC_VOLUME);
}

void GameSound::Pulse(float strength, int milliseconds) {
    if (GameSettings::HapticActive()) engine::Haptics::Pulse(strength, milliseconds);
}

void GameSound::ResetForTests() {
    lastCoinTime_ = -1.0e9;
    coinRun_ = 0;
    scrapeClip_ = KNIFE_SCRAPE;
}

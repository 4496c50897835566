// The fanfare and the kitchen music.
#include "tools/sounds/Sounds.h"

#include "engine/audio/WavFile.h"

#include <array>
#include <cmath>

namespace bake {

using namespace synth;

namespace {

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A small bell: a fundamental and the inharmonic partials that make metal ring.
void AddBell(Buffer& b, double at, double frequency, float amplitude, double decay) {
    AddPartial(b, at, {frequency, amplitude, decay, 0.0});
    AddPartial(b, at, {frequency * 2.0, amplitude * 0.35f, decay * 0.6, 0.0});
    AddPartial(b, at, {frequency * 2.76, amplitude * 0.2f, decay * 0.4, 0.0});
    AddPartial(b, at, {frequency * 5.4, amplitude * 0.06f, decay * 0.2, 0.0});
}

} // namespace

Buffer Fanfare() {
    // 1.5 s in C major: a rising arpeggio of bells (C5 E5 G5) that lands on a C6 chord.
    Buffer b(static_cast<std::size_t>(Frames(1.5)));
    const std::array<int, 3> run = {3, 7, 10}; // C5, E5, G5 from A4
    for (std::size_t i = 0; i < run.size(); ++i) AddBell(b, 0.12 * double(i), Note(run[i]), 0.55f, 0.35);
    for (const int n : {15, 10, 7}) AddBell(b, 0.38, Note(n), n == 15 ? 0.6f : 0.35f, 0.45);
    LowPass(b, 9000.0);
    FadeEdges(b, 0.05);
    Normalise(b, 0.8f);
    return b;
}

Buffer KitchenMusic() {
    // An 8 s loop at 120 beats a minute: plucked chords of C, G, A minor and F in eighths,
    // with a soft bass on each bar's first beat. Notes ringing past the end wrap to the
    // start, so the loop has no seam.
    constexpr double EIGHTH = 0.25;
    WhiteNoise noise(0x3A51C);
    Buffer b(static_cast<std::size_t>(Frames(8.0)));
    // Chord tones from A4 (arpeggio order) and each bar's bass.
    const std::array<std::array<int, 4>, 4> chords = {{{-9, -5, -2, 3}, {-14, -10, -7, -2}, {-12, -9, -5, 0}, {-16, -12, -9, -4}}};
    const std::array<int, 4> bass = {-21, -26, -24, -28};
    const std::array<int, 8> pattern = {0, 1, 2, 3, 2, 1, 2, 3};
    for (std::size_t bar = 0; bar < 4; ++bar) {
        const double barStart = 2.0 * double(bar);
        AddPluck(b, barStart, Note(bass[bar]), 0.7f, 2.2, noise, true, 0.998f);
        for (std::size_t e = 0; e < 8; ++e) {
            const float accent = e % 2 == 0 ? 0.42f : 0.3f;
            AddPluck(b, barStart + EIGHTH * double(e), Note(chords[bar][pattern[e]]), accent, 1.2, noise, true);
        }
    }
    LowPass(b, 5000.0);
    Normalise(b, 0.5f);
    return b;
}

std::vector<BakedSound> MakeSounds() {
    return {
        {"click", Click()},
        {"coin", Coin()},
        {"fanfare", Fanfare()},
        {"knife_scrape", KnifeScrape(CRISP_SKIN)},
        {"knife_scrape_dull", KnifeScrape(DULL_SKIN)},
        {"knife_scrape_fuzzy", KnifeScrape(FUZZY_SKIN)},
        {"music_kitchen", KitchenMusic()},
        {"slice_chop", SliceChop()},
        {"slice_plate", SlicePlate()},
        {"star_loss", StarLoss()},
        {"strip_break", StripBreak()},
        {"strip_land", StripLand()},
    };
}

void BakeSounds(BakeSink& sink) {
    for (const BakedSound& s : MakeSounds())
        sink.WriteText("sounds/" + s.name + ".wav", engine::EncodeWav(s.samples, RATE));
}

} // namespace bake

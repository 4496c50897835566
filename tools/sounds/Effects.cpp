// The short sounds: knife, strips, slices, coins, stars, clicks.
#include "tools/sounds/Sounds.h"

#include <cmath>

namespace bake {

using namespace synth;

Buffer KnifeScrape(const ScrapeColour& c) {
    // Grains of band-limited noise over a soft bed: a blade biting skin. Made longer and cut
    // into a seamless one-second loop.
    WhiteNoise noise(0x5C4A9E);
    WhiteNoise grains(0x77A1);
    Buffer b(static_cast<std::size_t>(Frames(1.3)));
    for (double t = 0.0; t < 1.28; t += c.grainSpacing * (0.6 + 0.4 * (grains.Next() + 1.0f)))
        AddNoiseBurst(b, t, 0.6f + 0.4f * std::fabs(grains.Next()), 0.002, c.grainDecay, noise);
    Buffer bed(b.size());
    AddNoiseBurst(bed, 0.0, c.bed, 0.0, 100.0, noise);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += bed[i];
    BandPass(b, c.lowHz, c.highHz);
    Buffer loop = SeamlessLoop(b, Frames(1.0));
    Normalise(loop, 0.45f);
    return loop;
}

// Apple, orange and mango: crisp, sparse grains high in the band.
const ScrapeColour CRISP_SKIN = {0.022, 0.006, 0.25f, 900.0, 4200.0};
// Kiwi: a dense, soft, hairy rustle.
const ScrapeColour FUZZY_SKIN = {0.009, 0.012, 0.5f, 500.0, 2600.0};
// Potato: slow, low, dull grains.
const ScrapeColour DULL_SKIN = {0.03, 0.01, 0.2f, 250.0, 1400.0};

Buffer StripBreak() {
    // A small snap: a sharp noise tick and a short high knock.
    WhiteNoise noise(0xB4EA);
    Buffer b(static_cast<std::size_t>(Frames(0.14)));
    AddNoiseBurst(b, 0.0, 1.0f, 0.0005, 0.008, noise);
    AddPartial(b, 0.0, {1750.0, 0.5f, 0.012, 0.15});
    AddPartial(b, 0.0, {820.0, 0.35f, 0.02, 0.1});
    BandPass(b, 400.0, 5000.0);
    FadeEdges(b, 0.0005);
    Normalise(b, 0.6f);
    return b;
}

Buffer StripLand() {
    // A soft pat: muffled noise and a low thump.
    WhiteNoise noise(0x1A4D);
    Buffer b(static_cast<std::size_t>(Frames(0.22)));
    AddNoiseBurst(b, 0.0, 0.8f, 0.003, 0.03, noise);
    LowPass(b, 700.0);
    LowPass(b, 900.0);
    AddPartial(b, 0.0, {140.0, 0.6f, 0.04, 0.25});
    FadeEdges(b, 0.001);
    Normalise(b, 0.5f);
    return b;
}

Buffer SliceChop() {
    // A clean wooden chop: the blade's transient, the board's knock (two wood modes) and a
    // low body thump that drops in pitch.
    WhiteNoise noise(0xC40B);
    Buffer b(static_cast<std::size_t>(Frames(0.3)));
    AddNoiseBurst(b, 0.0, 0.5f, 0.0005, 0.006, noise);
    AddPartial(b, 0.0, {190.0, 0.8f, 0.045, 0.3});
    AddPartial(b, 0.0, {620.0, 0.45f, 0.03, 0.05});
    AddPartial(b, 0.0, {1130.0, 0.25f, 0.018, 0.05});
    LowPass(b, 5000.0);
    FadeEdges(b, 0.0005);
    Normalise(b, 0.65f);
    return b;
}

Buffer SlicePlate() {
    // A light ceramic tick.
    Buffer b(static_cast<std::size_t>(Frames(0.16)));
    AddPartial(b, 0.0, {2150.0, 0.6f, 0.025, 0.0});
    AddPartial(b, 0.0, {3320.0, 0.3f, 0.015, 0.0});
    AddPartial(b, 0.0, {5100.0, 0.1f, 0.008, 0.0});
    LowPass(b, 7000.0);
    FadeEdges(b, 0.0005);
    Normalise(b, 0.35f);
    return b;
}

Buffer Coin() {
    // A bright chime (E6 with a soft octave and a bell partial); the game raises its pitch
    // along a pentatonic run through a burst.
    Buffer b(static_cast<std::size_t>(Frames(0.4)));
    AddPartial(b, 0.0, {1318.5, 0.7f, 0.12, 0.0});
    AddPartial(b, 0.0, {2637.0, 0.25f, 0.06, 0.0});
    AddPartial(b, 0.0, {3950.0, 0.08f, 0.03, 0.0});
    LowPass(b, 8000.0);
    FadeEdges(b, 0.0008);
    Normalise(b, 0.45f);
    return b;
}

Buffer StarLoss() {
    // A soft low "tock": a hollow wooden knock that sags a little in pitch.
    Buffer b(static_cast<std::size_t>(Frames(0.3)));
    AddPartial(b, 0.0, {330.0, 0.8f, 0.06, 0.12});
    AddPartial(b, 0.0, {660.0, 0.2f, 0.03, 0.12});
    AddPartial(b, 0.0, {990.0, 0.08f, 0.015, 0.1});
    LowPass(b, 2500.0);
    FadeEdges(b, 0.001);
    Normalise(b, 0.5f);
    return b;
}

Buffer Click() {
    // A short soft click for every button.
    WhiteNoise noise(0xC11C);
    Buffer b(static_cast<std::size_t>(Frames(0.05)));
    AddPartial(b, 0.0, {1050.0, 0.7f, 0.006, 0.2});
    AddNoiseBurst(b, 0.0, 0.25f, 0.0003, 0.002, noise);
    LowPass(b, 4500.0);
    FadeEdges(b, 0.0003);
    Normalise(b, 0.4f);
    return b;
}

} // namespace bake

// The game's sounds, synthesised: BakeSounds writes content/sounds/*.wav (mono, 16-bit,
// 44.1 kHz), one file per moment the game sounds (see shell/GameSound.h for the names). Every
// file peaks well below -1 dBFS; the fanfare is the loudest.
#pragma once

#include "tools/Baker.h"
#include "tools/sounds/Synth.h"

#include <string>
#include <vector>

namespace bake {

struct BakedSound {
    std::string name; // file stem
    synth::Buffer samples;
};

// Every sound, in file-name order.
std::vector<BakedSound> MakeSounds();
void BakeSounds(BakeSink& sink);

// The colour of the knife's scrape on a kind of skin: grain spacing and decay (seconds),
// the level of the noise bed under the grains, and the band the scrape sounds in.
struct ScrapeColour {
    double grainSpacing;
    double grainDecay;
    float bed;
    double lowHz, highHz;
};
extern const ScrapeColour CRISP_SKIN, FUZZY_SKIN, DULL_SKIN;

// One per file.
synth::Buffer KnifeScrape(const ScrapeColour& colour);
synth::Buffer StripBreak();
synth::Buffer StripLand();
synth::Buffer SliceChop();
synth::Buffer SlicePlate();
synth::Buffer Coin();
synth::Buffer StarLoss();
synth::Buffer Fanfare();
synth::Buffer Click();
synth::Buffer KitchenMusic();

} // namespace bake

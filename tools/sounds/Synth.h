// The baker's small synthesiser: a mono buffer at 44.1 kHz and the pieces the game's sounds
// are made of (seeded noise, damped partials, a plucked string, envelopes, one-pole and
// band-pass filters, peak normalisation, a seamless loop). Everything depends on the seeds
// and constants a recipe passes in: no clock, no process-wide random source.
#pragma once

#include <cstdint>
#include <vector>

namespace bake::synth {

constexpr int RATE = 44100;
using Buffer = std::vector<float>;

inline int Frames(double seconds) { return int(seconds * RATE + 0.5); }

// Seeded white noise in [-1, 1] (PCG32 steps).
class WhiteNoise {
public:
    explicit WhiteNoise(std::uint64_t seed) : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    float Next();

private:
    std::uint64_t state_;
};

// A sine partial that starts at `at` seconds: frequency in Hz, amplitude, exponential decay
// time constant in seconds, and a pitch glide (the frequency falls by `glide` of itself over
// the first decay time; 0 for none). Attack of 2 ms to avoid a click.
struct Partial {
    double frequency = 440.0;
    float amplitude = 1.0f;
    double decay = 0.1;
    double glide = 0.0;
};
void AddPartial(Buffer& out, double at, const Partial& p);

// A plucked string (Karplus-Strong) at `frequency`, starting at `at`, lasting `seconds`
// (samples past the end of `out` wrap to its start when `wrap` is set: a seamless loop).
void AddPluck(Buffer& out, double at, double frequency, float amplitude, double seconds, WhiteNoise& noise,
              bool wrap, float damping = 0.996f);

// A burst of noise from `at`, shaped by attack and exponential decay (seconds).
void AddNoiseBurst(Buffer& out, double at, float amplitude, double attack, double decay, WhiteNoise& noise);

// Filters in place.
void LowPass(Buffer& b, double cutoffHz);
void HighPass(Buffer& b, double cutoffHz);
void BandPass(Buffer& b, double lowHz, double highHz);

// Scales the whole buffer so that its largest sample is `peak`.
void Normalise(Buffer& b, float peak);
// Fades the first and last `seconds` (linear), so a one-shot starts and ends at rest.
void FadeEdges(Buffer& b, double seconds);
// Makes a loop of `frames` from a longer buffer: its tail is cross-faded over its head.
Buffer SeamlessLoop(const Buffer& longer, int frames);

} // namespace bake::synth

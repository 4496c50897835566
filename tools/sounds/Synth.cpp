/*
 * Layers sounds into a float buffer the caller has already sized, then filters, levels or loops
 * it. The Add functions sum onto what is there without clamping, so peaks can pass 1. Filters
 * change the peak, so Normalise belongs after them. Calls sharing a WhiteNoise advance its state,
 * so their order changes the result.
 */
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake::synth {

namespace {
constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double ATTACK = 0.002;

// Coefficient of a one-pole low pass at `cutoffHz`.
float OnePole(double cutoffHz) {
    // Lies between 0 and 1 for a positive cutoff: 1000 Hz gives about 0.133.
    return float(1.0 - std::exp(-TWO_PI * cutoffHz / RATE));
}
} // namespace

float WhiteNoise::Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    const auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rot = std::uint32_t(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; a shift by 32 would be undefined.
    const std::uint32_t r = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    return float(double(r) / 2147483648.0 - 1.0);
}

void AddPartial(Buffer& out, double at, const Partial& p) {
    const int start = Frames(at);
    // Seven decay times leave about 0.1% of the level. A start past the end makes length negative,
    // and the loop is skipped.
    const int length = std::min(int(out.size()) - start, Frames(p.decay * 7.0));
    double phase = 0.0;
    for (int i = 0; i < length; ++i) {
        const double t = double(i) / RATE;
        const double f = p.frequency * (1.0 - p.glide * (1.0 - std::exp(-t / p.decay)));
        // Phase is accumulated because f changes: 400 Hz with glide 0.5 reaches about 274 Hz after
        // one decay time and tends to 200.
        phase += TWO_PI * f / RATE;
        const double env = std::min(1.0, t / ATTACK) * std::exp(-t / p.decay);
        out[std::size_t(start + i)] += float(p.amplitude * env * std::sin(phase));
    }
}

void AddPluck(Buffer& out, double at, double frequency, float amplitude, double seconds, WhiteNoise& noise, bool wrap,
              float damping) {
    // Pitch is rounded to whole samples: 440 Hz gives a period of 100.
    const int period = std::max(2, int(std::lround(RATE / frequency)));
    std::vector<float> line(static_cast<std::size_t>(period));
    // A softened excitation: averaged noise sounds like a fingertip, not a pick.
    float previous = 0.0f;
    for (float& s : line) {
        const float n = noise.Next();
        s = 0.5f * (n + previous);
        previous = n;
    }
    const int start = Frames(at);
    const int length = Frames(seconds);
    const auto size = int(out.size());
    for (int i = 0; i < length; ++i) {
        const std::size_t k = std::size_t(i % period);
        const std::size_t next = std::size_t((i + 1) % period);
        const float sample = line[k];
        // Averaging neighbours on each pass dulls the highs first, while damping below 1 shrinks
        // the whole string.
        line[k] = damping * 0.5f * (line[k] + line[next]);
        const float fadeOut = i > length - 2000 ? float(length - i) / 2000.0f : 1.0f;
        int at_ = start + i;
        if (at_ >= size) {
            if (!wrap) break;
            at_ %= size;
        }
        out[std::size_t(at_)] += amplitude * sample * fadeOut;
    }
}

void AddNoiseBurst(Buffer& out, double at, float amplitude, double attack, double decay, WhiteNoise& noise) {
    const int start = Frames(at);
    const int length = std::min(int(out.size()) - start, Frames(attack + decay * 7.0));
    for (int i = 0; i < length; ++i) {
        const double t = double(i) / RATE;
        // With a zero attack the first branch is never taken, so nothing divides by zero.
        const double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        out[std::size_t(start + i)] += float(amplitude * env) * noise.Next();
    }
}

void LowPass(Buffer& b, double cutoffHz) {
    const float a = OnePole(cutoffHz);
    float y = 0.0f;
    for (float& s : b) {
        y += a * (s - y);
        s = y;
    }
}

void HighPass(Buffer& b, double cutoffHz) {
    const float a = OnePole(cutoffHz);
    float low = 0.0f;
    for (float& s : b) {
        low += a * (s - low);
        // Removing the low-passed signal leaves the highs.
        s -= low;
    }
}

void BandPass(Buffer& b, double lowHz, double highHz) {
    HighPass(b, lowHz);
    LowPass(b, highHz);
    LowPass(b, highHz); // two poles: the highs roll off gently, never harsh
}

void Normalise(Buffer& b, float peak) {
    float largest = 0.0f;
    for (float s : b) largest = std::max(largest, std::fabs(s));
    // A silent buffer stays as it is, avoiding a division by zero.
    if (largest <= 0.0f) return;
    const float k = peak / largest;
    for (float& s : b) s *= k;
}

void FadeEdges(Buffer& b, double seconds) {
    // Capping at half the buffer keeps the two ramps from overlapping.
    const int n = std::min(Frames(seconds), int(b.size()) / 2);
    for (int i = 0; i < n; ++i) {
        const float k = float(i) / float(n);
        b[std::size_t(i)] *= k;
        b[b.size() - 1 - std::size_t(i)] *= k;
    }
}

// Needs at least `frames` samples in `longer`. Sample 0 becomes longer[frames], the natural
// successor of the loop's last sample, so the join is continuous. With 1200 samples and 1000
// frames the fade is 200; with no surplus there is none.
Buffer SeamlessLoop(const Buffer& longer, int frames) {
    Buffer loop(longer.begin(), longer.begin() + frames);
    const int fade = std::min(int(longer.size()) - frames, frames / 2);
    for (int i = 0; i < fade; ++i) {
        const float k = float(i) / float(fade);
        // The tail past the loop's end fades out over the head, which fades in.
        loop[std::size_t(i)] = loop[std::size_t(i)] * k + longer[std::size_t(frames + i)] * (1.0f - k);
    }
    return loop;
}

} // namespace bake::synth

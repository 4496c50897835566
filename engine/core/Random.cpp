/*
 * Draws numbers, ranges and points from one PCG32 state that every function here shares. A
 * repeatable run therefore needs the same calls in the same order after seeding. The first use
 * creates the generator with the default seed, and no lock guards it.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

constexpr std::uint64_t DEFAULT_SEED = 0x853c49e6748fea9bULL;
constexpr std::uint64_t MULTIPLIER = 6364136223846793005ULL;
constexpr std::uint64_t INCREMENT = 1442695040888963407ULL;

struct Pcg32 {
    std::uint64_t state = 0;

    void Seed(std::uint64_t seed) {
        state = 0;
        Next();
        state += seed;
        Next();
    }

    std::uint32_t Next() {
        const std::uint64_t old = state;
        state = old * MULTIPLIER + INCREMENT;
        const auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
        const auto rot = std::uint32_t(old >> 59u);
        // Rotates right by the top five bits of the old state. The mask brings the negated rot
        // into 0 to 31 (1 gives 31, 0 gives 0), so no shift reaches the undefined width of 32.
        return (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31u));
    }
};

Pcg32& Generator() {
    static Pcg32 g = [] {
        Pcg32 p;
        p.Seed(DEFAULT_SEED);
        return p;
    }();
    return g;
}

} // namespace

void Random::InitState(std::uint64_t seed) { Generator().Seed(seed); }
void Random::Reset() { Generator().Seed(DEFAULT_SEED); }
std::uint32_t Random::NextUInt() { return Generator().Next(); }

float Random::value() {
    // 24 bits map exactly onto floats; dividing by 2^24 - 1 reaches 1.0 as well as 0.0.
    return float(Generator().Next() >> 8) / float((1u << 24) - 1u);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widening first keeps INT_MIN to INT_MAX from overflowing. For Range(0, 10), a draw of 2^31
    // gives (2^31 * 10) >> 32 = 5.
    const auto span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
    // Multiply-shift keeps the draw unbiased enough for game use without a rejection loop.
    return int(std::int64_t(min) + std::int64_t((std::uint64_t(Generator().Next()) * span) >> 32));
}

Vector3 Random::onUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float a = Range(0.0f, 6.28318530718f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Vector2 Random::insideUnitCircle() {
    const float a = Range(0.0f, 6.28318530718f);
    // Area grows with the square of the radius; without the root, points would crowd the centre.
    const float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

} // namespace engine

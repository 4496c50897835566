// Seeded, stateless noise for the baker: gradient noise, fractal sums of it, and cellular
// (distance to the nearest scattered point) noise, all in 3D. Everything the baker paints or
// displaces is a function of a surface point through these, so a bake depends on its seeds
// alone: no clock, no process-wide random source, no platform-dependent hashing.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>

namespace bake {

class Noise {
public:
    explicit Noise(std::uint32_t seed) : seed_(seed) {}

    // Gradient (Perlin-style) noise, roughly in [-1, 1], 0 on every integer lattice point.
    float Gradient(const engine::Vector3& p) const;

    // Octaves of Gradient at doubling frequency and halving amplitude, normalised so the
    // result stays roughly in [-1, 1].
    float Fractal(const engine::Vector3& p, int octaves) const;

    // Distance from p to the nearest of the points scattered one per unit cell (0 at a point,
    // rarely above 1), and that point's own random value in [0, 1).
    struct Cell {
        float distance = 0.0f;
        float value = 0.0f;
    };
    Cell Cellular(const engine::Vector3& p) const;

    // A hash of three lattice coordinates and the seed, uniform in [0, 1).
    float Hash01(int x, int y, int z) const;

private:
    std::uint32_t Hash(int x, int y, int z) const;

    std::uint32_t seed_;
};

} // namespace bake

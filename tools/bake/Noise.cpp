// Gradient noise after Perlin's improved noise (12 edge gradients, quintic fade) with an
// integer hash instead of a permutation table, so any seed gives its own field.
#include "tools/bake/Noise.h"

#include <cmath>

namespace bake {
namespace {

constexpr float GRADIENTS[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
                                    {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};

// The quintic's first and second derivatives vanish at 0 and 1, so neighbouring cells join without
// visible creases. Fade(0.5) = 0.125 * (0.5 * -12 + 10) = 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

std::uint32_t Noise::Hash(int x, int y, int z) const {
    // Murmur3's finaliser over a mix of the coordinates: cheap, and every input bit reaches
    // every output bit.
    std::uint32_t h = seed_ * 0x9E3779B1u;
    // The cast gives negative coordinates a defined wrap-around. The rotation after x and after y
    // makes the order of the coordinates count, so swapping two of them gives another hash.
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

float Noise::Hash01(int x, int y, int z) const {
    // The top 24 bits fit a float's mantissa exactly, so the largest result is 16777215 / 16777216
    // and never rounds up to 1.
    return static_cast<float>(Hash(x, y, z) >> 8) / 16777216.0f;
}

float Noise::Gradient(const engine::Vector3& p) const {
    // Floor, not a plain cast, keeps the fraction in the cell for negative input: -0.3 belongs to
    // cell -1 with fraction 0.7, while a cast would give cell 0.
    const int x0 = static_cast<int>(std::floor(p.x));
    const int y0 = static_cast<int>(std::floor(p.y));
    const int z0 = static_cast<int>(std::floor(p.z));
    const engine::Vector3 f = p - engine::Vector3(float(x0), float(y0), float(z0));
    // Each corner contributes its gradient dotted with the offset from that corner to p. At a
    // lattice point the offset is zero and the other corners have no weight, hence the zeros
    // there.
    auto corner = [&](int dx, int dy, int dz) {
        const float* g = GRADIENTS[Hash(x0 + dx, y0 + dy, z0 + dz) % 12u];
        return g[0] * (f.x - float(dx)) + g[1] * (f.y - float(dy)) + g[2] * (f.z - float(dz));
    };
    const float u = Fade(f.x), v = Fade(f.y), w = Fade(f.z);
    const float x00 = Lerp(corner(0, 0, 0), corner(1, 0, 0), u);
    const float x10 = Lerp(corner(0, 1, 0), corner(1, 1, 0), u);
    const float x01 = Lerp(corner(0, 0, 1), corner(1, 0, 1), u);
    const float x11 = Lerp(corner(0, 1, 1), corner(1, 1, 1), u);
    return Lerp(Lerp(x00, x10, v), Lerp(x01, x11, v), w);
}

float Noise::Fractal(const engine::Vector3& p, int octaves) const {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f, frequency = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so that the lattice zeros of the octaves do not line up.
        const engine::Vector3 shift(17.31f * float(i), 5.77f * float(i), 11.13f * float(i));
        sum += Gradient(p * frequency + shift) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    // Dividing by the summed amplitudes undoes the growth from adding octaves: three of them weigh
    // 1 + 0.5 + 0.25 = 1.75. At least one octave is needed, or this is 0 / 0.
    return sum / total;
}

Noise::Cell Noise::Cellular(const engine::Vector3& p) const {
    const int x0 = static_cast<int>(std::floor(p.x));
    const int y0 = static_cast<int>(std::floor(p.y));
    const int z0 = static_cast<int>(std::floor(p.z));
    Cell best{1e9f, 0.0f};
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                const int cx = x0 + dx, cy = y0 + dy, cz = z0 + dz;
                // Tripling cz gives every cell three hash inputs of its own, one per axis: cz = 4
                // uses 12 to 14 and cz = 5 starts at 15.
                const engine::Vector3 point(float(cx) + Hash01(cx, cy, cz * 3 + 0),
                                            float(cy) + Hash01(cx, cy, cz * 3 + 1),
                                            float(cz) + Hash01(cx, cy, cz * 3 + 2));
                const engine::Vector3 d = point - p;
                const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                // The value hashes the coordinates in another order with an offset, so it does not
                // simply repeat the point's position. On a tie the cell visited first wins.
                if (distance < best.distance) best = {distance, Hash01(cy, cz, cx + 7919)};
            }
    return best;
}

} // namespace bake

// SkinBands: how much skin is left on the fruit, band by band from the top down. The fruit
// turns about the vertical, so a blade held still at one height peels a whole ring; the bot
// therefore reasons about rings (bands of polar angle around the fruit's centre) rather than
// about single vertices.
#pragma once

#include "engine/math/Types.h"

#include <cstddef>
#include <vector>

namespace app::autoplay {

struct SkinBand {
    int vertices = 0;   // skin vertices whose polar angle falls in the band
    int skinLeft = 0;   // of those, vertices whose skin (colour alpha) is above the threshold
    int skinFacing = 0; // of those, vertices on the side turned toward the viewer
};

// The side of the turning fruit that faces the viewer or is about to: vertices whose direction
// from the centre, seen along `up`, lies from `behind` radians past the viewer's direction to
// `ahead` radians before it, "before" being where the turn brings them from. `spin` is the
// sense of the turn about `up`: +1 or -1 (the sense SignedAngle gives about `up`).
struct FacingSide {
    engine::Vector3 viewer{0.0f};
    float ahead = 0.0f;
    float behind = 0.0f;
    int spin = 1;
};

// Band `band` of `bandCount` spans polar angles [band, band + 1) x pi / bandCount radians,
// measured from `up` (0: the top, pi: the bottom).
float BandCentreAngle(int band, int bandCount);
// The band of a polar angle in radians, clamped to the valid range.
int BandOfAngle(float polarAngle, int bandCount);

// Polar angle in radians of `point` seen from `centre`, with `up` a unit vector; 0 for the
// centre itself.
float PolarAngle(const engine::Vector3& point, const engine::Vector3& centre, const engine::Vector3& up);

// Counts the skin vertices per band. `positions` and `colors` are the skin mesh's streams
// (a vertex without a colour counts as untouched skin); `centre`, `up` (a unit vector) and the
// facing side's viewer are in the same space as the positions. A vertex carries skin while its
// alpha is above `skinAlpha`.
std::vector<SkinBand> CountSkinBands(const std::vector<engine::Vector3>& positions,
                                     const std::vector<engine::Color>& colors, const engine::Vector3& centre,
                                     const engine::Vector3& up, int bandCount, float skinAlpha,
                                     const FacingSide& facing);

// CountSkinBands for a fruit seen frame after frame: each vertex's band and its angle about
// `up` are worked out once (an acos and an atan2 per vertex were most of the bot's frame) and
// kept while the same positions are counted about the same centre and axis into as many bands.
// The peel moves the skin's vertices only by the skin's thickness, far less than a band, so
// the positions the layout was taken from stand for the fruit until it is replaced.
class SkinBandCounter {
public:
    // As CountSkinBands. The result lives until the next call.
    const std::vector<SkinBand>& Count(const std::vector<engine::Vector3>& positions,
                                       const std::vector<engine::Color>& colors, const engine::Vector3& centre,
                                       const engine::Vector3& up, int bandCount, float skinAlpha,
                                       const FacingSide& facing);
    // Forgets the layout (a new fruit).
    void Reset() { *this = SkinBandCounter{}; }

private:
    bool Fits(const std::vector<engine::Vector3>& positions, const engine::Vector3& centre, const engine::Vector3& up,
              int bandCount) const;
    void Lay(const std::vector<engine::Vector3>& positions, const engine::Vector3& centre, const engine::Vector3& up,
             int bandCount);
    // Angle of `across` about up_ from reference_, in (-pi, pi].
    float Azimuth(const engine::Vector3& across) const;

    // What the layout was taken from.
    const engine::Vector3* positions_ = nullptr;
    std::size_t vertexCount_ = 0;
    engine::Vector3 centre_{0.0f};
    engine::Vector3 up_{0.0f};
    engine::Vector3 reference_{0.0f}; // a unit vector across up_: azimuth 0
    int bandCount_ = 0;
    // Per vertex: its band, and its azimuth (NaN on the axis, where it faces every side).
    std::vector<int> band_;
    std::vector<float> azimuth_;
    std::vector<int> bandVertices_; // vertices per band
    std::vector<SkinBand> bands_;   // the last count
};

// How many bands a fruit of `radius` needs so that neighbouring rings cut by a blade of
// `brushRadius` overlap (each ring is narrower than the blade's reach). At least 2.
int BandCountFor(float radius, float brushRadius);

} // namespace app::autoplay

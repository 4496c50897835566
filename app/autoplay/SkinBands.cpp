// Counting the skin left per ring of the fruit.
#include "app/autoplay/SkinBands.h"

#include "engine/math/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace app::autoplay {

namespace {
// Rings are this share of the blade's width apart: 1 would leave slivers wherever the blade
// lands a little off its ring; 0.7 covers that at the price of a few more rings.
constexpr float RING_SPACING_OF_BLADE_WIDTH = 0.7f;
constexpr float PI = std::numbers::pi_v<float>;
// The layout is kept while the centre moves less than this (mesh units) and the axis turns
// less than about 0.1 degree: the frame-to-frame rounding of the skin's transform, not a move.
constexpr float CENTRE_TOLERANCE = 1e-4f;
constexpr float AXIS_COS_TOLERANCE = 0.999998f;

// Whether a vertex at `azimuth` is on the facing side whose viewer is at `viewerAzimuth`; a
// vertex on the axis (a pole), or a viewer on it, faces every side.
bool Faces(float azimuth, float viewerAzimuth, const FacingSide& facing) {
    if (std::isnan(azimuth) || std::isnan(viewerAzimuth)) return true;
    float past = azimuth - viewerAzimuth; // how far the vertex is round from the viewer
    if (past > PI) past -= 2.0f * PI;
    else if (past <= -PI) past += 2.0f * PI;
    // Positive for a vertex still to come: the turn carries it toward the viewer's side.
    const float toCome = -static_cast<float>(facing.spin) * past;
    return toCome <= facing.ahead && toCome >= -facing.behind;
}

} // namespace

float BandCentreAngle(int band, int bandCount) {
    return (static_cast<float>(band) + 0.5f) * std::numbers::pi_v<float> / static_cast<float>(bandCount);
}

int BandOfAngle(float polarAngle, int bandCount) {
    const auto band = static_cast<int>(std::floor(polarAngle / std::numbers::pi_v<float> * static_cast<float>(bandCount)));
    return std::clamp(band, 0, bandCount - 1);
}

float PolarAngle(const engine::Vector3& point, const engine::Vector3& centre, const engine::Vector3& up) {
    const engine::Vector3 offset = point - centre;
    const float length = engine::Magnitude(offset);
    if (length <= 0.0f) return 0.0f;
    return std::acos(std::clamp(engine::Dot(offset, up) / length, -1.0f, 1.0f));
}

std::vector<SkinBand> CountSkinBands(const std::vector<engine::Vector3>& positions,
                                     const std::vector<engine::Color>& colors, const engine::Vector3& centre,
                                     const engine::Vector3& up, int bandCount, float skinAlpha,
                                     const FacingSide& facing) {
    return SkinBandCounter{}.Count(positions, colors, centre, up, bandCount, skinAlpha, facing);
}

const std::vector<SkinBand>& SkinBandCounter::Count(const std::vector<engine::Vector3>& positions,
                                                    const std::vector<engine::Color>& colors,
                                                    const engine::Vector3& centre, const engine::Vector3& up,
                                                    int bandCount, float skinAlpha, const FacingSide& facing) {
    if (!Fits(positions, centre, up, bandCount)) Lay(positions, centre, up, bandCount);
    for (std::size_t b = 0; b < bands_.size(); ++b) bands_[b] = SkinBand{bandVertices_[b], 0, 0};
    const engine::Vector3 towardViewer = engine::ProjectOnPlane(facing.viewer - centre_, up_);
    const float viewerAzimuth = Azimuth(towardViewer);
    for (std::size_t v = 0; v < vertexCount_; ++v) {
        const float alpha = v < colors.size() ? colors[v].a : 1.0f;
        if (!(alpha > skinAlpha)) continue;
        SkinBand& band = bands_[static_cast<std::size_t>(band_[v])];
        ++band.skinLeft;
        if (Faces(azimuth_[v], viewerAzimuth, facing)) ++band.skinFacing;
    }
    return bands_;
}

bool SkinBandCounter::Fits(const std::vector<engine::Vector3>& positions, const engine::Vector3& centre,
                           const engine::Vector3& up, int bandCount) const {
    return positions.data() == positions_ && positions.size() == vertexCount_ &&
           std::max(bandCount, 1) == bandCount_ && engine::Distance(centre, centre_) <= CENTRE_TOLERANCE &&
           engine::Dot(up, up_) >= AXIS_COS_TOLERANCE;
}

void SkinBandCounter::Lay(const std::vector<engine::Vector3>& positions, const engine::Vector3& centre,
                          const engine::Vector3& up, int bandCount) {
    positions_ = positions.data();
    vertexCount_ = positions.size();
    centre_ = centre;
    up_ = up;
    bandCount_ = std::max(bandCount, 1);
    // Any direction across the axis will do as azimuth 0; take the world axis least along it.
    const engine::Vector3 pick = std::abs(up.x) < 0.5f ? engine::Vector3(1, 0, 0) : engine::Vector3(0, 0, 1);
    reference_ = engine::Normalized(engine::ProjectOnPlane(pick, up));
    band_.resize(vertexCount_);
    azimuth_.resize(vertexCount_);
    bandVertices_.assign(static_cast<std::size_t>(bandCount_), 0);
    bands_.assign(static_cast<std::size_t>(bandCount_), SkinBand{});
    for (std::size_t v = 0; v < vertexCount_; ++v) {
        band_[v] = BandOfAngle(PolarAngle(positions[v], centre, up), bandCount_);
        ++bandVertices_[static_cast<std::size_t>(band_[v])];
        azimuth_[v] = Azimuth(engine::ProjectOnPlane(positions[v] - centre, up));
    }
}

float SkinBandCounter::Azimuth(const engine::Vector3& across) const {
    if (engine::SqrMagnitude(across) <= 0.0f) return std::numeric_limits<float>::quiet_NaN();
    return std::atan2(engine::Dot(engine::Cross(reference_, across), up_), engine::Dot(reference_, across));
}

int BandCountFor(float radius, float brushRadius) {
    if (!(radius > 0.0f) || !(brushRadius > 0.0f)) return 2;
    const float spacing = 2.0f * brushRadius * RING_SPACING_OF_BLADE_WIDTH;
    return std::max(2, static_cast<int>(std::ceil(std::numbers::pi_v<float> * radius / spacing)));
}

} // namespace app::autoplay

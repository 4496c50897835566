// Counting the skin left per ring of the fruit.
#include "app/autoplay/SkinBands.h"

#include "engine/math/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app::autoplay {

namespace {
// Rings are this share of the blade's width apart: 1 would leave slivers wherever the blade
// lands a little off its ring; 0.7 covers that at the price of a few more rings.
constexpr float RING_SPACING_OF_BLADE_WIDTH = 0.7f;
// Whether a vertex `across` the axis from the centre is on the facing side; a vertex on the
// axis (a pole) faces every side.
bool Faces(const engine::Vector3& across, const engine::Vector3& towardViewer, const engine::Vector3& up,
           const FacingSide& facing) {
    if (engine::SqrMagnitude(across) <= 0.0f || engine::SqrMagnitude(towardViewer) <= 0.0f) return true;
    // Positive for a vertex still to come: the turn carries it toward the viewer's side.
    const float toCome = -static_cast<float>(facing.spin) *
                         std::atan2(engine::Dot(engine::Cross(towardViewer, across), up), engine::Dot(towardViewer, across));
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
    std::vector<SkinBand> bands(static_cast<std::size_t>(std::max(bandCount, 1)));
    const engine::Vector3 towardViewer = engine::ProjectOnPlane(facing.viewer - centre, up);
    for (std::size_t v = 0; v < positions.size(); ++v) {
        SkinBand& band = bands[static_cast<std::size_t>(BandOfAngle(PolarAngle(positions[v], centre, up), int(bands.size())))];
        ++band.vertices;
        const float alpha = v < colors.size() ? colors[v].a : 1.0f;
        if (!(alpha > skinAlpha)) continue;
        ++band.skinLeft;
        if (Faces(engine::ProjectOnPlane(positions[v] - centre, up), towardViewer, up, facing)) ++band.skinFacing;
    }
    return bands;
}

int BandCountFor(float radius, float brushRadius) {
    if (!(radius > 0.0f) || !(brushRadius > 0.0f)) return 2;
    const float spacing = 2.0f * brushRadius * RING_SPACING_OF_BLADE_WIDTH;
    return std::max(2, static_cast<int>(std::ceil(std::numbers::pi_v<float> * radius / spacing)));
}

} // namespace app::autoplay

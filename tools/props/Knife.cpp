// The knife: a satin stainless blade (greys around #D9DEE3 with one soft reflected streak,
// bright bevels toward the edge) tapering to its tip, a steel bolster, and a dark handle
// (#2E2B2A) with two rivets; 0.99 long, about the fruit's diameter.
//
// It is baked in the frame the knife controller gives its target: the origin is the cutting
// point on the edge, +Z the way the target faces (out of the fruit, toward the camera), +Y
// the world's up. The blade lies almost flat in that frame (its spine lifted 25 degrees
// toward +Z) so the camera sees its face; the tip points up and toward +X (the viewer's left
// when the knife faces the camera), the handle down and to the viewer's right, the edge
// facing the skin that the turning fruit brings from the right.
#include "tools/props/Props.h"

#include "tools/bake/KnifeHandle.h"
#include "tools/bake/MeshBuilder.h"
#include "tools/bake/Paint.h"
#include "tools/bake/Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {
namespace {

using engine::Vector3;
using Ring = std::vector<Vector3>;

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BLADE_LENGTH = 0.56f;
constexpr float BOLSTER_LENGTH = 0.025f;
constexpr float HANDLE_LENGTH = 0.405f;
constexpr float CUT_POINT = 0.30f; // along the edge from the heel
constexpr float SPINE_LIFT_DEGREES = 25.0f;
constexpr int BLADE_STATIONS = 28;
constexpr int HANDLE_STATIONS = 16;

// Blade, in knife space: x from the heel (0) to the tip, y from the edge up, z across.
float Spine(float x) {
    const float drop = SmoothStep(0.55f * BLADE_LENGTH, BLADE_LENGTH, x);
    return 0.125f - 0.02f * x / BLADE_LENGTH - 0.07f * std::pow(drop, 1.5f);
}
float Edge(float x) {
    const float belly = 0.6f * BLADE_LENGTH;
    if (x <= belly) return 0.0f;
    return Spine(BLADE_LENGTH) * std::pow((x - belly) / (BLADE_LENGTH - belly), 2.2f);
}

// Edge, bevel and spine on the front side, spine and bevel on the back: a wedge ground to an
// edge, thinning toward the tip.
Ring BladeSection(float x) {
    const float e = Edge(x), s = Spine(x);
    const float half = 0.5f * (0.011f - 0.007f * x / BLADE_LENGTH);
    const float bevel = e + 0.35f * (s - e);
    return {{x, e, 0.0f}, {x, bevel, half}, {x, s, half}, {x, s, -half}, {x, bevel, -half}};
}

float HandleCentre(float t) { return 0.062f - 0.012f * t; }
float HandleHalfThickness(float t) { return 0.021f + 0.003f * std::sin(PI * t); }

// The steel's tone along the blade, 0 at the heel to 1 at the tip: a satin grey that brightens
// into one soft reflected streak toward the tip, so the face reads as polished metal without
// turning into a white slab under the key light.
float SteelTone(float t) {
    const float streak = std::exp(-std::pow((t - 0.64f) / 0.2f, 2.0f));
    return 0.15f + 0.1f * t + 0.65f * streak;
}

// Each station's slice of the blade is lofted on its own, so the tone can change along it.
void AddBlade(MeshBuilder& b) {
    std::vector<Ring> rings;
    for (int i = 0; i <= BLADE_STATIONS; ++i) rings.push_back(BladeSection(0.995f * BLADE_LENGTH * float(i) / float(BLADE_STATIONS)));
    rings.push_back(Ring(5, Vector3(BLADE_LENGTH, Spine(BLADE_LENGTH), 0.0f)));
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        const float tone = SteelTone((float(i) + 0.5f) / float(rings.size() - 1));
        LoftOptions options;
        options.hardEdges = true;
        options.capStart = i == 0;
        options.capEnd = false;
        options.sideColor = [tone](std::size_t side) {
            if (side == 0 || side == 4) return Mix(Hex("#A9B3BD"), Hex("#EDF1F4"), std::min(1.0f, tone + 0.2f)); // the ground bevels
            if (side == 2) return Mix(Hex("#7D868F"), Hex("#C3CAD1"), tone);                                      // the spine
            return Mix(Hex("#8A949E"), Hex("#D6DCE2"), tone);
        };
        options.capColor = Hex("#9AA3AC");
        Loft(b, {rings[i], rings[i + 1]}, options);
    }

    LoftOptions bolster;
    bolster.sideColor = [](std::size_t) { return Hex("#C9CED3"); };
    bolster.capColor = Hex("#C9CED3");
    Loft(b, {RoundedSection(-BOLSTER_LENGTH, 0.066f, 0.058f, 0.018f), RoundedSection(0.0f, 0.066f, 0.058f, 0.018f)}, bolster);
}

constexpr KnifeHandle HANDLE{.bolsterLength = BOLSTER_LENGTH, .length = HANDLE_LENGTH, .stations = HANDLE_STATIONS,
                             .centre = HandleCentre, .halfThickness = HandleHalfThickness,
                             .baseHalfHeight = 0.04f, .swell = 0.004f, .flare = 0.006f, .buttRounding = 0.012f,
                             .upperColor = "#34302E", .rivetHead = 0.008f, .rivetRim = 0.0095f, .rivetBevel = 0.0015f};

void AddHandle(MeshBuilder& b) { AddKnifeHandle(b, HANDLE); }

// Knife space to the controller's frame (see the header comment).
engine::Matrix4x4 KnifeToTarget() {
    const Vector3 tip = glm::normalize(Vector3(0.5f, 0.866f, 0.0f));
    const Vector3 across(0.866f, -0.5f, 0.0f);
    const float lift = SPINE_LIFT_DEGREES * PI / 180.0f;
    const Vector3 up = glm::normalize(across * std::cos(lift) + Vector3(0, 0, 1) * std::sin(lift));
    engine::Matrix4x4 m(1.0f);
    m[0] = engine::Vector4(tip, 0.0f);
    m[1] = engine::Vector4(up, 0.0f);
    m[2] = engine::Vector4(glm::cross(tip, up), 0.0f);
    return m * glm::translate(engine::Matrix4x4(1.0f), Vector3(-CUT_POINT, 0.0f, 0.0f));
}

engine::Mesh Part(const char* name, void (*add)(MeshBuilder&)) {
    MeshBuilder b;
    add(b);
    b.Transform(KnifeToTarget());
    return b.Build(name, false, true);
}

void AddRivets(MeshBuilder& b) {
    AddKnifeRivet(b, HANDLE, 0.28f);
    AddKnifeRivet(b, HANDLE, 0.72f);
}

} // namespace

void BakeKnife(BakeSink& sink) {
    sink.WriteMeshes("meshes/knife.glb", {Part("blade", AddBlade), Part("handle", AddHandle), Part("rivets", AddRivets)});
}

} // namespace bake

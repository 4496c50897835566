// The slicing knife: a chef's knife 1.6 long, a stainless blade (#D9DEE3, bright bevels toward
// the edge, a darker spine) 1.0 long and 0.25 tall at the heel, a steel bolster and a dark
// handle (#2E2B2A) with two rivets.
//
// Its frame is the slicer's: the blade lies in the local YZ plane (it cuts across the
// produce's X axis), the cutting edge along -Y, the tip toward +Z, the handle toward -Z and
// tilted up by HANDLE_TILT_DEGREES; the origin is the middle of the cutting edge.
#include "tools/kitchen/Kitchen.h"

#include "tools/bake/KnifeHandle.h"
#include "tools/bake/MeshBuilder.h"
#include "tools/bake/Paint.h"
#include "tools/bake/Shapes.h"
#include "tools/kitchen/KitchenJson.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <numbers>

namespace bake {
namespace {

using engine::Vector3;
using Ring = std::vector<Vector3>;

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BLADE_LENGTH = 1.0f;
constexpr float HEEL_HEIGHT = 0.25f;
constexpr float TIP_HEIGHT = 0.075f;
constexpr float BOLSTER_LENGTH = 0.04f;
constexpr float HANDLE_LENGTH = 0.5f;
constexpr float HANDLE_TILT_DEGREES = 6.0f;
constexpr int BLADE_STATIONS = 40;
constexpr int HANDLE_STATIONS = 16;

// Knife space: s along the blade from the heel (0) to the tip, y up from the edge, w across.
float Edge(float s) {
    const float belly = 0.55f * BLADE_LENGTH;
    return s <= belly ? 0.0f : TIP_HEIGHT * std::pow((s - belly) / (BLADE_LENGTH - belly), 2.0f);
}
float Spine(float s) {
    const float straight = HEEL_HEIGHT * (1.0f - 0.12f * s / BLADE_LENGTH);
    return straight + (TIP_HEIGHT - straight) * std::pow(SmoothStep(0.5f * BLADE_LENGTH, BLADE_LENGTH, s), 1.3f);
}

Ring BladeSection(float s) {
    const float e = Edge(s), top = Spine(s);
    const float half = 0.5f * (0.016f - 0.01f * s / BLADE_LENGTH);
    const float bevel = e + 0.3f * (top - e);
    return {{s, e, 0.0f}, {s, bevel, half}, {s, top, half}, {s, top, -half}, {s, bevel, -half}};
}

// The handle's axis: from the heel backward (s < 0), rising.
float HandleCentre(float t) {
    return HEEL_HEIGHT - 0.065f + std::tan(HANDLE_TILT_DEGREES * PI / 180.0f) * (BOLSTER_LENGTH + HANDLE_LENGTH * t);
}
float HandleHalfThickness(float t) { return 0.03f + 0.004f * std::sin(PI * t); }

void AddBlade(MeshBuilder& b) {
    std::vector<Ring> rings;
    for (int i = 0; i <= BLADE_STATIONS; ++i) rings.push_back(BladeSection(0.997f * BLADE_LENGTH * float(i) / float(BLADE_STATIONS)));
    rings.push_back(Ring(5, Vector3(BLADE_LENGTH, TIP_HEIGHT, 0.0f)));
    LoftOptions options;
    options.hardEdges = true;
    options.sideColor = [](std::size_t side) {
        if (side == 0 || side == 4) return Hex("#F4F6F8"); // the ground bevels catch the light
        if (side == 2) return Hex("#B9C0C7");              // the spine
        return Hex("#D9DEE3");
    };
    options.capColor = Hex("#C9CED3");
    Loft(b, rings, options);

    LoftOptions bolster;
    bolster.sideColor = [](std::size_t) { return Hex("#C9CED3"); };
    bolster.capColor = Hex("#C9CED3");
    Loft(b, {RoundedSection(-BOLSTER_LENGTH, HandleCentre(0.0f) - 0.004f, 0.07f, 0.026f), RoundedSection(0.0f, HEEL_HEIGHT - 0.07f, 0.075f, 0.024f)},
         bolster);
}

constexpr KnifeHandle HANDLE{.bolsterLength = BOLSTER_LENGTH, .length = HANDLE_LENGTH, .stations = HANDLE_STATIONS,
                             .centre = HandleCentre, .halfThickness = HandleHalfThickness,
                             .baseHalfHeight = 0.058f, .swell = 0.006f, .flare = 0.008f, .buttRounding = 0.016f,
                             .upperColor = "#36322F", .rivetHead = 0.011f, .rivetRim = 0.013f, .rivetBevel = 0.002f};

void AddHandle(MeshBuilder& b) { AddKnifeHandle(b, HANDLE); }

void AddRivets(MeshBuilder& b) {
    AddKnifeRivet(b, HANDLE, 0.3f);
    AddKnifeRivet(b, HANDLE, 0.72f);
}

// Knife space to the slicer's frame: s to +Z (from the edge's middle), y to +Y, w to -X.
engine::Matrix4x4 KnifeToSlicer() {
    engine::Matrix4x4 m(1.0f);
    m[0] = engine::Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    m[1] = engine::Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    m[2] = engine::Vector4(-1.0f, 0.0f, 0.0f, 0.0f);
    return m * glm::translate(engine::Matrix4x4(1.0f), Vector3(-0.5f * BLADE_LENGTH, 0.0f, 0.0f));
}

engine::Mesh Part(const char* name, void (*add)(MeshBuilder&)) {
    MeshBuilder b;
    add(b);
    b.Transform(KnifeToSlicer());
    return b.Build(name, false, true);
}

} // namespace

void BakeChefKnife(BakeSink& sink) {
    const std::string file = "meshes/kitchen/chef_knife.glb";
    sink.WriteMeshes(file, {Part("blade", AddBlade), Part("handle", AddHandle), Part("rivets", AddRivets)});
    kit::Json objects = kit::Json::array({kit::Object("knife", "Chef Knife"), kit::Object("model", "Model", "knife")});
    objects.push_back(kit::WithMesh(kit::Object("blade", "Blade", "model"), file + "#blade", {"materials/prop_metal.json"}));
    objects.push_back(kit::WithMesh(kit::Object("handle", "Handle", "model"), file + "#handle", {"materials/prop_glossy.json"}));
    objects.push_back(kit::WithMesh(kit::Object("rivets", "Rivets", "model"), file + "#rivets", {"materials/prop_metal.json"}));
    kit::Json knife;
    knife["objects"] = objects;
    kit::WriteJson(sink, "templates/kitchen/chef_knife.json", knife);
}

} // namespace bake

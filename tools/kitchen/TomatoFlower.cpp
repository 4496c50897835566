// Level 5's tomato flower: the tomato cut as on the board ("Tomato Flower"), and the roll
// ("Tomato Flower Roll"), a tomato rose garnish of six petals "Petal 0" .. "Petal 5": curved
// strips of tomato skin, red outside and a paler flesh inside, each closed, with its origin
// at its base. The template holds the petals lying flat and spread out in a row on the board
// (the roll's origin is on the board's top); the clip tomato_roll_decorate, scrubbed by the
// float parameter "PROGRESS" from 0 to 1, stands them up one after the other and rolls them
// round the origin into a rose. The controller enters that state from "Idle" on the trigger
// "DECORATE".
#include "tools/kitchen/Kitchen.h"

#include "tools/bake/Paint.h"
#include "tools/kitchen/KitMesh.h"
#include "tools/kitchen/ProduceFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr float PI = std::numbers::pi_v<float>;
constexpr int PETALS = 6;
constexpr int ROWS = 12;
constexpr int COLUMNS = 12;
constexpr float PETAL_THICKNESS = 0.012f;
constexpr float CLIP_LENGTH = 1.0f;

struct Petal {
    float halfWidth; // along the curl, at the widest
    float height;
    float curl;      // radius of the curl; the concave side faces +Z
    float lean;      // how far the top flares toward -Z
};

Petal PetalSize(int i) {
    const float f = float(i);
    return {0.075f + 0.022f * f, 0.14f + 0.022f * f, 0.045f + 0.022f * f, 0.02f + 0.006f * f};
}

// A petal point: across u in [-1, 1], up v in [0, 1], `depth` into the petal from its outer
// face. Also the outward normal of the outer face there.
Vector3 PetalPoint(const Petal& p, float u, float v, float depth, Vector3* outward = nullptr) {
    const float width = p.halfWidth * std::pow(std::max(std::sin(PI * std::clamp(v, 0.0f, 1.0f)), 0.0f), 0.6f) * (0.75f + 0.25f * v);
    const float a = u * width / p.curl;
    const Vector3 out(std::sin(a), 0.0f, -std::cos(a));
    if (outward) *outward = out;
    const float lean = p.lean * v * v;
    return Vector3(p.curl * std::sin(a), v * p.height, p.curl * (1.0f - std::cos(a)) - lean) - out * depth;
}

Color OuterColour(float u, float v) { return Mix(Hex("#C81E16"), Hex("#E23A26"), 0.5f * v + 0.2f * (1.0f - std::abs(u))); }
Color InnerColour(float u, float v) { return Mix(Hex("#DA3A26"), Hex("#F07A62"), 0.6f * std::abs(u) + 0.3f * v); }

engine::Mesh PetalMesh(int index) {
    const Petal p = PetalSize(index);
    KitMesh m;
    // Outer face (sub-mesh 0), inner face and the thin rim (sub-mesh 1).
    for (const bool inner : {false, true}) {
        m.NewGroup();
        m.UseSubMesh(inner ? 1 : 0);
        std::vector<std::vector<std::uint32_t>> rows;
        for (int i = 0; i <= ROWS; ++i) {
            const float v = float(i) / float(ROWS);
            std::vector<std::uint32_t> row;
            for (int j = 0; j <= COLUMNS; ++j) {
                const float u = -1.0f + 2.0f * float(j) / float(COLUMNS);
                row.push_back(m.AddVertex(PetalPoint(p, u, v, inner ? PETAL_THICKNESS : 0.0f),
                                          inner ? InnerColour(u, v) : OuterColour(u, v)));
            }
            rows.push_back(std::move(row));
        }
        const float sign = inner ? -1.0f : 1.0f;
        m.AddGrid(rows, [&p, sign](const Vector3& q) {
            return sign * Vector3(q.x, 0.0f, q.z - p.curl); // away from the curl's axis
        });
    }
    for (const float u : {-1.0f, 1.0f}) {
        m.NewGroup();
        std::vector<std::vector<std::uint32_t>> rows;
        for (int i = 0; i <= ROWS; ++i) {
            const float v = float(i) / float(ROWS);
            rows.push_back({m.AddVertex(PetalPoint(p, u, v, 0.0f), InnerColour(u, v)),
                            m.AddVertex(PetalPoint(p, u, v, PETAL_THICKNESS), InnerColour(u, v))});
        }
        m.AddGrid(rows, [u](const Vector3&) { return Vector3(u, 0.0f, 0.0f); });
    }
    return m.Build(fmt::format("petal{}", index), false, true);
}

// Where petal i lies at progress 0 (flat in a row, concave side up) and stands at 1.
struct Pose {
    Vector3 position;
    Vector3 euler;
};

Pose FlatPose(int i) {
    const Petal p = PetalSize(i);
    const float x = -0.66f + 0.26f * float(i);
    return {Vector3(x, 0.004f, 0.5f * p.height - 0.05f), Vector3(-90.0f, 0.0f, 0.0f)};
}

Pose RosePose(int i) {
    // Each petal faces the centre from its own side, the next one turned on by 140 degrees,
    // further out and leaning further back.
    float yaw = std::fmod(140.0f * float(i), 360.0f);
    if (yaw > 180.0f) yaw -= 360.0f;
    const float distance = 0.015f + 0.02f * float(i);
    const float a = yaw * PI / 180.0f;
    return {Vector3(-std::sin(a) * distance, 0.0f, -std::cos(a) * distance), Vector3(-(2.0f + 4.0f * float(i)), yaw, 0.0f)};
}

kit::Json Keys(float t0, const kit::Json& v0, float t1, const kit::Json& v1) {
    return kit::Json::array({kit::Json::array({t0, v0}), kit::Json::array({t1, v1})});
}

kit::Json Track(int i, const char* property, const Vector3& from, const Vector3& to, float t0, float t1) {
    // Rounded as the template's pose is, so that the clip starts exactly where the petals lie.
    const kit::Json a = kit::Vec(from), b = kit::Vec(to);
    kit::Json track;
    track["path"] = fmt::format("Petal {}", i);
    track["property"] = property;
    track["x"] = Keys(t0, a[0], t1, b[0]);
    track["y"] = Keys(t0, a[1], t1, b[1]);
    track["z"] = Keys(t0, a[2], t1, b[2]);
    return track;
}

kit::Json RollClip() {
    kit::Json clip;
    clip["length"] = CLIP_LENGTH;
    clip["loop"] = false;
    clip["tracks"] = kit::Json::array();
    for (int i = 0; i < PETALS; ++i) {
        // The petals roll one after the other, each overlapping the next.
        const float t0 = 0.08f * float(i), t1 = 0.45f + 0.11f * float(i);
        const Pose flat = FlatPose(i), rose = RosePose(i);
        clip["tracks"].push_back(Track(i, "localPosition", flat.position, rose.position, t0, t1));
        clip["tracks"].push_back(Track(i, "localEulerAngles", flat.euler, rose.euler, t0, t1));
    }
    return clip;
}

kit::Json RollController() {
    kit::Json c;
    c["parameters"]["PROGRESS"] = 0.0f;
    c["parameters"]["DECORATE"] = "trigger";
    c["entry"] = "Idle";
    kit::Json idle;
    idle["name"] = "Idle";
    idle["transitions"] = kit::Json::array({{{"to", "Decorate"}, {"conditions", kit::Json::array({{{"parameter", "DECORATE"}}})}}});
    kit::Json decorate;
    decorate["name"] = "Decorate";
    decorate["clip"] = "anims/tomato_roll_decorate.json";
    decorate["timeParameter"] = "PROGRESS";
    c["states"] = kit::Json::array({idle, decorate});
    return c;
}

} // namespace

kit::Json TomatoRollObjects(bool rolled) {
    const std::string file = MeshFile("tomato_rose");
    kit::Json root = kit::Object("roll", "Tomato Flower Roll");
    root["components"] = kit::Json::array({{{"type", "Animator"}, {"fields", {{"controller", "anims/tomato_roll.controller.json"}}}}});
    kit::Json objects = kit::Json::array({root});
    for (int i = 0; i < PETALS; ++i) {
        const Pose pose = rolled ? RosePose(i) : FlatPose(i);
        kit::Json petal = kit::Object(fmt::format("petal{}", i), fmt::format("Petal {}", i), "roll", pose.position);
        petal["rotation"] = kit::Vec(pose.euler);
        objects.push_back(kit::WithMesh(petal, fmt::format("{}#petal{}", file, i),
                                        {"materials/kitchen/petal_outer.json", "materials/kitchen/petal_inner.json"}));
    }
    return objects;
}

void BakeTomatoFlower(BakeSink& sink) {
    // The flower is the board tomato itself: its meshes are the tomato's.
    const ProduceShape tomato = TomatoShape();
    const ProduceSolid solid(tomato);
    std::vector<engine::Mesh> unused;
    const std::vector<PartObject> parts = CutParts(solid, solid.BoardPieces(), MeshFile(tomato.name), "part", unused);
    kit::Json flower;
    flower["objects"] = ProduceObjects("tomato_flower", "Tomato Flower", parts);
    kit::WriteJson(sink, "templates/kitchen/tomato_flower.json", flower);

    const std::string file = MeshFile("tomato_rose");
    std::vector<engine::Mesh> petals;
    for (int i = 0; i < PETALS; ++i) petals.push_back(PetalMesh(i));
    sink.WriteMeshes(file, petals);
    kit::WriteJson(sink, "materials/kitchen/petal_outer.json", kit::StandardMaterial(0.8f));
    kit::WriteJson(sink, "materials/kitchen/petal_inner.json", kit::StandardMaterial(0.4f));

    kit::Json roll;
    roll["objects"] = TomatoRollObjects(false);
    kit::WriteJson(sink, "templates/kitchen/tomato_flower_roll.json", roll);
    kit::WriteJson(sink, "anims/tomato_roll_decorate.json", RollClip());
    kit::WriteJson(sink, "anims/tomato_roll.controller.json", RollController());
}

} // namespace bake

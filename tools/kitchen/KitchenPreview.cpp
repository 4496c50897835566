// scenes/kitchen_preview.json: the kitchen content laid out under the level's light, for
// looking at it (ppbake writes it from the same numbers as the templates, so it follows them).
// The board holds the five produce with their parts pulled a little apart so the cut faces
// show, the cucumber half split open and the flower's wedges apart; the tomato rose stands
// rolled up beside its flat petals; behind, the plate with its zone rings (one glowing) and
// a few plate slices, the knife on the board and coins on the counter.
#include "tools/kitchen/Kitchen.h"

#include "tools/kitchen/KitchenJson.h"
#include "tools/kitchen/ProduceFiles.h"

#include <fmt/format.h>

#include <cmath>

namespace bake {
namespace {

using engine::Vector3;
using kit::Json;

constexpr float BOARD_TOP = 0.12f;
constexpr float PLATE_TOP = 0.06f;
constexpr float APART = 0.08f;

Json Component(const char* type, Json fields) {
    Json c;
    c["type"] = type;
    if (!fields.is_null()) c["fields"] = std::move(fields);
    return c;
}

Json Copy(const std::string& id, const std::string& templ, const Vector3& position, const Vector3& rotation = Vector3(0.0f)) {
    Json o = kit::Object(id, id, {}, position);
    o["template"] = templ;
    if (rotation != Vector3(0.0f)) o["rotation"] = kit::Vec(rotation);
    return o;
}

void Add(Json& objects, const Json& more) {
    for (const Json& o : more) objects.push_back(o);
}

void AddSet(Json& objects) {
    Json camera = kit::Object("camera", "Main Camera", {}, Vector3(0.0f, 8.6f, -5.9f));
    camera["tag"] = "MainCamera";
    camera["rotation"] = kit::Vec(Vector3(60.0f, 0.0f, 0.0f));
    camera["components"] = Json::array({Component("Camera", {{"fieldOfView", 40}, {"nearClipPlane", 0.1f}, {"farClipPlane", 40},
                                                             {"clearFlags", 2}, {"backgroundColor", "#F8DDBA"}})});
    objects.push_back(camera);
    Json light = kit::Object("light", "Key Light");
    light["rotation"] = kit::Vec(Vector3(50.0f, 30.0f, 0.0f));
    light["components"] = Json::array({Component("Light", {{"color", "#FFF6EA"}, {"intensity", 0.7f}, {"shadowStrength", 0.45f}})});
    objects.push_back(light);
    Json lighting = kit::Object("lighting", "Lighting");
    lighting["components"] = Json::array({Component("SceneLighting", {{"ambientSkyColor", "#7E746C"}})});
    objects.push_back(lighting);
    objects.push_back(kit::WithMesh(kit::Object("counter", "Countertop", {}, Vector3(0.0f, 0.0f, -0.6f)), "meshes/kitchen.glb#countertop",
                                    {"materials/countertop.json"}));
    Json backdrop = kit::WithMesh(kit::Object("backdrop", "Backdrop", {}, Vector3(0.0f, 0.0f, 3.4f)), "meshes/kitchen.glb#backdrop",
                                  {"materials/backdrop.json"});
    backdrop["components"][1]["fields"]["shadowCastingMode"] = 0;
    objects.push_back(backdrop);
}

// A produce's board parts as objects, pulled apart, its axis `lift` above the board's top.
// The produce turned by `yaw` so the cut faces look toward the camera.
Json Exploded(const ProduceShape& shape, const std::string& id, const Vector3& at, float yaw) {
    const ProduceSolid solid(shape);
    std::vector<engine::Mesh> unused;
    const auto parts = CutParts(solid, solid.BoardPieces(), MeshFile(shape.name), "part", unused);
    Json objects = ProduceObjects(id, shape.title, parts, {}, at, APART);
    objects[0]["rotation"] = kit::Vec(Vector3(0.0f, yaw, 0.0f));
    return objects;
}

// `count` plate slices round a ring of `radius` on the plate, taking turns between `shapes`,
// each lying on its +X face.
void AddRing(Json& objects, const std::vector<ProduceShape>& shapes, float radius, int count, float turn) {
    std::vector<std::vector<PartObject>> slices;
    for (const ProduceShape& shape : shapes) {
        const ProduceSolid solid(shape);
        std::vector<engine::Mesh> unused;
        slices.push_back(CutParts(solid, solid.PlatePieces(), MeshFile(shape.name), "plate", unused));
    }
    for (int i = 0; i < count; ++i) {
        const std::vector<PartObject>& from = slices[std::size_t(i) % slices.size()];
        const PartObject& slice = from[std::size_t(i / int(slices.size())) % from.size()];
        const ProduceShape& shape = shapes[std::size_t(i) % shapes.size()];
        const float a = turn + 6.2831855f * float(i) / float(count);
        const Vector3 at(radius * std::sin(a), PLATE_TOP + 0.5f * shape.thickness + 0.002f * float(i % 2), radius * std::cos(a));
        Json o = kit::Object(fmt::format("{}Slice{}", shape.name, objects.size()), "Slice", "plate", at);
        o["rotation"] = kit::Vec(Vector3(0.0f, 57.29578f * a, 90.0f));
        objects.push_back(kit::WithMesh(o, slice.mesh, slice.materials));
    }
}

} // namespace

void BakeKitchenPreview(BakeSink& sink) {
    Json objects = Json::array();
    AddSet(objects);
    const Vector3 board(0.0f, 0.0f, -1.2f);
    objects.push_back(Copy("board", "templates/kitchen/board.json", board));
    Add(objects, Exploded(CarrotShape(), "carrot", board + Vector3(-0.1f, BOARD_TOP + 0.21f, 0.35f), 12.0f));
    Add(objects, Exploded(CucumberShape(), "cucumber", board + Vector3(0.0f, BOARD_TOP + 0.23f, -0.3f), 12.0f));
    // The knife stands on the board at the cucumber's first cut.
    objects.push_back(Copy("knife", "templates/kitchen/chef_knife.json", board + Vector3(1.05f, BOARD_TOP + 0.52f, -0.35f),
                           Vector3(0.0f, -20.0f, 0.0f)));

    // In front of the board, on the counter: the small produce, the cucumber groups and the
    // tomato rose.
    Add(objects, Exploded(TomatoShape(), "tomato", Vector3(-1.2f, 0.34f, -2.45f), 55.0f));
    Add(objects, Exploded(KiwiShape(), "kiwi", Vector3(0.05f, 0.31f, -2.45f), 55.0f));
    Add(objects, Exploded(StrawberryShape(), "strawberry", Vector3(1.25f, 0.3f, -2.45f), 55.0f));
    std::vector<engine::Mesh> unused;
    Json half = CucumberHalfObjects(0.12f, unused);
    half[0]["position"] = kit::Vec(Vector3(-0.75f, 0.24f, -3.4f));
    half[0]["rotation"] = kit::Vec(Vector3(0.0f, 20.0f, 0.0f));
    Add(objects, half);
    Json flower = CucumberFlowerObjects(0.1f, unused);
    flower[0]["position"] = kit::Vec(Vector3(1.3f, 0.34f, -3.4f));
    flower[0]["rotation"] = kit::Vec(Vector3(0.0f, 50.0f, 0.0f));
    Add(objects, flower);
    objects.push_back(Copy("roll", "templates/kitchen/tomato_flower_roll.json", Vector3(-0.35f, 0.0f, -4.05f)));
    Json rose = TomatoRollObjects(true);
    for (Json& o : rose) o["id"] = "rose_" + o["id"].get<std::string>();
    rose[0]["name"] = "Tomato Rose";
    rose[0]["position"] = kit::Vec(Vector3(1.35f, 0.0f, -4.05f));
    rose[0].erase("components");
    for (std::size_t i = 1; i < rose.size(); ++i) rose[i]["parent"] = "rose_roll";
    Add(objects, rose);

    // Behind: the plate, its rings, a stack of each plate produce's slices, coins.
    const Vector3 plate(-0.35f, 0.0f, 1.15f);
    objects.push_back(Copy("plate", "templates/kitchen/plate.json", plate));
    int ring = 0;
    for (const int r : {30, 45, 60, 75, 90, 105}) {
        const std::string material = r == 75 ? "materials/kitchen/zone_glow.json" : "materials/kitchen/zone_idle.json";
        objects.push_back(kit::WithMesh(kit::Object(fmt::format("ring{}", ring++), fmt::format("Zone {}", r), "plate",
                                                    Vector3(0.0f, PLATE_TOP, 0.0f)),
                                        fmt::format("meshes/kitchen/zones.glb#ring_{}", r), {material}));
    }
    // Plate slices lying flat in rings, as a decorated plate holds them.
    AddRing(objects, {CarrotShape(), CucumberShape()}, 0.9f, 12, 0.0f);
    AddRing(objects, {TomatoShape(), KiwiShape(), StrawberryShape()}, 0.44f, 3, 0.5f);
    for (int i = 0; i < 6; ++i)
        objects.push_back(Copy(fmt::format("coin{}", i), "templates/kitchen/coin.json",
                               Vector3(1.45f + 0.12f * float(i % 3), 0.01f + 0.021f * float(i / 3), 0.9f + 0.2f * float(i % 2))));

    Json scene;
    scene["objects"] = objects;
    kit::WriteJson(sink, "scenes/kitchen_preview.json", scene);
}

} // namespace bake

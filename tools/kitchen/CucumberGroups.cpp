// The cucumber groups, cut from the board cucumber's solid:
//   cucumber_half    the whole cucumber split lengthwise by the XY plane: "Half 0" (z > 0, its
//                    flat face toward -Z) and "Half 1" (z < 0, flat face toward +Z), each a
//                    produce of its own in the board convention (half-moon slices between a
//                    tip and an end, "Part 0" at +X); both halves have their origin on the
//                    cucumber's axis, which is the group's origin
//   cucumber_flower  a segment 0.5 long from the middle, cut into six wedges "Piece 0" ..
//                    "Piece 5"; wedge k spans the angles 60 k .. 60 (k + 1) degrees, measured
//                    from +Y toward +Z, so it moves apart along (0, cos, sin) of 60 k + 30
#include "tools/kitchen/Kitchen.h"

#include "tools/kitchen/ProduceFiles.h"

#include <fmt/format.h>

namespace bake {
namespace {

constexpr float PI = 3.14159265f;
constexpr int FLOWER_PIECES = 6;
constexpr float FLOWER_HALF_LENGTH = 0.25f;

} // namespace

kit::Json CucumberHalfObjects(float apart, std::vector<engine::Mesh>& meshes) {
    const ProduceSolid solid(CucumberShape());
    kit::Json objects = kit::Json::array({kit::Object("cucumber_half", "Cucumber Half")});
    for (int h = 0; h < 2; ++h) {
        std::vector<PieceSpec> pieces = solid.BoardPieces();
        for (PieceSpec& p : pieces) {
            p.phi0 = PI * float(h);
            p.phi1 = PI * float(h + 1);
        }
        const std::vector<PartObject> parts = CutParts(solid, pieces, MeshFile("cucumber_half"), fmt::format("half{}_part", h), meshes);
        const engine::Vector3 at(0.0f, 0.0f, h == 0 ? apart : -apart);
        for (const kit::Json& o : ProduceObjects(fmt::format("half{}", h), fmt::format("Half {}", h), parts, "cucumber_half", at))
            objects.push_back(o);
    }
    return objects;
}

kit::Json CucumberFlowerObjects(float apart, std::vector<engine::Mesh>& meshes) {
    const ProduceSolid solid(CucumberShape());
    std::vector<PieceSpec> wedges;
    for (int k = 0; k < FLOWER_PIECES; ++k)
        wedges.push_back({-FLOWER_HALF_LENGTH, FLOWER_HALF_LENGTH, FULL_TURN * float(k) / float(FLOWER_PIECES),
                          FULL_TURN * float(k + 1) / float(FLOWER_PIECES)});
    std::vector<PartObject> pieces = CutParts(solid, wedges, MeshFile("cucumber_flower"), "piece", meshes);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const float mid = FULL_TURN * (float(k) + 0.5f) / float(FLOWER_PIECES);
        pieces[k].name = fmt::format("Piece {}", k);
        pieces[k].position += apart * engine::Vector3(0.0f, std::cos(mid), std::sin(mid));
    }
    return ProduceObjects("cucumber_flower", "Cucumber Flower", pieces);
}

void BakeCucumberGroups(BakeSink& sink) {
    std::vector<engine::Mesh> halfMeshes, flowerMeshes;
    kit::Json half, flower;
    half["objects"] = CucumberHalfObjects(0.0f, halfMeshes);
    flower["objects"] = CucumberFlowerObjects(0.0f, flowerMeshes);
    sink.WriteMeshes(MeshFile("cucumber_half"), halfMeshes);
    sink.WriteMeshes(MeshFile("cucumber_flower"), flowerMeshes);
    kit::WriteJson(sink, "templates/kitchen/cucumber_half.json", half);
    kit::WriteJson(sink, "templates/kitchen/cucumber_flower.json", flower);
}

} // namespace bake

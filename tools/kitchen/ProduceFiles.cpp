// The cut produce's bake: meshes, paintings, materials and the two templates (the board's
// produce and the plate's stack of equal slices).
#include "tools/kitchen/ProduceFiles.h"

#include "tools/kitchen/Kitchen.h"

#include "engine/render/Texture2D.h"

#include <fmt/format.h>

namespace bake {

// Turns one produce shape into its mesh file, two paintings, two materials and two templates, all
// handed to the sink. BakeCutProduce cuts the same solid twice, for the board and for the plate,
// and gathers both cuts in one mesh list before writing it. The templates find their meshes by
// "file#name", so the names given while cutting must match the ones in the written file.
std::string MeshFile(const std::string& name) { return "meshes/kitchen/" + name + ".glb"; }

// The order matters: BakeCutProduce writes entry 0 as skin and entry 1 as flesh, and CutParts cuts
// the list from the end. The leaf material is shared between produce, so it is only referred to
// here.
std::vector<std::string> ProduceMaterials(const ProduceShape& shape) {
    std::vector<std::string> materials{"materials/kitchen/" + shape.name + "_skin.json",
                                       "materials/kitchen/" + shape.name + "_flesh.json"};
    if (shape.decorateLowEnd) materials.push_back("materials/kitchen/leaf.json");
    return materials;
}

std::vector<PartObject> CutParts(const ProduceSolid& solid, const std::vector<PieceSpec>& pieces, const std::string& file,
                                 const std::string& prefix, std::vector<engine::Mesh>& meshes) {
    std::vector<PartObject> parts;
    const std::vector<std::string> materials = ProduceMaterials(solid.shape());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string meshName = fmt::format("{}{}", prefix, i);
        CutPiece piece = solid.Piece(pieces[i], meshName);
        // Keeps the first materials, one per submesh: a piece with two submeshes gets skin and
        // flesh and drops the leaf. The count is read before the mesh is moved out below.
        std::vector<std::string> used(materials.begin(), materials.begin() + std::min<std::size_t>(
                                                                                   materials.size(), std::size_t(piece.mesh.subMeshCount())));
        parts.push_back({fmt::format("Part {}", i), file + "#" + meshName, piece.centre, used});
        meshes.push_back(std::move(piece.mesh));
    }
    return parts;
}

kit::Json ProduceObjects(const std::string& rootId, const std::string& title, const std::vector<PartObject>& parts,
                         const std::string& parent, std::optional<engine::Vector3> position, float moveApart) {
    kit::Json objects = kit::Json::array();
    objects.push_back(kit::Object(rootId, title, parent, position));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PartObject& p = parts[i];
        // Spreads the parts evenly about their own places, part 0 furthest to +X. With three parts
        // and moveApart 0.2 the shifts are 0.2, 0 and -0.2; a single part stays put.
        const engine::Vector3 at = p.position + engine::Vector3(moveApart * (float(parts.size() - 1 - i) - 0.5f * float(parts.size() - 1)), 0, 0);
        objects.push_back(kit::WithMesh(kit::Object(fmt::format("{}_{}", rootId, i), p.name, rootId, at), p.mesh, p.materials));
    }
    return objects;
}

void BakeCutProduce(const ProduceShape& shape, BakeSink& sink) {
    const ProduceSolid solid(shape);
    const std::string file = MeshFile(shape.name);
    std::vector<engine::Mesh> meshes;
    const std::vector<PartObject> board = CutParts(solid, solid.BoardPieces(), file, "part", meshes);
    // Appends to the same list as the board's cut; the different prefixes keep the mesh names
    // unique within the file.
    const std::vector<PartObject> plate = CutParts(solid, solid.PlatePieces(), file, "plate", meshes);
    sink.WriteMeshes(file, meshes);

    const std::string skin = "textures/kitchen/" + shape.name + "_skin.png";
    const std::string flesh = "textures/kitchen/" + shape.name + "_flesh.png";
    sink.WriteTexture(skin, *PaintTexture(512, 256, shape.paintSkin));
    sink.WriteTexture(flesh, *PaintTexture(256, 256, shape.paintFlesh));
    const std::vector<std::string> materials = ProduceMaterials(shape);
    kit::WriteJson(sink, materials[0], kit::StandardMaterial(shape.skinGlossiness, skin));
    kit::WriteJson(sink, materials[1], kit::StandardMaterial(shape.fleshGlossiness, flesh));

    kit::Json boardTemplate, plateTemplate;
    boardTemplate["objects"] = ProduceObjects(shape.name, shape.title, board);
    plateTemplate["objects"] = ProduceObjects(shape.name + "_plate", shape.title + " Slices", plate);
    kit::WriteJson(sink, "templates/kitchen/" + shape.name + ".json", boardTemplate);
    kit::WriteJson(sink, "templates/kitchen/" + shape.name + "_plate.json", plateTemplate);
}

} // namespace bake

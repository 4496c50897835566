// The files of one cut produce and the objects that show it: one object per part, named
// "Part <i>", at the part's centre in the produce's frame.
#pragma once

#include "tools/kitchen/CutProduce.h"
#include "tools/kitchen/KitchenJson.h"

#include <string>
#include <vector>

namespace bake {

struct PartObject {
    std::string name; // "Part 0"
    std::string mesh; // "meshes/kitchen/carrot.glb#part0"
    engine::Vector3 position;
    std::vector<std::string> materials;
};

// The parts of `pieces` cut from `solid`, their meshes named `<prefix><i>` in `file`; the
// meshes are appended to `meshes`.
std::vector<PartObject> CutParts(const ProduceSolid& solid, const std::vector<PieceSpec>& pieces, const std::string& file,
                                 const std::string& prefix, std::vector<engine::Mesh>& meshes);

// The objects of a produce: a root `rootId` named `title` (under `parent` at `position` when
// given) and one child per part (ids "<rootId>_<i>"); `moveApart` pushes part i along X by
// i times it, from the +X end, so the cut faces show (0 in templates).
kit::Json ProduceObjects(const std::string& rootId, const std::string& title, const std::vector<PartObject>& parts,
                         const std::string& parent = {}, std::optional<engine::Vector3> position = std::nullopt,
                         float moveApart = 0.0f);

std::string MeshFile(const std::string& name);                          // meshes/kitchen/<name>.glb
std::vector<std::string> ProduceMaterials(const ProduceShape& shape);   // skin, flesh (, leaf)

} // namespace bake

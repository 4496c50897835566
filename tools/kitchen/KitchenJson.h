// The kitchen's authored JSON: objects of templates and scenes, mesh components, materials,
// written with the content's own layout.
#pragma once

#include "tools/Baker.h"

#include "engine/math/Types.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace bake::kit {

using Json = nlohmann::ordered_json;

// A vector as a JSON list, each value rounded to 1e-4 (what an author would type).
Json Vec(const engine::Vector3& v);

// An object entry: id, name, parent (empty: a root), and a local position unless none.
Json Object(const std::string& id, const std::string& name, const std::string& parent = {},
            std::optional<engine::Vector3> position = std::nullopt);
// The entry with a MeshFilter of `mesh` and a MeshRenderer of `materials` added.
Json WithMesh(Json object, const std::string& mesh, const std::vector<std::string>& materials);

// A Standard material with glossiness, optionally a main texture and a colour.
Json StandardMaterial(float glossiness, const std::string& texture = {}, const std::string& color = {});

// `document` laid out as the content's JSON files are.
void WriteJson(BakeSink& sink, const std::string& path, const Json& document);

} // namespace bake::kit

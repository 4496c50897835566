// Scene and template files: JSON lists of objects with their transforms and components.
//
//   {
//     "objects": [
//       { "id": "stand", "name": "Fruit Stand", "position": [0, 1, 0] },
//       { "id": "fruit", "parent": "stand", "layer": "EditableMesh", "rotation": [0, 90, 0],
//         "components": [ { "type": "Spinner", "fields": { "speed": 30, "pivot": "stand" } } ] },
//       { "id": "knife", "template": "templates/knife.json", "position": [0.4, 0.2, -0.3],
//         "overrides": { "KnifeModel": { "lag": 0.1 } } }
//     ]
//   }
//
// Object keys: "id" (unique in the file, the name references use), "name" (defaults to the
// id), "parent" (an id), "template" (make the object a copy of a template), "active",
// "layer" (a name from layers.json or a number), "tag", "position", "rotation", "scale"
// (local), "components" (added to the object) and, for template copies, "overrides" (field
// values for components the template already has, by type). An id followed by "/Child/Name"
// names an object inside a template copy. Field values: see engine/core/FieldCodec.h.
//
// A template file has exactly one root object. Loading is all or nothing: on the first fault
// every object made so far is destroyed and the error names the file, the object and the field.
#pragma once

#include "engine/core/Reflect.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;
struct SceneEntry;

class ContentFile {
public:
    // The World's scene loader: loads the scene file into the active scene and activates it.
    static bool LoadScene(World& world, const SceneEntry& scene, std::string& error);

    // Loads the objects of the file at `path` (relative to the content folder) as dormant
    // objects of scene `sceneHandle`; `roots` receives the root objects in file order.
    static bool LoadObjects(World& world, const std::string& path, int sceneHandle,
                            std::vector<GameObject*>& roots, std::string& error);
    // The same from a parsed document; `label` names it in messages.
    static bool LoadObjects(World& world, const Json& document, const std::string& label,
                            int sceneHandle, std::vector<GameObject*>& roots, std::string& error);

    // A template file's dormant root (use Assets::LoadTemplate, which caches).
    static GameObject* LoadTemplateFile(World& world, const std::string& path, std::string& error);

    // Reads and parses a JSON file of the content folder.
    static bool ReadJson(const std::string& path, Json& document, std::string& error);
};

} // namespace engine

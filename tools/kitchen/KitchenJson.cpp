/*
 * Builds JSON entries by value, leaving out optional keys whose argument is empty instead of
 * writing blanks. An ordered_json keeps its keys in the order they are first assigned, so moving
 * an assignment here changes the entry's layout.
 */
#include "tools/kitchen/KitchenJson.h"

#include "tools/JsonLayout.h"

#include <cmath>

namespace bake::kit {

Json Vec(const engine::Vector3& v) {
    const auto round = [](float f) {
        const float r = std::round(f * 10000.0f) / 10000.0f;
        // A small negative such as -0.00001 rounds to -0, which compares equal to 0 and is
        // returned as plain 0.
        return r == 0.0f ? 0.0f : r;
    };
    return Json::array({round(v.x), round(v.y), round(v.z)});
}

Json Object(const std::string& id, const std::string& name, const std::string& parent,
            std::optional<engine::Vector3> position) {
    Json o;
    o["id"] = id;
    o["name"] = name;
    if (!parent.empty()) o["parent"] = parent;
    if (position) o["position"] = Vec(*position);
    return o;
}

Json WithMesh(Json object, const std::string& mesh, const std::vector<std::string>& materials) {
    Json filter;
    filter["type"] = "MeshFilter";
    filter["fields"]["mesh"] = mesh;
    Json renderer;
    renderer["type"] = "MeshRenderer";
    renderer["fields"]["materials"] = materials;
    if (!object.contains("components")) object["components"] = Json::array();
    // The filter goes in before the renderer, and callers rely on that order: the preview scene
    // reaches the backdrop's renderer as components[1].
    object["components"].push_back(filter);
    object["components"].push_back(renderer);
    return object;
}

Json StandardMaterial(float glossiness, const std::string& texture, const std::string& color) {
    Json m;
    m["shader"] = "Standard";
    if (!texture.empty()) m["textures"]["_MainTex"] = texture;
    if (!color.empty()) m["colors"]["_Color"] = color;
    m["floats"]["_Glossiness"] = glossiness;
    return m;
}

void WriteJson(BakeSink& sink, const std::string& path, const Json& document) {
    sink.WriteText(path, LayoutJson(document));
}

} // namespace bake::kit

/*
 * Turns JSON scene and template files into dormant objects, and activates them in the case of a
 * scene. LoadObjects works in passes over the parsed document: it makes the objects, links the
 * parents, applies values and adds components, and fills component fields last. A FileContext
 * travels through the passes, holding the id table and the place in the file that messages name. A
 * fault leaves the passes as a ContentError, which LoadObjects catches to destroy what was made.
 * The passes keep pointers into the document, so it must outlive them.
 */
#include "engine/content/ContentFile.h"

#include "engine/content/Assets.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

namespace engine {
namespace {

// CheckKeys refuses any key outside these sets, so a key newly read by the loader has to be added
// here as well.
const std::set<std::string> OBJECT_KEYS = {"id", "name", "parent", "template", "active", "layer", "tag",
                                           "position", "rotation", "scale", "components", "overrides"};
const std::set<std::string> COMPONENT_KEYS = {"type", "enabled", "fields"};

// The file being read: ids to objects, and where in the file we are for messages.
class FileContext final : public ReadContext {
public:
    // Starting with the bare file label lets a fault found before the first call of At still name
    // the file.
    explicit FileContext(std::string fileLabel) : file(std::move(fileLabel)) { location = file; }

    // Splits at the first slash: "knife/Blade/Tip" finds the object with id "knife" and then asks
    // its transform for "Blade/Tip". Without a slash the whole string is the id. Null means that
    // either part was not found, and the caller has to report it.
    GameObject* FindObject(std::string_view id) override {
        const auto slash = id.find('/');
        auto it = ids.find(std::string(id.substr(0, slash)));
        if (it == ids.end()) return nullptr;
        if (slash == std::string_view::npos) return it->second;
        Transform* inner = it->second->transform()->Find(id.substr(slash + 1));
        return inner ? inner->gameObject() : nullptr;
    }

    std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path, std::string& error) override {
        return Assets::Load(type, path, error);
    }

    GameObject* LoadTemplate(const std::string& path, std::string& error) override {
        return Assets::LoadTemplate(path, error);
    }

    // Clearing the field path matters: otherwise a fault in this object would be blamed on the
    // field that was read last in the previous one.
    void At(const std::string& objectLabel, const std::string& component = {}) {
        location = fmt::format("{}: object \"{}\"", file, objectLabel);
        if (!component.empty()) location += ", component " + component;
        fieldPath.clear();
    }

    // Reads one value with a codec, naming the key as the field.
    template <class T>
    void Read(const Json& entry, const char* key, T& value) {
        fieldPath.clear();
        FieldScope scope(*this, key);
        // The entry is const, so indexing it with a missing key is undefined; callers test
        // contains first.
        FieldCodec<T>::Read(entry[key], value, *this);
    }

    std::string file;
    std::unordered_map<std::string, GameObject*> ids;
};

// Field values put aside until all objects and components exist. The pointer leads into the
// document and is valid only while that lives.
struct PendingFields {
    Component* component;
    const Json* fields;
    std::string objectLabel;
};

// One object of the file in file order, which also becomes the order of the roots. The label is
// the id, or "#3" for the fourth entry when it has none.
struct ObjectEntry {
    const Json* json;
    std::string label;
    GameObject* object;
};

void CheckKeys(const Json& entry, const std::set<std::string>& allowed, FileContext& ctx, const char* what) {
    for (const auto& [key, value] : entry.items())
        if (!allowed.count(key)) ctx.Fail(fmt::format("unknown key \"{}\" in {}", key, what));
}

// A missing key and an empty string give the same result, so an object with "id": "" counts as
// having no id.
std::string OptionalString(const Json& entry, const char* key, FileContext& ctx) {
    if (!entry.contains(key)) return {};
    std::string s;
    ctx.Read(entry, key, s);
    return s;
}

GameObject* MakeObject(World& world, const Json& entry, const std::string& id, int sceneHandle,
                       FileContext& ctx) {
    // The name falls back to the id and then to "GameObject".
    const std::string name = entry.contains("name") ? OptionalString(entry, "name", ctx)
                                                    : (id.empty() ? std::string("GameObject") : id);
    if (!entry.contains("template")) return world.CreateDormant(name, sceneHandle);
    const std::string path = OptionalString(entry, "template", ctx);
    std::string error;
    GameObject* original = Assets::LoadTemplate(path, error);
    if (!original) {
        // The scope that named the key ended with the read, so the path is set by hand to make the
        // message point at "template".
        ctx.fieldPath = {"template"};
        ctx.Fail(error);
    }
    detail::InstantiateOptions options;
    // The copy must stay dormant like an object from CreateDormant, because its parent, values and
    // fields are still to come.
    options.activate = false;
    options.sceneHandle = sceneHandle;
    GameObject* copy = detail::InstantiateWith(original, options);
    // This replaces the name the copy took from its template, even when the entry gives no name of
    // its own.
    copy->name = name;
    return copy;
}

// Writes only the values whose keys are present, so a template copy keeps its template's values
// for the rest. It runs after SetParents, when the parent that the local position, rotation and
// scale refer to is in place.
void ApplyObjectValues(const Json& entry, GameObject* go, FileContext& ctx) {
    Transform* t = go->transform();
    if (entry.contains("position")) {
        Vector3 p;
        ctx.Read(entry, "position", p);
        t->SetLocalPosition(p);
    }
    if (entry.contains("rotation")) {
        Quaternion q;
        ctx.Read(entry, "rotation", q);
        t->SetLocalRotation(q);
    }
    if (entry.contains("scale")) {
        Vector3 s;
        ctx.Read(entry, "scale", s);
        t->SetLocalScale(s);
    }
    if (entry.contains("active")) {
        bool active = true;
        ctx.Read(entry, "active", active);
        go->SetActive(active);
    }
    if (entry.contains("tag")) go->tag = OptionalString(entry, "tag", ctx);
    if (entry.contains("layer")) {
        const Json& layer = entry["layer"];
        ctx.fieldPath = {"layer"};
        if (layer.is_string()) {
            // Names resolve against whatever LayerMask holds now, so layers.json has to be loaded
            // before any file that uses them.
            const int index = LayerMask::NameToLayer(layer.get<std::string>());
            if (index < 0) ctx.Fail(fmt::format("unknown layer {}", DescribeJson(layer)));
            go->SetLayer(index);
        } else {
            int index = 0;
            FieldCodec<int>::Read(layer, index, ctx);
            if (index < 0 || index >= LayerMask::LAYER_COUNT) ctx.Fail(fmt::format("layer {} is not 0 to 31", index));
            go->SetLayer(index);
        }
        ctx.fieldPath.clear();
    }
}

void AddComponents(const Json& entry, GameObject* go, const std::string& label, FileContext& ctx,
                   std::vector<PendingFields>& pending) {
    if (!entry.contains("components")) return;
    const Json& list = entry["components"];
    if (!list.is_array()) {
        ctx.fieldPath = {"components"};
        ctx.Fail("expected a list of components, got " + DescribeJson(list));
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        // Until the type is known to be a string, messages name the component by its index; after
        // that they use the type name.
        ctx.At(label, fmt::format("#{}", i));
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            ctx.Fail("a component needs a \"type\"");
        const std::string typeName = c["type"].get<std::string>();
        ctx.At(label, typeName);
        CheckKeys(c, COMPONENT_KEYS, ctx, "a component");
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) ctx.Fail(fmt::format("unknown component type \"{}\"", typeName));
        // Each object already has its Transform, so a second one in the list is refused with a
        // hint at the right keys.
        if (type == &Transform::StaticType()) ctx.Fail("the Transform is given by position, rotation and scale");
        // A type without a create function cannot be instantiated, so this has to be tested before
        // AddComponent.
        if (!type->create) ctx.Fail(fmt::format("component type \"{}\" is abstract", typeName));
        Component* component = go->AddComponent(*type);
        if (c.contains("enabled")) {
            bool enabled = true;
            ctx.Read(c, "enabled", enabled);
            component->SetEnabled(enabled);
        }
        // Fields wait for the last pass since they may refer to objects or components that come
        // later in the file.
        if (c.contains("fields")) pending.push_back({component, &c["fields"], label});
    }
}

void CollectOverrides(const Json& entry, GameObject* go, const std::string& label, FileContext& ctx,
                      std::vector<PendingFields>& pending) {
    if (!entry.contains("overrides")) return;
    ctx.At(label);
    ctx.fieldPath = {"overrides"};
    if (!entry.contains("template")) ctx.Fail("only a template copy has overrides");
    const Json& overrides = entry["overrides"];
    if (!overrides.is_object()) ctx.Fail("expected an object of component types, got " + DescribeJson(overrides));
    // The fields reference leads into the document itself, so its address stays good after the
    // loop ends.
    for (const auto& [typeName, fields] : overrides.items()) {
        ctx.At(label, typeName);
        Component* target = nullptr;
        // The search runs to the end, so with two components of the same type the last one takes
        // the override.
        for (const auto& c : go->components())
            if (c->type().name == typeName) target = c.get();
        if (!target) ctx.Fail("the template's root has no component of this type to override");
        pending.push_back({target, &fields, label});
    }
}

// Needs the full id table, hence a pass of its own after all objects are made. The parent may also
// be a path into a template copy, as FindObject resolves it.
void SetParents(std::vector<ObjectEntry>& entries, FileContext& ctx) {
    for (ObjectEntry& e : entries) {
        if (!e.json->contains("parent")) continue;
        ctx.At(e.label);
        const std::string parentId = OptionalString(*e.json, "parent", ctx);
        GameObject* parent = ctx.FindObject(parentId);
        ctx.fieldPath = {"parent"};
        if (!parent) ctx.Fail(fmt::format("dangling reference: no object with id \"{}\" in this file", parentId));
        // Checked before each link. If "a" names "b" as its parent and "b" names "a", then "a"
        // goes under "b" first, and the entry for "b" fails because "a" is by then inside it.
        if (parent->transform()->IsChildOf(*e.object->transform()))
            ctx.Fail(fmt::format("\"{}\" is inside this object; parents cannot form a loop", parentId));
        e.object->transform()->SetParent(parent->transform(), false);
    }
}

} // namespace

bool ContentFile::ReadJson(const std::string& path, Json& document, std::string& error) {
    const std::filesystem::path file = Assets::Resolve(path);
    std::error_code ec;
    // A named pipe or a device would block the read or never end.
    if (!file.empty() && std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
        error = fmt::format("{}: not a regular file", path);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    // An empty path means that Resolve refused the name; it gets the same message as a file that
    // does not open.
    if (file.empty() || !in) {
        error = fmt::format("{}: cannot open the file", path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        // The last two arguments turn exceptions on and let the parser skip comments, so content
        // files may contain them.
        document = Json::parse(text.str(), nullptr, true, true);
    } catch (const Json::exception& e) {
        // Not only syntax: a number beyond double range (1e400) is an out_of_range error.
        error = fmt::format("{}: not valid JSON: {}", path, e.what());
        return false;
    }
    return true;
}

bool ContentFile::LoadObjects(World& world, const std::string& path, int sceneHandle,
                              std::vector<GameObject*>& roots, std::string& error) {
    // Held in this frame so that the pointers taken during the passes stay valid for the whole
    // call.
    Json document;
    if (!ReadJson(path, document, error)) return false;
    return LoadObjects(world, document, path, sceneHandle, roots, error);
}

bool ContentFile::LoadObjects(World& world, const Json& document, const std::string& label, int sceneHandle,
                              std::vector<GameObject*>& roots, std::string& error) {
    FileContext ctx(label);
    // Declared outside the try block because the handler needs it to destroy the objects made so
    // far.
    std::vector<ObjectEntry> entries;
    try {
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
            ctx.Fail("expected {\"objects\": [...]}");
        for (const auto& [key, value] : document.items())
            if (key != "objects") ctx.Fail(fmt::format("unknown key \"{}\" at the top of the file", key));

        // Objects first, so that parents and references may point forward in the file.
        const Json& objects = document["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const Json& entry = objects[i];
            std::string id;
            ctx.At(fmt::format("#{}", i));
            if (!entry.is_object()) ctx.Fail("expected an object, got " + DescribeJson(entry));
            id = OptionalString(entry, "id", ctx);
            const std::string objectLabel = id.empty() ? fmt::format("#{}", i) : id;
            ctx.At(objectLabel);
            CheckKeys(entry, OBJECT_KEYS, ctx, "an object");
            // FindObject splits references at the slash, so an id containing one could not be
            // looked up.
            if (id.find('/') != std::string::npos) ctx.Fail("an id cannot contain '/'");
            GameObject* go = MakeObject(world, entry, id, sceneHandle, ctx);
            // The object is recorded before the duplicate test. In the other order a repeated id
            // would throw with the new object missing from the list, and the handler would not
            // destroy it.
            entries.push_back({&entry, objectLabel, go});
            if (!id.empty() && !ctx.ids.emplace(id, go).second) ctx.Fail("this id is used twice in the file");
        }
        SetParents(entries, ctx);

        std::vector<PendingFields> pending;
        for (ObjectEntry& e : entries) {
            ctx.At(e.label);
            ApplyObjectValues(*e.json, e.object, ctx);
            // Overrides are matched before the entry's own components are added, so they reach
            // only what the template brought along.
            CollectOverrides(*e.json, e.object, e.label, ctx, pending);
            AddComponents(*e.json, e.object, e.label, ctx, pending);
        }
        // Fields last: every object and component a reference may name exists by now.
        for (const PendingFields& p : pending) {
            ctx.At(p.objectLabel, p.component->type().name);
            ReadFields(p.component->type(), *p.fields, static_cast<void*>(p.component), ctx);
        }
    } catch (const ContentError& e) {
        error = e.what();
        for (ObjectEntry& entry : entries) world.DestroyImmediate(entry.object);
        return false;
    }
    // Reached only on success; after a failure the caller's list is as it was.
    roots.clear();
    for (const ObjectEntry& e : entries)
        if (!e.object->transform()->parent()) roots.push_back(e.object);
    return true;
}

bool ContentFile::LoadScene(World& world, const SceneEntry& scene, std::string& error) {
    std::vector<GameObject*> roots;
    // A document that was parsed ahead of time saves reading the file here. The shared pointer
    // keeps it alive while the objects are built from it.
    const std::shared_ptr<const Json> prepared = Assets::TakePreparedDocument(scene.path);
    const bool loaded = prepared ? LoadObjects(world, *prepared, scene.path, world.activeScene().handle, roots, error)
                                 : LoadObjects(world, scene.path, world.activeScene().handle, roots, error);
    if (!loaded) return false;
    // Activation starts only after the whole file has loaded, so a faulty scene activates none of
    // its objects. The alive test skips a root destroyed in the meantime, for instance while an
    // earlier one was activated.
    for (GameObject* root : roots)
        if (root->alive()) world.Activate(root);
    // The old scene's objects went before this load: once their memory is gone, what they
    // alone used can go too, while what the new scene shares with them was kept for it.
    world.CollectGarbage();
    Assets::ReleaseUnused();
    return true;
}

GameObject* ContentFile::LoadTemplateFile(World& world, const std::string& path, std::string& error) {
    std::vector<GameObject*> roots;
    if (!LoadObjects(world, path, World::ASSET_SCENE, roots, error)) return nullptr;
    // This also refuses an empty object list. The load itself succeeded in this case, so the
    // objects have to be destroyed here.
    if (roots.size() != 1) {
        error = fmt::format("{}: a template has one root object; this file has {}", path, roots.size());
        for (GameObject* r : roots) world.DestroyImmediate(r);
        return nullptr;
    }
    return roots[0];
}

} // namespace engine

/*
 * Runs an authoring step on components of a scene file and puts the changes into the file's own
 * JSON. FileAuthoring loads the file into a world of its own, pairs entries with objects, takes
 * snapshots, runs the step and writes what differs from the snapshots. The order in Run matters:
 * pairing relies on the child and component order as loaded, and new objects need ids before
 * references to them are written. AuthorFile wraps this in a switch of the content folder and
 * turns exceptions into an error text, and AuthoringRecipe makes a recipe of it.
 */
#include "tools/SceneAuthoring.h"

#include "tools/JsonLayout.h"

#include "engine/content/Assets.h"
#include "engine/content/BuildSettings.h"
#include "engine/content/ContentFile.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace bake {
namespace {

namespace fs = std::filesystem;
using engine::Component;
using engine::GameObject;
using engine::Json;
using engine::Ref;
using OrderedJson = nlohmann::ordered_json;

// A step's failure: caught once, at the top, and reported with the file's name.
struct AuthoringError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Field values come in the engine's JSON type; a trip through text turns them into the ordered
// type the file is edited in.
OrderedJson Ordered(const Json& j) { return OrderedJson::parse(j.dump()); }

// The Transform is kept out of the component lists because its pose is compared and written
// separately.
bool IsTransform(const Component& c) { return &c.type() == &engine::Transform::StaticType(); }

// The components a step left: a destroyed one stays listed, not alive, until the world
// collects it.
std::vector<Component*> LiveComponents(const GameObject& o) {
    std::vector<Component*> out;
    for (const auto& c : o.components())
        if (c->alive() && !IsTransform(*c)) out.push_back(c.get());
    return out;
}

// What an object was before the step: its own values and each component's written fields.
struct Snapshot {
    // A Ref and not a plain pointer, because it tests empty once the object is destroyed, which is
    // how WriteBack notices.
    Ref<GameObject> object;
    std::string name;
    int layer = 0;
    bool active = true;
    engine::Vector3 position{0.0f}, scale{1.0f};
    engine::Quaternion rotation{1, 0, 0, 0};
    std::vector<std::pair<Ref<Component>, Json>> components; // every component but the Transform
};

// One object entry of the file.
struct Entry {
    // Points into the file's "objects" array, so it holds only until that array grows.
    OrderedJson* json = nullptr;
    GameObject* object = nullptr;
    std::string id;
    // Index k here matches index k of the entry's JSON list; FieldsOf and DropDestroyed rely on
    // that.
    std::vector<Ref<Component>> listed; // its "components", in file order
};

// Made for a single Run. It keeps the step by reference, so the step must outlive it. It serves as
// its own write context, so fields that refer to objects come out with the file's ids.
class FileAuthoring final : public engine::WriteContext {
public:
    FileAuthoring(const AuthoringStep& step, const fs::path& contentFolder) : step_(step), folder_(contentFolder) {}

    std::string Run() {
        Load();
        MapEntries();
        // Comes after the mapping, since writing a reference field needs the ids, and before the
        // step, since these are the values to compare with.
        for (GameObject* o : Hierarchy()) snapshots_.push_back(Take(o));
        RunStep();
        NameNewObjects();
        WriteBack();
        return LayoutJson(edited_);
    }

    // -- WriteContext: references by the file's ids, assets by their content paths ----------
    std::string IdOf(const GameObject* object) override {
        // Climbs to the nearest ancestor with an id, gathering names on the way, and joins them in
        // reverse: "Blade" under "Handle" under the entry "knife" gives "knife/Handle/Blade". With
        // no such ancestor the result is empty.
        std::vector<std::string> path;
        for (const GameObject* o = object; o; o = o->parentObject()) {
            if (const auto it = ids_.find(o); it != ids_.end()) {
                std::string id = it->second;
                for (auto name = path.rbegin(); name != path.rend(); ++name) id += "/" + *name;
                return id;
            }
            path.push_back(o->name);
        }
        return {};
    }
    std::string AssetPath(std::type_index type, const void* asset) override { return engine::Assets::PathOf(type, asset); }
    std::string TemplatePath(const GameObject* root) override { return engine::Assets::TemplatePathOf(root); }

private:
    // -- Loading and matching the file's entries to the objects made ------------------------
    void Load() {
        std::ifstream in(folder_ / step_.file, std::ios::binary);
        if (!in) throw AuthoringError("cannot open the file");
        std::stringstream text;
        text << in.rdbuf();
        try {
            // The ordered copy keeps the file's member order for writing back; the second is the
            // form the loader takes. Comments in the file are accepted but belong to neither
            // value, so the output has none.
            edited_ = OrderedJson::parse(text.str(), nullptr, true, true);
            document_ = Json::parse(text.str(), nullptr, true, true);
        } catch (const nlohmann::json::parse_error& e) {
            throw AuthoringError(fmt::format("not valid JSON: {}", e.what()));
        }
        std::string error;
        if (!engine::ContentFile::LoadObjects(world_, document_, step_.file, world_.activeScene().handle, roots_, error))
            throw AuthoringError(error);
    }

    // Roots come back in file order; a child entry is appended to its parent's children when
    // the file is loaded, so the last children of a parent are its entries, in file order
    // (a template copy's own children come before them).
    void MapEntries() {
        OrderedJson& objects = edited_["objects"];
        std::map<std::string, std::vector<std::size_t>> childrenOf;
        std::size_t nextRoot = 0;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            Entry e;
            e.json = &objects[i];
            e.id = objects[i].value("id", "");
            if (objects[i].contains("parent"))
                childrenOf[objects[i]["parent"].get<std::string>()].push_back(i);
            else
                Assign(e, roots_.at(nextRoot++));
            entries_.push_back(e);
        }
        // A parent may be listed after its children or be a child entry itself, so passes repeat
        // until one resolves nothing. What is left then names a parent that cannot be found.
        for (bool progress = true; progress && !childrenOf.empty();) {
            progress = false;
            for (auto it = childrenOf.begin(); it != childrenOf.end();) {
                GameObject* parent = Find(it->first);
                if (!parent) {
                    ++it;
                    continue;
                }
                // With five children of which two are entries, first is 3 and the entries take
                // children 3 and 4.
                const int first = parent->childCount() - int(it->second.size());
                for (std::size_t k = 0; k < it->second.size(); ++k) Assign(entries_[it->second[k]], parent->GetChild(first + int(k)));
                it = childrenOf.erase(it);
                progress = true;
            }
        }
        if (!childrenOf.empty()) throw AuthoringError("could not match the file's objects to the loaded ones");
        for (Entry& e : entries_) ListComponents(e);
    }

    void Assign(Entry& e, GameObject* object) {
        e.object = object;
        // An entry without an id stays out of the map, so IdOf describes its object by name from
        // an ancestor that has one.
        if (!e.id.empty()) ids_[object] = e.id;
    }

    // Takes "id" or "id/Child/Grandchild": the part before the first slash is an id, the rest is
    // looked up below that object. The result is null while the entry is not paired yet, which
    // makes MapEntries try again in its next pass.
    GameObject* Find(const std::string& path) {
        const auto slash = path.find('/');
        for (const auto& [object, id] : ids_)
            if (id == path.substr(0, slash)) {
                if (slash == std::string::npos) return const_cast<GameObject*>(object);
                engine::Transform* t = object->transform()->Find(path.substr(slash + 1));
                return t ? t->gameObject() : nullptr;
            }
        return nullptr;
    }

    // The file's components are the object's last ones (a template copy's come first).
    static void ListComponents(Entry& e) {
        // An object with six components whose entry lists two gives indexes 4 and 5. This has to
        // be read before the step runs, because the step may add components.
        const std::size_t count = e.json->contains("components") ? (*e.json)["components"].size() : 0;
        const auto& all = e.object->components();
        for (std::size_t k = all.size() - count; k < all.size(); ++k) e.listed.emplace_back(all[k].get());
    }

    // Every object of the file's hierarchies, parents before children.
    std::vector<GameObject*> Hierarchy() const {
        // The file's roots, then live roots the step made (new dormant roots cannot be found).
        std::vector<GameObject*> starts = roots_;
        // The file's roots are already in the list; adding them again would visit their objects
        // twice.
        for (GameObject* r : world_.RootObjects())
            if (std::find(roots_.begin(), roots_.end(), r) == roots_.end()) starts.push_back(r);
        std::vector<GameObject*> out;
        // Roots and children are pushed in reverse so that the stack hands them out in their own
        // order. A dead object is dropped together with everything below it.
        std::vector<GameObject*> pending(starts.rbegin(), starts.rend());
        while (!pending.empty()) {
            GameObject* o = pending.back();
            pending.pop_back();
            if (!o->alive()) continue;
            out.push_back(o);
            for (int i = o->childCount() - 1; i >= 0; --i) pending.push_back(o->GetChild(i));
        }
        return out;
    }

    // The snapshot and the later comparison both go through here, so a field that did not change
    // gives equal JSON.
    Json Fields(const Component& c) {
        Json fields;
        engine::WriteFields(c.type(), static_cast<const void*>(&c), fields, *this);
        if (!c.enabled()) fields["enabled"] = false; // not a field: kept with them for the comparison
        return fields;
    }

    Snapshot Take(GameObject* o) {
        Snapshot s;
        s.object = o;
        s.name = o->name;
        s.layer = o->layer();
        s.active = o->activeSelf();
        s.position = o->transform()->localPosition();
        s.rotation = o->transform()->localRotation();
        s.scale = o->transform()->localScale();
        for (Component* c : LiveComponents(*o)) s.components.emplace_back(c, Fields(*c));
        return s;
    }

    // -- The step ----------------------------------------------------------------------------
    void RunStep() {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(step_.componentType);
        if (!type) throw AuthoringError(fmt::format("no component type \"{}\" is registered", step_.componentType));
        int runs = 0;
        // Runs on the components the entries list, not on those a template copy brought. Each Ref
        // is tested because an earlier run may have destroyed its component.
        for (Entry& e : entries_)
            for (Ref<Component>& c : e.listed)
                if (c && c->type().IsA(*type)) {
                    step_.run(*c);
                    ++runs;
                }
        // Without this, a step that matched nothing would write the file back and count as a
        // success.
        if (runs == 0) throw AuthoringError(fmt::format("declares no {} component", step_.componentType));
    }

    // Gives an id to each object that has no snapshot. Hierarchy lists parents first, so a
    // parent's id exists when its child's is built, and the new entries follow the same order.
    // "Grid Cell" under "table" becomes "table_GridCell", or "table_GridCell2" if that is taken.
    void NameNewObjects() {
        std::set<const GameObject*> old;
        for (const Snapshot& s : snapshots_)
            if (s.object) old.insert(s.object.get());
        std::set<std::string> used;
        for (const Entry& e : entries_) used.insert(e.id);
        for (GameObject* o : Hierarchy()) {
            if (old.count(o)) continue;
            std::string base = o->parentObject() ? IdOf(o->parentObject()) + "_" : "";
            for (char c : o->name)
                if (c != ' ' && c != '/') base += c;
            std::string id = base;
            for (int n = 2; used.count(id); ++n) id = fmt::format("{}{}", base, n);
            used.insert(id);
            ids_[o] = id;
            created_.push_back(o);
        }
    }

    // -- Writing back --------------------------------------------------------------------------
    void WriteBack() {
        std::map<const GameObject*, Entry*> entryOf;
        for (Entry& e : entries_) entryOf[e.object] = &e;
        // An object without an entry of its own came with a template copy: it may stay as it was,
        // but a change to it has no place in the file.
        for (const Snapshot& s : snapshots_) {
            const GameObject* o = s.object.get();
            if (!o) throw AuthoringError(fmt::format("the step destroyed the object \"{}\", which the file cannot express", s.name));
            const auto it = entryOf.find(o);
            if (it != entryOf.end())
                WriteEntry(*it->second, s);
            else if (Changed(s))
                throw AuthoringError(
                    fmt::format("the step changed \"{}\" inside a template copy, which the file cannot express", IdOf(o)));
        }
        // Appending can move the array's elements and leave Entry::json dangling, so this must
        // stay after the last WriteEntry.
        for (GameObject* o : created_) edited_["objects"].push_back(NewEntry(*o));
    }

    bool Changed(const Snapshot& s) {
        GameObject* o = s.object.get();
        if (!o) return true;
        if (s.name != o->name || s.layer != o->layer() || s.active != o->activeSelf() || PoseChanged(s, *o)) return true;
        // The loop returns at the first component that is gone or altered, so alive ends as the
        // snapshot's count. Two before and three live now means that one was added.
        std::size_t alive = 0;
        for (const auto& [component, fields] : s.components) {
            if (!component || Fields(*component) != fields) return true;
            ++alive;
        }
        return alive != LiveComponents(*o).size();
    }

    // Exact comparison is enough, as an untouched pose reads back the same values, and a tolerance
    // would lose small edits.
    static bool PoseChanged(const Snapshot& s, const GameObject& o) {
        const engine::Transform* t = o.transform();
        return s.position != t->localPosition() || s.rotation != t->localRotation() || s.scale != t->localScale();
    }

    // Writes differences only, so an entry does not gain members that merely repeat what was
    // loaded.
    void WriteEntry(Entry& e, const Snapshot& s) {
        GameObject* o = e.object;
        OrderedJson& j = *e.json;
        if (s.name != o->name) j["name"] = o->name;
        if (s.layer != o->layer()) j["layer"] = LayerValue(o->layer());
        if (s.active != o->activeSelf()) j["active"] = o->activeSelf();
        if (PoseChanged(s, *o)) WritePose(*o, j);

        // Collects the components known from the snapshot; live ones outside this set are new and
        // are appended whole.
        std::set<const Component*> seen;
        for (const auto& [component, before] : s.components) {
            if (!component) continue;
            seen.insert(component.get());
            const Json after = Fields(*component);
            if (after == before) continue;
            OrderedJson* target = FieldsOf(e, *component);
            // Reading a missing key from a const JSON object is undefined, so contains is asked
            // before the value is compared.
            for (const auto& [key, value] : after.items())
                if (!before.contains(key) || before[key] != value) (*target)[key] = Ordered(value);
        }
        // Must follow the field writes: erasing shifts the JSON list, while FieldsOf finds a
        // component by its original index.
        DropDestroyed(e);
        for (Component* c : LiveComponents(*o))
            if (!seen.count(c)) j["components"].push_back(NewComponent(*c));
    }

    // Where a changed component's fields go: its own entry in "components", or the template
    // copy's "overrides" for a component the template brought.
    OrderedJson* FieldsOf(Entry& e, const Component& c) {
        // The returned pointer leads into the entry's JSON and can go stale when the entry gains
        // members, so it has to be used before the next call.
        OrderedJson& j = *e.json;
        for (std::size_t k = 0; k < e.listed.size(); ++k)
            if (e.listed[k].get() == &c) {
                OrderedJson& component = j["components"][k];
                if (!component.contains("fields")) component["fields"] = OrderedJson::object();
                return &component["fields"];
            }
        OrderedJson& overrides = j["overrides"][c.type().name];
        if (overrides.is_null()) overrides = OrderedJson::object();
        return &overrides;
    }

    static void DropDestroyed(Entry& e) {
        // Goes backwards so that an erase does not shift the indexes still to come: with 1 and 3
        // destroyed, 3 is erased first and 1 is still in its place.
        for (std::size_t k = e.listed.size(); k-- > 0;)
            if (!e.listed[k]) (*e.json)["components"].erase(k);
    }

    // A named layer is written by name, which relies on AuthorFile having loaded the layer names;
    // one without a name is written as its number.
    static OrderedJson LayerValue(int layer) {
        const std::string& name = engine::LayerMask::LayerToName(layer);
        return name.empty() ? OrderedJson(layer) : OrderedJson(name);
    }

    // Writes all three parts even if one changed, with w last in the rotation. The floats widen to
    // double without loss, so LayoutJson can find their short text again.
    static void WritePose(const GameObject& o, OrderedJson& j) {
        const engine::Transform* t = o.transform();
        const engine::Vector3 p = t->localPosition(), s = t->localScale();
        const engine::Quaternion q = t->localRotation();
        j["position"] = {p.x, p.y, p.z};
        j["rotation"] = {q.x, q.y, q.z, q.w};
        j["scale"] = {s.x, s.y, s.z};
    }

    // A component the file did not have: its fields that differ from a new component's.
    OrderedJson NewComponent(const Component& c) {
        OrderedJson out{{"type", c.type().name}};
        const Json after = Fields(c);
        Json fresh;
        // A blank component supplies the default values. A type without a create function leaves
        // fresh null, which contains no key, so each field is written.
        if (c.type().create) {
            const std::unique_ptr<Component> blank = c.type().create();
            fresh = Fields(*blank);
        }
        OrderedJson fields = OrderedJson::object();
        // "enabled" was added by Fields and is no real field, so it is left out here and goes
        // beside "type" below.
        for (const auto& [key, value] : after.items())
            if (key != "enabled" && (!fresh.contains(key) || fresh[key] != value)) fields[key] = Ordered(value);
        if (!c.enabled()) out["enabled"] = false;
        if (!fields.empty()) out["fields"] = std::move(fields);
        return out;
    }

    // Leaves out what equals the defaults: layer 0, active, and a pose with no offset, turn or
    // scaling. The parent can be a path into a template copy, as IdOf builds it.
    OrderedJson NewEntry(GameObject& o) {
        OrderedJson j{{"id", ids_.at(&o)}, {"name", o.name}};
        if (o.parentObject()) j["parent"] = IdOf(o.parentObject());
        if (o.layer() != 0) j["layer"] = LayerValue(o.layer());
        if (!o.activeSelf()) j["active"] = false;
        const engine::Transform* t = o.transform();
        if (t->localPosition() != engine::Vector3(0.0f) || t->localRotation() != engine::Quaternion(1, 0, 0, 0) ||
            t->localScale() != engine::Vector3(1.0f))
            WritePose(o, j);
        OrderedJson components = OrderedJson::array();
        for (Component* c : LiveComponents(o)) components.push_back(NewComponent(*c));
        if (!components.empty()) j["components"] = std::move(components);
        return j;
    }

    const AuthoringStep& step_;
    fs::path folder_;
    engine::World world_;
    Json document_;
    // The file as it will be written; the entries point into it, so it must not be replaced after
    // MapEntries.
    OrderedJson edited_;
    std::vector<GameObject*> roots_;
    std::vector<Entry> entries_;
    // Filled from the entries by Assign and later from the new objects; both IdOf and Find read
    // it.
    std::map<const GameObject*, std::string> ids_;
    std::vector<Snapshot> snapshots_;
    std::vector<GameObject*> created_;
};

// Content paths resolve against the application's content folder: point it at the folder
// being authored for the duration of the step, with caches emptied on both sides.
class ContentFolderScope {
public:
    // The old path is copied in the initializer, before the body replaces it.
    explicit ContentFolderScope(const fs::path& folder) : previous_(engine::Application::contentPath()) {
        engine::Application::SetContentPath(folder);
        engine::Assets::Reset();
    }
    ~ContentFolderScope() {
        engine::Assets::Reset();
        engine::Application::SetContentPath(previous_);
    }
    // A copy would restore the folder and empty the caches a second time.
    ContentFolderScope(const ContentFolderScope&) = delete;
    ContentFolderScope& operator=(const ContentFolderScope&) = delete;

private:
    fs::path previous_;
};

} // namespace

// On failure text is left as it was and error starts with the step's file name. Catching
// std::exception covers the JSON library's type errors and the range error of roots_.at as well as
// AuthoringError.
bool AuthorFile(const AuthoringStep& step, const fs::path& contentFolder, std::string& text, std::string& error) {
    const ContentFolderScope scope(contentFolder);
    try {
        // The layers are loaded first because LayerValue needs their names; a folder without
        // layers.json is accepted.
        if (fs::exists(contentFolder / "layers.json") && !engine::BuildSettings::LoadLayers(error))
            throw AuthoringError(error);
        // The temporary and its world are destroyed at the end of this statement, before the scope
        // empties the asset caches.
        text = FileAuthoring(step, contentFolder).Run();
        error.clear();
        return true;
    } catch (const std::exception& e) {
        error = fmt::format("{}: {}", step.file, e.what());
        return false;
    }
}

Recipe AuthoringRecipe(std::string name, AuthoringStep step) {
    // Reads from the source content and writes to the output folder. If both are the same folder
    // the file is rewritten in place; in Check the text goes to the temporary folder and is
    // compared with the authored file. The lambda owns the step, so the recipe can outlive this
    // call.
    return {std::move(name), [step = std::move(step)](BakeSink& sink) {
                std::string text, error;
                if (AuthorFile(step, sink.sourceContent(), text, error))
                    sink.WriteText(step.file, text);
                else
                    sink.Fail(error);
            }};
}

} // namespace bake

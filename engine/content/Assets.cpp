/*
 * Serves assets and templates by content-relative path out of one process-wide state, so a
 * repeated request returns the object already held. A request tries the cache, then what the
 * loader thread prepared, then the registered loader; built-in meshes take their own route, which
 * shares one read of a file. For preloading, the main thread copies a plan out of the state, and a
 * scene job works from that copy and queues further jobs under keys that Load() later rebuilds to
 * claim them. Loaders must be registered before PreloadScene() for the plan to include them, and
 * ReleaseUnused() belongs after a load, once the new objects hold their assets.
 */
#include "engine/content/Assets.h"

#include "engine/content/AssetPreloader.h"
#include "engine/content/ContentFile.h"
#include "engine/content/MeshIO.h"
#include "engine/content/SceneScan.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct CachedAsset {
    std::type_index type;
    std::shared_ptr<void> asset;
};

struct RegisteredLoader {
    Assets::Loader load;
    Assets::Threads threads = Assets::Threads::MainOnly;
};

// The meshes of one file, read once for all the meshes a scene names in it.
struct MeshFile {
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::string warnings;
};

// No lock guards this, so code running on the loader thread must not reach it through State();
// such jobs get copies of what they need in a PreloadPlan.
struct AssetState {
    std::unordered_map<std::type_index, RegisteredLoader> loaders;
    std::unordered_map<std::type_index, Assets::StandIn> standIns;
    bool builtInMeshLoader = false;
    // The key is the whole path with its fragment, so "meshes/knife.glb" and
    // "meshes/knife.glb#blade" are separate entries even when they lead to the same mesh.
    std::map<std::string, std::vector<CachedAsset>> assets; // path -> one per type
    // Files read during this scene load; forgotten with the load's ReleaseUnused().
    std::map<std::string, std::vector<std::shared_ptr<Mesh>>> meshFiles;
    std::map<std::string, Ref<GameObject>> templates;
    std::vector<std::string> loadingTemplates; // to refuse a template that contains itself
    std::vector<Assets::CheckedKind> checkedKinds;
    std::string preloadedScene;
    // Last: made on the first preload, stopped (its thread joined) before the rest goes.
    std::unique_ptr<AssetPreloader> preloader;
};

AssetState& State() {
    static AssetState state;
    return state;
}

// Runs on either thread, which is why warnings are returned in the result and not logged here. A
// file without meshes counts as a failure, so a non-null result has at least one mesh.
std::shared_ptr<MeshFile> ReadMeshFile(const std::filesystem::path& file, std::string& error) {
    auto read = std::make_shared<MeshFile>();
    read->meshes = LoadMeshes(file, error, &read->warnings);
    if (read->meshes.empty()) return nullptr;
    return read;
}

// Safe to call repeatedly: a Mesh loader that is already present, built-in or a module's own, is
// left in place.
void RegisterBuiltInLoaders(AssetState& s) {
    if (s.loaders.count(typeid(Mesh))) return;
    // While builtInMeshLoader is set, Load() reads meshes through LoadMeshOfFile(), and this entry
    // serves to pass its check that the type has a loader.
    s.loaders[typeid(Mesh)] = {[](const std::filesystem::path& file, const std::string& fragment,
                                  std::string& error) -> std::shared_ptr<void> {
                                   return LoadMesh(file, error, fragment);
                               },
                               Assets::Threads::Any};
    s.builtInMeshLoader = true;
}

// The three kinds of job share one key space in the preloader, and the part before the newline
// keeps them apart. The type is in the asset key because one path may be loaded as several types.
// A mesh file's key leaves out the fragment, so "knife.glb#blade" and "knife.glb#handle" lead to
// the same job.
std::string AssetKey(std::type_index type, const std::string& path) { return fmt::format("{}\n{}", type.name(), path); }
std::string MeshFileKey(const std::string& filePart) { return "mesh file\n" + filePart; }
std::string SceneKey(const std::string& path) { return "scene\n" + path; }

} // namespace

void Assets::RegisterLoader(std::type_index type, Loader loader, Threads threads) {
    AssetState& s = State();
    RegisterBuiltInLoaders(s);
    // Clearing the flag sends Mesh requests to the module's loader and stops preloading from
    // queuing whole mesh files.
    if (type == typeid(Mesh)) s.builtInMeshLoader = false;
    s.loaders[type] = {std::move(loader), threads};
}

void Assets::RegisterStandIn(std::type_index type, StandIn make) { State().standIns[type] = std::move(make); }

void Assets::RegisterCheckedKind(std::string folder, std::string suffix, std::type_index type) {
    auto& kinds = State().checkedKinds;
    // The first registration of a folder and suffix stands; a repeat is ignored, even with a
    // different type.
    for (const CheckedKind& k : kinds)
        if (k.folder == folder && k.suffix == suffix) return;
    kinds.push_back({std::move(folder), std::move(suffix), type});
}

std::vector<Assets::CheckedKind> Assets::CheckedKinds() { return State().checkedKinds; }

std::filesystem::path Assets::Resolve(const std::string& path) {
    const std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute()) return {};
    // Compares whole path components: "a/../b.png" is refused although it would end up inside the
    // folder, while a file named "a..b.png" is accepted.
    for (const auto& part : relative)
        if (part == "..") return {};
    return Application::contentPath() / relative;
}

namespace {

// The mesh `fragment` names in the file (its first mesh for ""), reading the file once for
// every mesh of it this scene load asks for, or taking it from the loader thread.
std::shared_ptr<void> LoadMeshOfFile(AssetState& s, const std::filesystem::path& file, const std::string& filePart,
                                     const std::string& fragment, std::string& why) {
    auto found = s.meshFiles.find(filePart);
    if (found == s.meshFiles.end()) {
        std::shared_ptr<MeshFile> read;
        // Take() waits if the loader thread is in the middle of this file, and reads it right here
        // if the job is still queued.
        if (s.preloader)
            if (auto prepared = s.preloader->Take(MeshFileKey(filePart)))
                read = std::static_pointer_cast<MeshFile>(prepared->asset);
        // Also reached when the prepared read failed: its error was dropped above, and reading
        // again fills `why` with the reason.
        if (!read) read = ReadMeshFile(file, why);
        if (!read) return nullptr;
        if (!read->warnings.empty()) Log::Warning("{0}", read->warnings);
        found = s.meshFiles.emplace(filePart, std::move(read->meshes)).first;
    }
    const std::vector<std::shared_ptr<Mesh>>& meshes = found->second;
    // front() is valid because ReadMeshFile() never returns an empty list.
    if (fragment.empty()) return meshes.front();
    for (const auto& mesh : meshes)
        if (mesh->name == fragment) return mesh;
    why = fmt::format("{}: has no mesh named '{}'", file.string(), fragment);
    return nullptr;
}

// The asset the loader thread prepared, or a stand-in for it while it is still being prepared;
// null when it was not asked for or failed.
std::shared_ptr<void> TakePrepared(AssetState& s, std::type_index type, const std::string& path,
                                   const std::filesystem::path& file) {
    // Claiming before looking at the state keeps the job alive through the ticket, even if a later
    // PreloadScene() clears the preloader.
    std::optional<AssetPreloader::Ticket> claimed = s.preloader->Claim(AssetKey(type, path));
    if (!claimed) return nullptr;
    const auto standIn = s.standIns.find(type);
    if (standIn != s.standIns.end() && !claimed->Ready()) {
        auto ticket = std::make_shared<AssetPreloader::Ticket>(std::move(*claimed));
        std::shared_ptr<void> made = standIn->second(file, [ticket, path] {
            AssetPreloader::Result result = ticket->Wait();
            if (!result.asset) Log::Error("asset \"{}\" failed to load: {}", path, result.error);
            return result.asset;
        });
        if (made) return made;
        return ticket->Wait().asset;
    }
    return claimed->Wait().asset;
}

} // namespace

std::shared_ptr<void> Assets::Load(std::type_index type, const std::string& path, std::string& error) {
    AssetState& s = State();
    RegisterBuiltInLoaders(s);
    if (auto it = s.assets.find(path); it != s.assets.end())
        for (const CachedAsset& c : it->second)
            if (c.type == type) return c.asset;

    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        error = fmt::format("no loader for assets like \"{}\"", path);
        return nullptr;
    }
    // For "meshes/knife.glb#blade" the '#' is at index 16, giving the file "meshes/knife.glb" and
    // the fragment "blade". Without a '#', find() returns npos and substr() takes the whole path.
    const auto hash = path.find('#');
    const std::string filePart = path.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? std::string() : path.substr(hash + 1);
    const std::filesystem::path file = Resolve(filePart);
    if (file.empty()) {
        error = fmt::format("asset path \"{}\" is not inside the content folder", path);
        return nullptr;
    }
    if (!std::filesystem::exists(file)) {
        error = fmt::format("missing asset \"{}\"", path);
        return nullptr;
    }
    std::string why;
    std::shared_ptr<void> asset;
    if (type == typeid(Mesh) && s.builtInMeshLoader) {
        asset = LoadMeshOfFile(s, file, filePart, fragment, why);
    } else {
        if (s.preloader) asset = TakePrepared(s, type, path, file);
        // A preparation that failed is loaded here again, for the fault's own message.
        if (!asset) asset = loader->second.load(file, fragment, why);
    }
    if (!asset) {
        error = fmt::format("asset \"{}\" failed to load: {}", path, why);
        return nullptr;
    }
    s.assets[path].push_back({type, asset});
    return asset;
}

std::string Assets::PathOf(std::type_index type, const void* asset) {
    for (const auto& [path, cached] : State().assets)
        for (const CachedAsset& c : cached)
            if (c.type == type && c.asset.get() == asset) return path;
    return {};
}

GameObject* Assets::LoadTemplate(const std::string& path, std::string& error) {
    AssetState& s = State();
    // A Ref whose object is gone tests false; the template is then loaded again and its entry
    // overwritten below.
    if (auto it = s.templates.find(path); it != s.templates.end() && it->second) return it->second.get();
    for (const std::string& loading : s.loadingTemplates) {
        if (loading == path) {
            error = fmt::format("template \"{}\" contains itself", path);
            return nullptr;
        }
    }
    const std::filesystem::path file = Resolve(path);
    if (file.empty()) {
        error = fmt::format("template path \"{}\" is not inside the content folder", path);
        return nullptr;
    }
    if (!std::filesystem::exists(file)) {
        error = fmt::format("missing template \"{}\"", path);
        return nullptr;
    }
    // The path is on the stack only while its file loads. If A contains B and B contains A, the
    // nested request for A finds it here and fails instead of recursing without end.
    s.loadingTemplates.push_back(path);
    GameObject* root = ContentFile::LoadTemplateFile(World::Current(), path, error);
    s.loadingTemplates.pop_back();
    if (!root) return nullptr;
    s.templates[path] = root;
    return root;
}

std::string Assets::TemplatePathOf(const GameObject* root) {
    for (const auto& [path, ref] : State().templates)
        if (ref.get() == root) return path;
    return {};
}

std::size_t Assets::ReleaseUnused() {
    AssetState& s = State();
    // These lists share ownership of the meshes; left in place, they would keep the use counts
    // above one and nothing read from those files could be released.
    s.meshFiles.clear();
    std::size_t released = 0;
    // Say "a.png" is held by the cache and by the unused material "b.mat". The first pass keeps
    // the texture (count 2) and drops the material, the second drops the texture (count 1), and
    // the third finds nothing and ends the loop with 2 released.
    for (bool again = true; again;) {
        again = false;
        for (auto it = s.assets.begin(); it != s.assets.end();) {
            std::vector<CachedAsset>& cached = it->second;
            const std::size_t before = cached.size();
            // Only the cache holds it: no object, material, template or caller does.
            std::erase_if(cached, [](const CachedAsset& c) { return c.asset.use_count() == 1; });
            released += before - cached.size();
            again = again || cached.size() != before;
            it = cached.empty() ? s.assets.erase(it) : std::next(it);
        }
    }
    return released;
}

namespace {

// What the loader thread needs to prepare a scene, copied on the main thread.
struct PreloadPlan {
    struct Kind {
        std::string folder, suffix;
        std::type_index type;
        Assets::Loader load;
    };
    std::filesystem::path contentRoot;
    std::vector<Kind> kinds; // loaders that may run on any thread, by the content check's kinds
    bool meshFiles = false;
    // A snapshot: an asset loaded after the plan was made may still be prepared. Load() then
    // answers from the cache, and the spare result stays unclaimed until the preloader is cleared.
    std::set<std::string> cached; // keys of what the cache holds already
};

PreloadPlan MakePlan(const AssetState& s) {
    PreloadPlan plan{Application::contentPath(), {}, s.builtInMeshLoader, {}};
    for (const Assets::CheckedKind& kind : s.checkedKinds) {
        const auto loader = s.loaders.find(kind.type);
        // The added slash makes the prefix test match a whole folder name: "textures/" does not
        // match "textures2/a.png".
        if (loader != s.loaders.end() && loader->second.threads == Assets::Threads::Any)
            plan.kinds.push_back({kind.folder + "/", kind.suffix, kind.type, loader->second.load});
    }
    for (const auto& [path, cached] : s.assets)
        for (const CachedAsset& c : cached) plan.cached.insert(AssetKey(c.type, path));
    return plan;
}

// On the loader thread: the scene's document, and a job for each asset it names that can be
// prepared and is not cached.
AssetPreloader::Result PrepareScene(AssetPreloader& preloader, const PreloadPlan& plan, const std::string& scenePath) {
    std::string error;
    std::shared_ptr<nlohmann::json> document = SceneScan::ReadJson(plan.contentRoot, scenePath, error);
    if (!document) return {nullptr, error};
    const std::vector<std::string> references = SceneScan::References(plan.contentRoot, *document);
    // Meshes first: the load needs them (colliders, the bot's fruit); textures can come later.
    for (const std::string& path : references) {
        const std::string filePart = path.substr(0, path.find('#'));
        const std::filesystem::path file = SceneScan::Resolve(plan.contentRoot, filePart);
        if (!plan.meshFiles || file.empty() || !filePart.ends_with(".glb")) continue;
        // Tested with the fragment, so a file is still queued when one of its meshes is cached and
        // another is not. Several references to one file make one job, since Queue() refuses a
        // known key.
        if (plan.cached.count(AssetKey(typeid(Mesh), path))) continue;
        preloader.Queue(MeshFileKey(filePart), [file] {
            std::string why;
            std::shared_ptr<MeshFile> read = ReadMeshFile(file, why);
            return AssetPreloader::Result{read, why};
        });
    }
    for (const std::string& path : references) {
        const std::string filePart = path.substr(0, path.find('#'));
        const std::filesystem::path file = SceneScan::Resolve(plan.contentRoot, filePart);
        if (file.empty() || (plan.meshFiles && filePart.ends_with(".glb"))) continue;
        for (const PreloadPlan::Kind& kind : plan.kinds) {
            if (!path.starts_with(kind.folder) || !path.ends_with(kind.suffix)) continue;
            const std::string key = AssetKey(kind.type, path);
            if (plan.cached.count(key)) break;
            const std::string fragment = path.size() > filePart.size() ? path.substr(filePart.size() + 1) : std::string();
            // The loader is captured by value because the plan belongs to the scene's job and may
            // be gone when this one runs.
            preloader.Queue(key, [file, fragment, load = kind.load] {
                AssetPreloader::Result result;
                result.asset = load(file, fragment, result.error);
                return result;
            });
            break;
        }
    }
    return {document, {}};
}

} // namespace

void Assets::PreloadScene(const std::string& scenePath) {
    AssetState& s = State();
    RegisterBuiltInLoaders(s);
    if (!s.preloader) s.preloader = std::make_unique<AssetPreloader>();
    // Once the document has been taken its key is unknown again, so preloading the same scene for
    // a reload starts afresh.
    if (s.preloadedScene == scenePath && s.preloader->Has(SceneKey(scenePath))) return;
    s.preloader->Clear();
    s.preloadedScene = scenePath;
    AssetPreloader& preloader = *s.preloader;
    // MakePlan() runs here, on the main thread, as the capture is built; the job sees only the
    // copy. Holding the preloader by reference works because its destructor joins the thread that
    // runs the job.
    s.preloader->Queue(SceneKey(scenePath), [&preloader, plan = MakePlan(s), scenePath] {
        return PrepareScene(preloader, plan, scenePath);
    });
}

void Assets::PreloadBuildScene(int buildIndex) {
    const std::vector<SceneEntry>& scenes = World::Current().buildScenes();
    if (buildIndex < 0 || buildIndex >= int(scenes.size())) return;
    PreloadScene(scenes[std::size_t(buildIndex)].path);
}

std::shared_ptr<const nlohmann::json> Assets::TakePreparedDocument(const std::string& path) {
    AssetState& s = State();
    if (!s.preloader) return nullptr;
    // May wait for the parse to end. PrepareScene() queues the asset jobs before it returns the
    // document, so by the time the caller has it, Load() can claim them.
    std::optional<AssetPreloader::Result> prepared = s.preloader->Take(SceneKey(path));
    if (!prepared) return nullptr;
    return std::static_pointer_cast<const nlohmann::json>(prepared->asset);
}

std::size_t Assets::PreloadsPending() {
    const AssetState& s = State();
    return s.preloader ? s.preloader->Pending() : 0;
}

std::size_t Assets::CachedCount() {
    std::size_t n = 0;
    for (const auto& [path, cached] : State().assets) n += cached.size();
    return n;
}

bool Assets::IsCached(std::type_index type, const std::string& path) {
    const AssetState& s = State();
    const auto it = s.assets.find(path);
    return it != s.assets.end() &&
           std::any_of(it->second.begin(), it->second.end(), [&](const CachedAsset& c) { return c.type == type; });
}

void Assets::Reset() {
    AssetState& s = State();
    s.preloader.reset();
    s.preloadedScene.clear();
    s.meshFiles.clear();
    s.assets.clear();
    s.templates.clear();
    s.loadingTemplates.clear();
}

} // namespace engine

// Shared assets under the content folder, loaded once and cached by path: templates (dormant
// object hierarchies), meshes, and any other kind a module registers a loader for (materials,
// textures). Paths are relative to Application::contentPath(), with '/' separators. A mesh
// path may name one mesh of a file: "meshes/knife.glb#blade".
//
// Process-wide, main thread only. Template caches hold Refs, so a template of a world that
// has gone is loaded again; Reset() empties every cache (tests).
//
// Lifetime: the cache shares each asset with its users. A scene load ends with
// ReleaseUnused(), which forgets every asset that nothing but the cache holds (the old
// scene's objects are gone by then, the new scene's hold theirs); asking for it again loads
// it again. Templates stay: they are dormant objects that hold their own assets.
//
// Preloading: PreloadScene() hands a scene file to the loader thread (AssetPreloader), which
// parses it, follows its templates and materials, and prepares the assets whose loaders may
// run on any thread (meshes first, then textures) and that are not cached yet. Load() takes a
// prepared asset instead of loading it; one still being prepared is handed out as a stand-in
// if its type has one (a texture whose pixels arrive on first use), else waited for or, if
// not started, loaded on the spot.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;

class Assets {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::filesystem::path& file,
                                                       const std::string& fragment, std::string& error)>;

    // Whether a loader may run on the loader thread: it reads only its file and touches no
    // shared state (no log, no registry, no other asset).
    enum class Threads { MainOnly, Any };
    // The loader for assets of C++ type `type` ("fragment" is the part after '#', or "").
    static void RegisterLoader(std::type_index type, Loader loader, Threads threads = Threads::MainOnly);
    // Makes, for an asset the loader thread has not finished, a stand-in to hand out at once
    // that completes itself through `finish` (which waits for the loader thread and returns the
    // asset, or null if it failed) when first used; null when it cannot (the load then waits).
    using StandIn = std::function<std::shared_ptr<void>(const std::filesystem::path& file,
                                                        std::function<std::shared_ptr<void>()> finish)>;
    static void RegisterStandIn(std::type_index type, StandIn make);

    // Asks the content check to load every file of `folder` whose name ends with `suffix` as
    // an asset of `type` (the longest matching suffix of a folder decides a file's type).
    struct CheckedKind {
        std::string folder;
        std::string suffix;
        std::type_index type;
    };
    static void RegisterCheckedKind(std::string folder, std::string suffix, std::type_index type);
    static std::vector<CheckedKind> CheckedKinds();

    // The cached or newly loaded asset, or null with `error` naming the path and the fault.
    static std::shared_ptr<void> Load(std::type_index type, const std::string& path, std::string& error);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path, std::string& error) {
        return std::static_pointer_cast<T>(Load(typeid(T), path, error));
    }
    // The path an asset was loaded from, or "" for an asset made at run time.
    static std::string PathOf(std::type_index type, const void* asset);

    // The dormant root of a template file, loaded once per world.
    static GameObject* LoadTemplate(const std::string& path, std::string& error);
    static std::string TemplatePathOf(const GameObject* root);

    // Full path of a content-relative path. Refuses paths that leave the content folder
    // (absolute, or with "..") and returns an empty path for them.
    static std::filesystem::path Resolve(const std::string& path);

    // Forgets the assets nothing else holds (repeatedly: a material let go lets its textures
    // go); returns how many. Prepared assets waiting for the next scene are not touched.
    static std::size_t ReleaseUnused();
    // Assets in the cache, and whether one of `type` is cached under `path` (tests, logs).
    static std::size_t CachedCount();
    static bool IsCached(std::type_index type, const std::string& path);

    // Starts preparing what the scene file needs on the loader thread; a scene already being
    // prepared is left alone, another one's preparations are dropped first.
    static void PreloadScene(const std::string& scenePath);
    // The same for a scene of the current world's build list (an index outside it is ignored).
    static void PreloadBuildScene(int buildIndex);
    // The parsed document PreloadScene prepared for `path`, handed over once; null when none
    // (not preloaded, or it failed: the caller reads the file and reports the fault).
    static std::shared_ptr<const nlohmann::json> TakePreparedDocument(const std::string& path);
    // Preparations queued or running (tests and logs).
    static std::size_t PreloadsPending();

    static void Reset();
};

} // namespace engine

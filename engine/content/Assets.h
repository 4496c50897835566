// Shared assets under the content folder, loaded once and cached by path: templates (dormant
// object hierarchies), meshes, and any other kind a module registers a loader for (materials,
// textures). Paths are relative to Application::contentPath(), with '/' separators. A mesh
// path may name one mesh of a file: "meshes/knife.glb#blade".
//
// Process-wide, main thread only. Template caches hold Refs, so a template of a world that
// has gone is loaded again; Reset() empties every cache (tests).
#pragma once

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

    // The loader for assets of C++ type `type` ("fragment" is the part after '#', or "").
    static void RegisterLoader(std::type_index type, Loader loader);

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

    static void Reset();
};

} // namespace engine

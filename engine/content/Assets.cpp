#include "engine/content/Assets.h"

#include "engine/content/ContentFile.h"
#include "engine/content/MeshIO.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <map>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct CachedAsset {
    std::type_index type;
    std::shared_ptr<void> asset;
};

struct AssetState {
    std::unordered_map<std::type_index, Assets::Loader> loaders;
    std::map<std::string, std::vector<CachedAsset>> assets; // path -> one per type
    std::map<std::string, Ref<GameObject>> templates;
    std::vector<std::string> loadingTemplates; // to refuse a template that contains itself
    std::vector<Assets::CheckedKind> checkedKinds;
};

AssetState& State() {
    static AssetState state;
    return state;
}

void RegisterBuiltInLoaders(AssetState& s) {
    if (s.loaders.count(typeid(Mesh))) return;
    s.loaders.emplace(typeid(Mesh), [](const std::filesystem::path& file, const std::string& fragment,
                                       std::string& error) -> std::shared_ptr<void> {
        return LoadMesh(file, error, fragment);
    });
}

} // namespace

void Assets::RegisterLoader(std::type_index type, Loader loader) {
    State().loaders[type] = std::move(loader);
}

void Assets::RegisterCheckedKind(std::string folder, std::string suffix, std::type_index type) {
    auto& kinds = State().checkedKinds;
    for (const CheckedKind& k : kinds)
        if (k.folder == folder && k.suffix == suffix) return;
    kinds.push_back({std::move(folder), std::move(suffix), type});
}

std::vector<Assets::CheckedKind> Assets::CheckedKinds() { return State().checkedKinds; }

std::filesystem::path Assets::Resolve(const std::string& path) {
    const std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute()) return {};
    for (const auto& part : relative)
        if (part == "..") return {};
    return Application::contentPath() / relative;
}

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
    std::shared_ptr<void> asset = loader->second(file, fragment, why);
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

void Assets::Reset() {
    AssetState& s = State();
    s.assets.clear();
    s.templates.clear();
    s.loadingTemplates.clear();
}

} // namespace engine

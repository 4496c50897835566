// SceneScan: what a scene file will ask the asset cache for, found without loading it, so
// that the loader thread can prepare those assets ahead of the scene's load frame. Touches
// nothing but the files it reads (no log, no registry, no content-path setting): safe on any
// thread.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneScan {
public:
    // Reads and parses a content file (comments allowed, as the content loader does); null
    // and `error` for a path outside the content folder, a missing or irregular file or bad JSON.
    static std::shared_ptr<nlohmann::json> ReadJson(const std::filesystem::path& contentRoot, const std::string& path,
                                                    std::string& error);

    // Every string of the document that could name an asset, each once, in the order found,
    // with those of the template and material files it names (followed once each, to any
    // depth); files that cannot be read are skipped (the load reports them).
    static std::vector<std::string> References(const std::filesystem::path& contentRoot,
                                               const nlohmann::json& document);

    // The file named by a content path, or an empty path for one that leaves the folder.
    static std::filesystem::path Resolve(const std::filesystem::path& contentRoot, const std::string& path);
};

} // namespace engine

/*
 * Loads a JSON content file as an asset and reports faults as an error string. The loader from
 * JsonAssetLoader labels the file by its content path, refuses a '#' fragment, reads the document
 * and hands it to the parser. A parser can do its field reading inside ReadAssetFile, whose
 * context loads asset paths through Assets, refuses templates and finds no objects.
 */
#include "engine/anim/AssetFile.h"

#include "engine/content/ContentFile.h"
#include "engine/core/Application.h"

#include <nlohmann/json.hpp>

namespace engine {

GameObject* AssetFileContext::FindObject(std::string_view) {
    return nullptr;
}

std::shared_ptr<void> AssetFileContext::LoadAsset(std::type_index type, const std::string& path,
                                                  std::string& error) {
    return Assets::Load(type, path, error);
}

GameObject* AssetFileContext::LoadTemplate(const std::string& path, std::string& error) {
    error = "\"" + path + "\": this file cannot refer to templates";
    return nullptr;
}

bool ReadAssetFile(const std::string& label, std::string& error,
                   const std::function<void(AssetFileContext&)>& read) {
    AssetFileContext ctx(label);
    // Only ContentError is turned into a message; any other exception passes through to the
    // caller.
    try {
        read(ctx);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    return true;
}

namespace {

// The content-relative path of a file an asset loader was given.
std::string ContentLabel(const std::filesystem::path& file) {
    // The comparison is purely textual. It yields an empty path when the two cannot be related,
    // such as one absolute and one relative, and the path as given then becomes the label.
    const std::filesystem::path relative = file.lexically_relative(Application::contentPath());
    return relative.empty() ? file.generic_string() : relative.generic_string();
}

} // namespace

Assets::Loader JsonAssetLoader(AssetParser parse) {
    return
        [parse = std::move(parse)](const std::filesystem::path& file, const std::string& fragment,
                                   std::string& error) -> std::shared_ptr<void> {
            const std::string label = ContentLabel(file);
            if (!fragment.empty()) {
                error = label + ": a file of this kind has no parts to name after '#'";
                return nullptr;
            }
            // ContentFile reads by content-relative path, which is what the label is.
            Json document;
            if (!ContentFile::ReadJson(label, document, error)) return nullptr;
            return parse(document, label, error);
        };
}

} // namespace engine

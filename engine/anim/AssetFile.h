// Reading of this module's JSON asset files (animation clips and controllers) with the
// content's error messages: a fault names the file and the field, as in scenes.
#pragma once

#include "engine/content/Assets.h"
#include "engine/core/Reflect.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// A read context for files that hold no objects: asset paths load through Assets, object
// and template references are refused.
class AssetFileContext final : public ReadContext {
public:
    explicit AssetFileContext(const std::string& label) { location = label; }

    GameObject* FindObject(std::string_view id) override;
    std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path,
                                    std::string& error) override;
    GameObject* LoadTemplate(const std::string& path, std::string& error) override;
};

// Runs `read` with a context for the file `label`; a ContentError it throws becomes `error`
// and the result false.
bool ReadAssetFile(const std::string& label, std::string& error,
                   const std::function<void(AssetFileContext&)>& read);

// Parses one document into an asset; `label` names the file in messages. Null with `error`.
using AssetParser = std::function<std::shared_ptr<void>(
    const Json& document, const std::string& label, std::string& error)>;

// An Assets loader that reads the JSON file and hands it to `parse`, labelled with its path
// under the content folder.
Assets::Loader JsonAssetLoader(AssetParser parse);

} // namespace engine

// The content baker: recipes that make content files (meshes, textures, and later the
// authoring steps on scene files), a sink that writes them under an output folder, and the
// freshness check that bakes into a temporary folder and compares byte for byte.
//
// A bake is deterministic: every recipe depends on its own seeds and constants only, and the
// writers (MeshIO, stb's PNG writer) put nothing of the time or the machine into the files.
#pragma once

#include "engine/core/Mesh.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace bake {

// Where a recipe's files go. Paths are relative to the content folder ("meshes/apple.glb").
// Writing never throws: a failure is recorded (the first error is kept) and the bake goes on
// with the next file, so one report lists everything that went wrong.
class BakeSink {
public:
    // `outFolder`: where files are written; `sourceContent`: the authored content folder that
    // steps may read (scenes, materials); the same folder for `ppbake --out content`.
    BakeSink(std::filesystem::path outFolder, std::filesystem::path sourceContent);

    void WriteMeshes(const std::string& path, const std::vector<engine::Mesh>& meshes);
    void WriteTexture(const std::string& path, const engine::Texture2D& texture);
    void WriteText(const std::string& path, const std::string& text);

    const std::filesystem::path& outFolder() const { return outFolder_; }
    const std::filesystem::path& sourceContent() const { return sourceContent_; }
    // Every path written, in order.
    const std::vector<std::string>& written() const { return written_; }
    const std::vector<std::string>& errors() const { return errors_; }
    void Fail(std::string message) { errors_.push_back(std::move(message)); }

private:
    std::filesystem::path Prepare(const std::string& path);

    std::filesystem::path outFolder_;
    std::filesystem::path sourceContent_;
    std::vector<std::string> written_;
    std::vector<std::string> errors_;
};

struct Recipe {
    std::string name; // "apple", "knife", ...
    std::function<void(BakeSink&)> bake;
};

// Every recipe, in bake order (assets before the steps that read them).
std::vector<Recipe> AllRecipes();

// Runs the recipes into `sink`; true when nothing failed.
bool Bake(const std::vector<Recipe>& recipes, BakeSink& sink);

struct CheckReport {
    std::vector<std::string> errors;    // the bake itself failed
    std::vector<std::string> differing; // baked, but the folder's file differs
    std::vector<std::string> missing;   // baked, but the folder has no such file
    std::vector<std::string> unbaked;   // files in the baker's folders that no recipe made (not a failure)
    std::vector<std::string> matched;
    bool ok() const { return errors.empty() && differing.empty() && missing.empty(); }
};

// Bakes into a fresh temporary folder (removed afterwards) and compares every baked file with
// the same path under `contentFolder`. `unbaked` lists the other files of the folders the
// recipes wrote into.
CheckReport Check(const std::vector<Recipe>& recipes, const std::filesystem::path& contentFolder);

// Whether two files have the same bytes (false when either cannot be read).
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace bake

#include "engine/platform/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path Resolve(const std::filesystem::path& file) {
    return file.is_absolute() || Folder().empty() ? file : Folder() / file;
}

} // namespace

void ScreenCapture::SetScreenshotFolder(std::filesystem::path folder) { Folder() = std::move(folder); }
const std::filesystem::path& ScreenCapture::screenshotFolder() { return Folder(); }
void ScreenCapture::Reset() { Folder().clear(); }

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!World::Current().GetService<RenderSystem>().ReadPixels(*texture)) return nullptr;
    texture->name = "Screen";
    return texture;
}

bool ScreenCapture::WriteLastFrame(World& world, const std::filesystem::path& file, std::string& error) {
    Texture2D frame(1, 1);
    if (!world.GetService<RenderSystem>().ReadPixels(frame)) {
        error = "no frame to capture: the renderer is not drawing (the null backend)";
        return false;
    }
    const std::filesystem::path target = Resolve(file);
    if (target.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    return frame.SavePNG(target, error);
}

void ScreenCapture::CaptureScreenshot(const std::string& file) {
    World& world = World::Current();
    world.GetService<RenderSystem>().AfterNextFrame([&world, file] {
        std::string error;
        if (WriteLastFrame(world, file, error))
            Log::Info("Screenshot written to {0}", Resolve(file).string());
        else
            Log::Warning("Screenshot {0} not written: {1}", file, error);
    });
}

} // namespace engine

/*
 * Takes a numbered screenshot when the chosen key goes down. Update watches the key and calls
 * Capture, which checks the file name prefix, takes the next number from the counter and asks the
 * engine for a PNG in the persistent data folder. InstallInEveryScene subscribes to scene loads so
 * that a capture object exists after each one.
 */
#include "drav/CaptureScreenShot.h"

#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/ScreenCapture.h"

namespace DRAV {

PP_DEFINE_TYPE(CaptureScreenShot)

void CaptureScreenShot::Reflect(engine::TypeBuilder<CaptureScreenShot>& t) {
    t.Field<&CaptureScreenShot::key>("key").Field<&CaptureScreenShot::fileName>("fileName");
}

// The counter is created on first use, starting from a default of 0; count and SetCount both go
// through here.
DRAV::HardData<std::int32_t>& CaptureScreenShot::countHD() {
    if (!countHD_) countHD_.emplace(COUNT_KEY, 0);
    return *countHD_;
}

std::int32_t CaptureScreenShot::count() { return countHD().value(); }
void CaptureScreenShot::SetCount(std::int32_t value) { countHD().SetValue(value); }

void CaptureScreenShot::Update() {
    if (engine::Input::GetKeyDown(key)) Capture();
}

std::optional<std::filesystem::path> CaptureScreenShot::Capture() {
    const std::filesystem::path prefix(fileName);
    bool leaves = prefix.is_absolute();
    // Whole path parts are compared, so "a/../b" is refused but "a..b" passes.
    for (const auto& part : prefix)
        if (part == "..") leaves = true;
    if (leaves) {
        engine::Log::Error("Screenshot prefix \"{0}\" leaves the data folder; nothing captured", fileName);
        return std::nullopt;
    }
    const std::int32_t n = count();
    // The number is used up before the capture is requested: with prefix "shot" and count 7, the
    // file is shot7.png and the next press gets 8.
    SetCount(n + 1);
    const std::filesystem::path file =
        engine::Application::persistentDataPath() / (fileName + std::to_string(n) + ".png");
    engine::ScreenCapture::CaptureScreenshot(file.string());
    return file;
}

void CaptureScreenShot::InstallInEveryScene(engine::World& world) {
    world.sceneLoaded.Subscribe([&world](const engine::Scene&) {
        // One capture object in the whole world: a second would number every press twice.
        for (engine::GameObject* object : world.LiveObjects())
            if (object->GetComponent<CaptureScreenShot>()) return;
        world.CreateGameObject("Screen Capture")->AddComponent<CaptureScreenShot>();
    });
}

} // namespace DRAV

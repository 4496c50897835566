// CaptureScreenShot: numbered screenshots on a key press. Each press of `key` (Insert by
// default) writes the frame as drawn to "<data folder>/<fileName><n>.png", n counted by the
// stored setting "DRAV_SCREEN_CAPTURE_COUNT" from 0 on, across restarts. Without a drawing
// backend (a headless run that draws nothing) the engine warns and writes no file; the
// number is used up all the same.
//
// InstallInEveryScene gives every scene the world loads one capture object, so that the key
// works everywhere without each scene file naming it; a scene that authors its own keeps it.
#pragma once

#include "drav/HardData.h"

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace DRAV {

class CaptureScreenShot final : public engine::Component {
    PP_COMPONENT(CaptureScreenShot, engine::Component)

    static constexpr const char* COUNT_KEY = "DRAV_SCREEN_CAPTURE_COUNT";

    engine::KeyCode key = engine::KeyCode::Insert;
    // Prefix of the files, relative to the data folder; one that would leave it is refused.
    std::string fileName = "screenshot_";

    static void Reflect(engine::TypeBuilder<CaptureScreenShot>& t);

    void Update() override;

    // The number of the next capture.
    std::int32_t count();
    void SetCount(std::int32_t value);
    // Takes the next numbered screenshot now (as the key does); the file it will write, or
    // none when `fileName` is refused.
    std::optional<std::filesystem::path> Capture();

    static void InstallInEveryScene(engine::World& world);

private:
    DRAV::HardData<std::int32_t>& countHD();
    std::optional<DRAV::HardData<std::int32_t>> countHD_;
};

} // namespace DRAV

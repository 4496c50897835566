// The scene's moment pictures.
#include "kitchen/ScreenshotMoments.h"

#include "kitchen/LevelManager.h"
#include "knife/PeelSandbox.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/platform/ScreenCapture.h"

#include <fmt/format.h>

PP_DEFINE_TYPE(ScreenshotMoments)

void ScreenshotMoments::Reflect(engine::TypeBuilder<ScreenshotMoments>& t) {
    t.Field<&ScreenshotMoments::name>("name")
        .Field<&ScreenshotMoments::startDelay>("startDelay")
        .Field<&ScreenshotMoments::midPeel>("midPeel")
        .Field<&ScreenshotMoments::completionPanel>("completionPanel")
        .Field<&ScreenshotMoments::completionDelay>("completionDelay");
}

std::string ScreenshotMoments::FileStem() const {
    std::string stem = name;
    const std::string placeholder = "{level}";
    if (const auto at = stem.find(placeholder); at != std::string::npos)
        stem.replace(at, placeholder.size(), fmt::format("{0:02}", LevelManager::CurrentLevel()));
    return stem;
}

void ScreenshotMoments::Start() {
    startedAt_ = engine::Time::time();
    stem_ = FileStem();
}

void ScreenshotMoments::Update() {
    if (engine::ScreenCapture::screenshotFolder().empty()) return;
    const float now = engine::Time::time();
    if (!startTaken_ && startDelay >= 0.0f && now - startedAt_ >= startDelay) {
        startTaken_ = true;
        Take("start");
    }
    if (midPeel && !midTaken_ && PeelSandbox::Progress() >= 0.5f) {
        midTaken_ = true;
        Take("mid");
    }
    if (completionPanel && !completionTaken_) {
        if (!completionPanel->activeInHierarchy()) {
            panelSince_ = -1.0f;
        } else if (panelSince_ < 0.0f) {
            panelSince_ = now;
        } else if (now - panelSince_ >= completionDelay) {
            completionTaken_ = true;
            Take("complete");
        }
    }
}

void ScreenshotMoments::Take(const char* moment) {
    engine::ScreenCapture::CaptureScreenshot(fmt::format("{0}_{1}.png", stem_, moment));
}

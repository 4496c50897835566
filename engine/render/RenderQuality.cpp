/*
 * Turns a requested level and the facts about the renderer into concrete numbers; RenderQuality's
 * defaults are the High level, so only Low overrides them.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <array>

namespace engine {

std::optional<RenderQualityLevel> RenderQualityLevelNamed(std::string_view name) {
    if (name == "auto") return RenderQualityLevel::Automatic;
    if (name == "low") return RenderQualityLevel::Low;
    if (name == "high") return RenderQualityLevel::High;
    return std::nullopt;
}

bool IsSoftwareRasteriser(std::string_view renderer) {
    static constexpr std::array<std::string_view, 3> NAMES = {"llvmpipe", "softpipe", "SwiftShader"};
    // Matches anywhere in the string, as a driver may add details around the name; case matters.
    return std::any_of(NAMES.begin(), NAMES.end(),
                       [renderer](std::string_view name) { return renderer.find(name) != std::string_view::npos; });
}

RenderQuality ChooseRenderQuality(RenderQualityLevel requested, bool window, std::string_view renderer,
                                  int maxSamples) {
    RenderQualityLevel level = requested;
    if (level == RenderQualityLevel::Automatic)
        level = window && IsSoftwareRasteriser(renderer) ? RenderQualityLevel::Low : RenderQualityLevel::High;
    RenderQuality q;
    if (level == RenderQualityLevel::Low) {
        q.samples = 1;
        q.shadowTaps = 4;
        q.shadowInterval = 2;
    }
    // The inner max keeps the range valid when maxSamples is 0. High with a limit of 2 gets 2
    // samples.
    q.samples = std::clamp(q.samples, 1, std::max(maxSamples, 1));
    return q;
}

} // namespace engine

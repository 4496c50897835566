// How much the GL backend spends on a frame's smoothness, chosen once when it starts.
//
// A software rasteriser shades every pixel on the CPU: multisampling costs a window on such a
// renderer about 40 % of its frame and the sixteen-tap soft shadow most of the rest; on a real
// GPU both are nearly free. Two levels:
//   High: 4 samples per pixel, a 1024-texel shadow map, sixteen taps per shadow lookup.
//   Low:  no multisampling, the same map with four taps per lookup (turned per pixel; two
//         opposite ones first, the other two only where those disagree, along a shadow's edge),
//         the map redrawn at most every other frame while casters move.
// Automatic is High on a real GPU and for offscreen pictures (drawn at chosen moments, where the
// look matters more than time), Low in a window on a software rasteriser.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class RenderQualityLevel { Automatic, Low, High };

struct RenderQuality {
    int samples = 4;          // samples per pixel (1: no multisampling)
    int shadowMapSize = 1024; // texels across
    int shadowTaps = 16;      // hardware-filtered comparisons per shadow lookup
    int shadowInterval = 1;   // frames between redraws of a shadow map whose casters move
};

// "auto", "low", "high"; nothing for anything else.
std::optional<RenderQualityLevel> RenderQualityLevelNamed(std::string_view name);

// True for Mesa's llvmpipe and softpipe and for SwiftShader (the renderer's GL_RENDERER).
bool IsSoftwareRasteriser(std::string_view renderer);

// The quality frames get: the requested level, whether they go to a window, the renderer's
// name and the context's largest sample count (samples never exceed it).
RenderQuality ChooseRenderQuality(RenderQualityLevel requested, bool window, std::string_view renderer,
                                  int maxSamples);

} // namespace engine

// What the interface toolkit hands the renderer each frame: per canvas, a list of screen-space
// triangles in pixels (origin bottom-left) with texture coordinates and colours, split into
// draw calls by texture. The renderer draws canvases after the 3D scene, in sort order, with
// alpha blending and no depth test.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Texture2D;

struct UiVertex {
    Vector2 position; // pixels from the bottom-left of the screen
    Vector2 uv;
    Color color;      // multiplies the texture; straight (not premultiplied) alpha
};

struct UiDrawCall {
    const Texture2D* texture = nullptr; // null: plain white
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // A texture that holds coverage in its alpha (the font atlas): colour comes from the
    // vertex only.
    bool alphaOnly = false;
};

struct UiDrawList {
    int sortOrder = 0;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCall> calls;

    void Clear() {
        vertices.clear();
        indices.clear();
        calls.clear();
    }
};

// Where the renderer finds the interface to draw: the interface toolkit registers a source
// that fills the canvases' lists (called once per rendered frame, in the render phase).
// Process-wide, main thread only.
class UiDrawSources {
public:
    using Source = std::function<void(std::vector<const UiDrawList*>& out)>;
    static std::uint32_t Add(Source source);
    static void Remove(std::uint32_t id);
    // Every source's lists, sorted by sortOrder (stable).
    static void Collect(std::vector<const UiDrawList*>& out);
    static void Reset();
};

} // namespace engine

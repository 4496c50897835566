// The size of the screen (or offscreen target) the game is drawn to, in pixels. Set by the
// platform layer when the window or target is made or resized; read by cameras and canvases.
#pragma once

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void Set(int width, int height, float dpi = 160.0f);
    // 1080 x 1920 at 160 dpi (the reference phone).
    static void Reset();
};

} // namespace engine

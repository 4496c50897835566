// The size of the screen (or offscreen target) the game is drawn to, in pixels. Set by the
// platform layer when the window or target is made or resized; read by cameras and canvases.
// The safe insets are the screen's edges taken by notches, rounded corners and system bars,
// where the interface should put nothing it needs seen or touched (all 0 where the platform
// tells of none: a desktop window, an offscreen target).
#pragma once

namespace engine {

class Screen {
public:
    struct Insets {
        int left = 0, bottom = 0, right = 0, top = 0; // pixels from each edge
        bool operator==(const Insets&) const = default;
    };

    static int width();
    static int height();
    static float dpi();
    static void Set(int width, int height, float dpi = 160.0f);
    // Each at least 0, and the two of an axis together leave at least one pixel.
    static Insets safeInsets();
    static void SetSafeInsets(const Insets& insets);
    // 1080 x 1920 at 160 dpi (the reference phone), no insets.
    static void Reset();
};

} // namespace engine

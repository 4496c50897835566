// The display side of the platform: an SDL2 window with an OpenGL ES 3.0 context, or, for
// pictures without a display, SDL's offscreen driver (Mesa's software rasteriser) with the
// same context. Either way the GL renderer backend lives on it. One Video at a time.
//
// The window is portrait (540 x 960 points by default), resizable and high-DPI aware: the
// renderer draws at the drawable size in pixels, which may be larger than the window's
// size in points.
#pragma once

#include "engine/math/Types.h"
#include "engine/render/RenderQuality.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

class GlBackend;
class RenderBackend;
class SdlInputSource;

struct VideoOptions {
    std::string title = "Peel & Plate";
    bool offscreen = false;
    int width = 540;  // window: points; offscreen: the picture in pixels
    int height = 960;
    RenderQualityLevel quality = RenderQualityLevel::Automatic; // engine/render/RenderQuality.h
};

// What happened to the window since the last poll.
struct WindowSignals {
    bool quit = false;          // closed, or the system asked the application to end
    std::optional<bool> pause;  // the last focus/minimise change: true paused, false resumed
    bool resized = false;
};

class Video {
public:
    // Null with `error` when SDL, the window, the context or the renderer cannot be made.
    static std::unique_ptr<Video> Open(const VideoOptions& options, std::string& error);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    bool offscreen() const { return options_.offscreen; }
    // The size frames are drawn at, in pixels.
    Vector2Int drawableSize() const;
    float dpi() const;
    // The display's refresh rate in Hz (60 when it does not say).
    int refreshRate() const;
    bool minimised() const;

    RenderBackend& backend();
    // "llvmpipe (...) / OpenGL ES 3.2 Mesa ..."
    std::string description() const;

    // Turns waiting for the display's refresh on swap on or off; false when the platform
    // cannot (the offscreen driver).
    bool SetVsync(bool on);
    // Shows the frame just drawn (swaps the window; nothing offscreen).
    void Present();

    // Takes every pending SDL event: pointer and key events go to `input` stamped `now`
    // (seconds since the run started), window events come back as signals.
    WindowSignals PollEvents(double now, SdlInputSource& input);
    // Sleeps until an event arrives or `seconds` pass (while minimised).
    void WaitForEvents(double seconds);

private:
    struct State;
    explicit Video(const VideoOptions& options);

    VideoOptions options_;
    std::unique_ptr<State> s_;
};

} // namespace engine

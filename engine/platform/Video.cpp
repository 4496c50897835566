/*
 * Opens an SDL window, or a hidden one on the offscreen driver, makes an OpenGL ES context on it
 * and starts the GL backend there. Open is the only way in and hands out a Video only when every
 * step has worked, so the other methods use the window and backend without checking for a failed
 * start. In a frame, PollEvents feeds translated input to the SdlInputSource and returns the
 * window's changes, and Present swaps what was drawn. Offscreen, sizes come from the options and
 * presenting does nothing.
 */
#include "engine/platform/Video.h"

#include "engine/core/Log.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/GlBackend.h"
#include "engine/render/GlDriverAllocations.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <cstdlib>

namespace engine {
namespace {

// Without a choice, SDL may probe Wayland first and print errors where only X11 runs.
const char* WindowDriver() {
    // Null leaves the choice to SDL, which reads this variable itself.
    if (std::getenv("SDL_VIDEODRIVER")) return nullptr;
    if (std::getenv("WAYLAND_DISPLAY")) return "wayland";
    if (std::getenv("DISPLAY")) return "x11";
    return nullptr;
}

} // namespace

// Holds what Open builds, in whatever state it got to. The destructor takes it down in reverse
// order and checks each part, because a failed Open destroys a half-filled State.
struct Video::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlBackend> backend;
    sdl::PointerTracker pointer;
    bool sdlStarted = false;

    ~State() {
        [[maybe_unused]] const gl::DriverAllocations driver;
        backend.reset(); // needs the context
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

Video::Video(const VideoOptions& options) : options_(options), s_(std::make_unique<State>()) {}

Video::~Video() = default;

std::unique_ptr<Video> Video::Open(const VideoOptions& options, std::string& error) {
    std::unique_ptr<Video> video(new Video(options));
    State& s = *video->s_;
    [[maybe_unused]] const gl::DriverAllocations driver;
    // Offscreen is forced (it must not pick up a display); a window takes the environment's
    // choice, or the display's kind.
    if (options.offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        // Clears the override an earlier offscreen Open may have left, which would outrank the
        // normal-priority hint set next.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (const char* driverName = WindowDriver()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driverName);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("cannot start SDL video: {}", SDL_GetError());
        return nullptr;
    }
    // Set at once, so that any later failure also shuts the subsystems down through ~State.
    s.sdlStarted = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A window's frames without multisampling are drawn straight into its framebuffer, which
    // then needs depth; offscreen frames have buffers of their own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.offscreen ? 0 : 24);

    // Offscreen, the window is only the context's anchor: the picture has its own buffers.
    const Uint32 flags = options.offscreen ? SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN
                                           : SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const int w = options.offscreen ? 16 : options.width, h = options.offscreen ? 16 : options.height;
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!s.window) {
        error = fmt::format("cannot open a window: {}", SDL_GetError());
        return nullptr;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        error = fmt::format("cannot make an OpenGL ES 3.0 context: {}", SDL_GetError());
        return nullptr;
    }
    GlBackendOptions backendOptions;
    backendOptions.presentToWindow = !options.offscreen;
    backendOptions.quality = options.quality;
    std::string why;
    // Needs the context to be current, which SDL_GL_CreateContext has just seen to.
    s.backend = GlBackend::Create(backendOptions, why);
    if (!s.backend) {
        error = fmt::format("cannot start the renderer: {}", why);
        return nullptr;
    }
    if (!options.offscreen) {
        const RenderQuality& q = s.backend->quality();
        Log::Info("Render quality: {0} sample(s) per pixel, {1}-texel shadow map, {2} shadow taps", q.samples,
                  q.shadowMapSize, q.shadowTaps);
    }
    return video;
}

Vector2Int Video::drawableSize() const {
    // Offscreen the real window is only 16 x 16, so the size asked for is reported instead. Both
    // branches return at least 1 x 1, which keeps later divisions by the size defined.
    if (options_.offscreen) return {std::max(options_.width, 1), std::max(options_.height, 1)};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s_->window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

// Falls back to 160 offscreen, when SDL cannot tell, or when it reports zero or less. A failed
// display lookup gives a negative index, which is raised to display 0.
float Video::dpi() const {
    float ddpi = 0.0f;
    const int display = s_->window ? SDL_GetWindowDisplayIndex(s_->window) : 0;
    if (options_.offscreen || SDL_GetDisplayDPI(std::max(display, 0), &ddpi, nullptr, nullptr) != 0 || ddpi <= 0.0f)
        return 160.0f;
    return ddpi;
}

int Video::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = std::max(SDL_GetWindowDisplayIndex(s_->window), 0);
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

bool Video::minimised() const {
    return !options_.offscreen && (SDL_GetWindowFlags(s_->window) & SDL_WINDOW_MINIMIZED) != 0;
}

RenderBackend& Video::backend() { return *s_->backend; }

std::string Video::description() const { return s_->backend->description(); }

// SDL returns 0 when the swap interval was accepted, hence the comparison.
bool Video::SetVsync(bool on) {
    if (options_.offscreen) return false;
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void Video::Present() {
    [[maybe_unused]] const gl::DriverAllocations driver;
    if (!options_.offscreen) SDL_GL_SwapWindow(s_->window);
}

// The sizes are read once before the loop, so every position in one batch is scaled by the same
// metrics, even if a resize is among the events. The tracker lives in State because a press and
// its release often fall in different polls.
WindowSignals Video::PollEvents(double now, SdlInputSource& input) {
    sdl::WindowMetrics metrics;
    SDL_GetWindowSize(s_->window, &metrics.windowWidth, &metrics.windowHeight);
    const Vector2Int drawable = drawableSize();
    metrics.drawableWidth = drawable.x;
    metrics.drawableHeight = drawable.y;
    WindowSignals signals;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const sdl::Translated t = sdl::Translate(event, now, metrics, s_->pointer);
        if (t.input) input.Push(*t.input);
        switch (t.signal) {
        case sdl::Signal::Pause: signals.pause = true; break;
        // The later event wins: focus lost and regained within one poll ends as false. With
        // neither, pause stays empty and the caller can tell that nothing changed.
        case sdl::Signal::Resume: signals.pause = false; break;
        case sdl::Signal::Quit: signals.quit = true; break;
        case sdl::Signal::Resized: signals.resized = true; break;
        case sdl::Signal::None: break;
        }
    }
    return signals;
}

// The null event leaves what arrived in SDL's queue for the next PollEvents. Seconds become whole
// milliseconds, cut off: 0.25 waits up to 250 ms, while anything under 0.001 becomes 0 and does
// not wait.
void Video::WaitForEvents(double seconds) { SDL_WaitEventTimeout(nullptr, int(seconds * 1000.0)); }

} // namespace engine

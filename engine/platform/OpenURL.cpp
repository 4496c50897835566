/*
 * Passes an address to SDL, or logs it and reports success when video is not initialised or runs
 * on the offscreen driver.
 */
#include "engine/platform/OpenURL.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace engine {

bool OpenURL(const std::string& url) {
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || std::strcmp(driver, "offscreen") == 0) {
        Log::Info("Open URL {0} (no display: not opened)", url);
        return true;
    }
    // SDL reports whether the launch request failed, not whether a page loaded.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Could not open {0}: {1}", url, SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine

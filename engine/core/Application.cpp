/*
 * Keeps the application's settings in a single process-wide AppState that the static getters and
 * setters share. The string and path getters return references into it, so a later setter or Reset
 * changes what an earlier reference shows. The data folder is derived from the identifier on first
 * use, so a custom identifier has to be set before that.
 */
#include "engine/core/Application.h"

#include <cstdlib>

namespace engine {
namespace {

struct AppState {
    std::string identifier = "com.vornhale.peelplate";
    std::string productName = "Peel & Plate";
    int targetFrameRate = -1;
    std::filesystem::path dataPath;
    std::filesystem::path contentPath = "content";
};

AppState& State() {
    static AppState state;
    return state;
}

} // namespace

const std::string& Application::identifier() { return State().identifier; }
void Application::SetIdentifier(std::string id) { State().identifier = std::move(id); }
const std::string& Application::productName() { return State().productName; }
void Application::SetProductName(std::string name) { State().productName = std::move(name); }

RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

const char* Application::PlatformName(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    }
    // Reached by a value cast to the enumeration that names no member.
    return "Unknown";
}

int Application::targetFrameRate() { return State().targetFrameRate; }
// Zero and negative rates collapse to -1: 0 is stored as -1, 60 as 60.
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps <= 0 ? -1 : fps; }

const std::filesystem::path& Application::persistentDataPath() {
    AppState& s = State();
    // Empty means not chosen yet. Once filled, the path stays the same when the identifier
    // changes, until SetPersistentDataPath or Reset replaces it.
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath(s.identifier);
    return s.dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) { State().dataPath = std::move(path); }

std::filesystem::path Application::DefaultDataPath(const std::string& identifier) {
    // A variable that is set but empty counts as unset: with XDG_DATA_HOME empty and HOME=/home/u,
    // the identifier "app" gives /home/u/.local/share/app.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / identifier;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / identifier;
    return std::filesystem::temp_directory_path() / identifier;
}

const std::filesystem::path& Application::contentPath() { return State().contentPath; }
void Application::SetContentPath(std::filesystem::path path) { State().contentPath = std::move(path); }

void Application::Reset() { State() = AppState{}; }

} // namespace engine

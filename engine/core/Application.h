// Facts about the running application: identifier, platform, the frame-rate request, the
// persistent data folder. Set once at start by the executable; process-wide, with Reset for
// tests.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };

class Application {
public:
    static const std::string& identifier();
    static void SetIdentifier(std::string id);
    static const std::string& productName();
    static void SetProductName(std::string name);

    static RuntimePlatform platform();
    static const char* PlatformName(RuntimePlatform platform);

    // Frames per second the game asks for; -1 asks for the platform's default rate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Folder for stored settings, the outbox, the log and other player data. Created on demand.
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    // The user's data directory for this application: $XDG_DATA_HOME/<identifier>, or
    // ~/.local/share/<identifier>.
    static std::filesystem::path DefaultDataPath(const std::string& identifier);

    // Content folder (scenes, templates, meshes).
    static const std::filesystem::path& contentPath();
    static void SetContentPath(std::filesystem::path path);

    static void Reset();
};

} // namespace engine

// Screen capture: the frame as drawn, to a PNG file or a texture. Needs a drawing backend
// (a window, or the offscreen renderer of --capture / --screenshots); with the null backend
// nothing is captured and a warning says why.
//
// Relative file names go to the screenshot folder (--screenshots DIR), or the working
// directory when none is set. Writing a full-size PNG takes far longer than a frame (about
// 0.2 s at 1080 x 1920): capture at chosen moments only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Texture2D;
class World;

class ScreenCapture {
public:
    // Writes the current frame once it is drawn (at the end of this frame's render; called
    // between frames, after the next one).
    static void CaptureScreenshot(const std::string& file);
    // The last drawn frame, now; null with the null backend.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
    // Writes the last drawn frame now; false with `error` when there is none or the file
    // cannot be written.
    static bool WriteLastFrame(World& world, const std::filesystem::path& file, std::string& error);

    static void SetScreenshotFolder(std::filesystem::path folder);
    static const std::filesystem::path& screenshotFolder();
    // The folder unset (tests).
    static void Reset();
};

} // namespace engine

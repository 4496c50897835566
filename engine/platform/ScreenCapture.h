// Screen capture: the frame as drawn, to a PNG file or a texture. Needs a drawing backend
// (a window, or the offscreen renderer of --capture / --screenshots); with the null backend
// nothing is captured and a warning says why.
//
// Relative file names go to the screenshot folder (--screenshots DIR), or the working
// directory when none is set. The frame that takes a picture only reads its pixels back (a few
// milliseconds at 1080 x 1920); the process-wide picture writer (two writer threads, at most
// four frames held) encodes and writes the file. Outcomes are logged on the main thread: by
// ReportPictures (the game calls it every frame) or FinishPictures, which also waits until every
// picture asked for is on disk (the game calls it before its run ends).
#pragma once

#include "engine/platform/PictureWriter.h"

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
    // Writes the last drawn frame now, on this thread; false with `error` when there is none or
    // the file cannot be written.
    static bool WriteLastFrame(World& world, const std::filesystem::path& file, std::string& error);
    // Reads the last drawn frame now and hands it to the picture writer; `done` runs on the main
    // thread once the file is written or failed. False with `error` when there is no frame.
    static bool PostLastFrame(World& world, const std::filesystem::path& file, PictureWriter::Done done,
                              std::string& error);

    // Logs the pictures written (or not) since the last call.
    static void ReportPictures();
    // Waits until every picture asked for is written, logs them, and logs the writer's totals.
    static void FinishPictures();

    static void SetScreenshotFolder(std::filesystem::path folder);
    static const std::filesystem::path& screenshotFolder();
    // The folder unset and the picture writer finished and gone (tests).
    static void Reset();
};

} // namespace engine

// Screen capture through the engine: a PNG of the frame as drawn (offscreen renderer), a
// texture of it, the screenshot folder, and what happens without a drawing backend.
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/OpenURL.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/Video.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// ScreenCapture and Screen keep their state in statics shared by all tests of the process, so
// TearDown resets both before the next test begins.
class ScreenCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("pp-capture-" + std::to_string(getpid()));
        fs::remove_all(folder);
        // The folder is only named here, not made; the first test relies on it being created when
        // a picture is written.
        ScreenCapture::SetScreenshotFolder(folder / "shots");
    }
    void TearDown() override {
        ScreenCapture::Reset();
        Screen::Reset();
        fs::remove_all(folder);
    }
    // Returns null when the video cannot open. ASSERT needs a function returning void, so the
    // helper records the failure with EXPECT and callers that need the video assert on it again.
    static std::unique_ptr<Video> Offscreen(int width, int height) {
        VideoOptions options;
        options.offscreen = true;
        options.width = width;
        options.height = height;
        std::string error;
        auto video = Video::Open(options, error);
        EXPECT_TRUE(video) << error;
        return video;
    }

    fs::path folder;
};

TEST_F(ScreenCaptureTest, WritesTheFrameAsDrawnIntoTheScreenshotFolderAfterTheFrame) {
    // Declared before the loop, which gets only a raw pointer, so the video is destroyed after it.
    auto video = Offscreen(64, 32);
    ASSERT_TRUE(video);
    World world;
    FrameLoop loop(world);
    loop.SetVideo(video.get());
    Camera* camera = world.CreateGameObject("camera")->AddComponent<Camera>();
    // The camera is the only object in the world, so the whole frame should come out in this red.
    camera->backgroundColor = Color(1, 0, 0);
    LogCapture log;

    // Only a request: the relative name is resolved against the screenshot folder, and the picture
    // is taken from the next frame.
    ScreenCapture::CaptureScreenshot("moment.png");
    EXPECT_FALSE(fs::exists(folder / "shots" / "moment.png")) << "only once the frame is drawn";
    loop.RunHeadless(1);
    // Called before looking at the file and the log, so that a picture still being written is not
    // missed.
    ScreenCapture::FinishPictures();
    std::string error;
    const auto shot = Texture2D::LoadPNG(folder / "shots" / "moment.png", error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width(), 64);
    EXPECT_EQ(shot->height(), 32);
    // (3, 30) lies near one end of the 32 rows, and (63, 0) further down is a corner at the other,
    // so between them both ends of the frame are sampled.
    EXPECT_EQ(shot->GetPixel(3, 30), Color(1, 0, 0, 1));
    EXPECT_TRUE(log.Contains(LogType::Info, "moment.png"));

    // No frame is run in between: this reads back the one already drawn.
    const auto texture = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetPixel(63, 0), Color(1, 0, 0, 1));
}

TEST_F(ScreenCaptureTest, AFolderThatCannotBeMadeIsReportedWithItsPathOnTheMainThread) {
    auto video = Offscreen(8, 8);
    ASSERT_TRUE(video);
    // SetUp only removes the folder, and an ofstream does not create missing parents.
    fs::create_directories(folder);
    std::ofstream(folder / "blocker") << "x";
    // Takes the place of the folder from SetUp. A regular file stands at this path, so no folder
    // can be made there.
    ScreenCapture::SetScreenshotFolder(folder / "blocker");
    World world;
    FrameLoop loop(world);
    loop.SetVideo(video.get());
    world.CreateGameObject("camera")->AddComponent<Camera>();
    LogCapture log;
    ScreenCapture::CaptureScreenshot("moment.png");
    loop.RunHeadless(1);
    ScreenCapture::FinishPictures();
    // The line joins the name as requested with the full path of the folder that failed, so a log
    // reader sees both.
    EXPECT_TRUE(log.Contains(LogType::Warning, "Screenshot moment.png not written: " + (folder / "blocker").string() +
                                                   ": cannot create the folder"));
}

TEST_F(ScreenCaptureTest, WithoutADrawingBackendNothingIsWrittenAndTheReasonIsGiven) {
    World world;
    // SetVideo is not called, so the frame below runs without anything to draw it.
    FrameLoop loop(world);
    LogCapture log;
    ScreenCapture::CaptureScreenshot("moment.png");
    loop.RunHeadless(1);
    EXPECT_FALSE(fs::exists(folder / "shots" / "moment.png"));
    // Expected straight after the frame, without FinishPictures: with no frame there is no picture
    // to wait for.
    EXPECT_TRUE(log.Contains(LogType::Warning, "Screenshot moment.png not written: no frame to capture"));
    // Null rather than a blank texture, so callers have to check the result.
    EXPECT_EQ(ScreenCapture::CaptureScreenshotAsTexture(), nullptr);
    std::string error;
    EXPECT_FALSE(ScreenCapture::WriteLastFrame(world, folder / "x.png", error));
    EXPECT_THAT(error, HasSubstr("null backend"));
}

TEST_F(ScreenCaptureTest, WebAddressesAreOnlyLoggedWithoutADisplay) {
    // Not used again, but kept in scope so that the offscreen video is still open when OpenURL is
    // called.
    auto video = Offscreen(16, 16);
    LogCapture log;
    // Logging the address counts as success, so a caller cannot tell from the result that nothing
    // was opened.
    EXPECT_TRUE(OpenURL("https://example.com/privacy"));
    EXPECT_TRUE(log.Contains(LogType::Info, "Open URL https://example.com/privacy (no display: not opened)"));
}

} // namespace

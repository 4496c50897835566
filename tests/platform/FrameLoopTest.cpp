// The windowed loop, on a window of SDL's offscreen driver: window events pushed while it
// runs pause, resume and quit the application, the mouse reaches Input in drawable pixels,
// and the stored settings are flushed on pause and on quit.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Video.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// Runs a script of actions, one per frame, and notes what the application tells it.
class Script : public Component {
    PP_COMPONENT(Script, Component)

    std::map<int, std::function<void()>> atFrame;
    std::vector<std::string> notes;
    int frame = 0;

    void Update() override {
        ++frame;
        if (Input::GetPointerDown()) {
            const Vector2 p = Input::pointerPosition();
            notes.push_back("down " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
        }
        if (auto it = atFrame.find(frame); it != atFrame.end()) it->second();
    }
    void OnApplicationPause(bool paused) override {
        notes.push_back(paused ? "pause" : "resume");
        Prefs::SetInt("pauses", Prefs::GetInt("pauses") + (paused ? 1 : 0));
    }
    void OnApplicationQuit() override {
        notes.push_back("quit");
        Prefs::SetString("farewell", "bye");
    }
};
PP_DEFINE_TYPE(Script)

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        folder = fs::temp_directory_path() / ("pp-frameloop-" + std::to_string(getpid()));
        fs::create_directories(folder);
        Prefs::Reset();
        Prefs::Open(folder / "prefs.json");
        Application::SetTargetFrameRate(250); // paced by sleeping: quick, and the path under test
        std::string error;
        VideoOptions options; // a window, on the offscreen driver
        options.quality = RenderQualityLevel::Low;
        video = Video::Open(options, error);
        ASSERT_TRUE(video) << error;
    }
    void TearDown() override {
        Input::Reset();
        Prefs::Reset();
        Application::Reset();
        Screen::Reset();
        fs::remove_all(folder);
    }
    std::string Stored() const {
        std::ifstream in(folder / "prefs.json");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder;
    std::unique_ptr<Video> video; // outlives the world
};

TEST_F(FrameLoopTest, WindowEventsPauseResumeAndQuitAndTheMouseReachesInput) {
    World world;
    FrameLoop loop(world);
    loop.SetVideo(video.get());
    EXPECT_EQ(Screen::width(), video->drawableSize().x);
    auto* script = world.CreateGameObject("script")->AddComponent<Script>();
    script->atFrame[1] = [] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); };
    script->atFrame[2] = [&] {
        EXPECT_TRUE(loop.paused());
        EXPECT_NE(Stored().find("pauses"), std::string::npos) << "flushed on pause";
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    };
    script->atFrame[3] = [] { PushMouse(SDL_MOUSEBUTTONDOWN, 0, 0); };
    script->atFrame[4] = [] { PushQuit(); };

    const long frames = loop.RunWindowed(100);
    EXPECT_EQ(frames, 4);
    // The offscreen driver's window is 540 x 960 points drawn at one pixel a point: the top-left
    // point is pixel row 959 counted from the bottom.
    ASSERT_EQ(video->drawableSize(), Vector2Int(540, 960));
    const std::vector<std::string> expected = {"pause", "resume", "down 0 959", "quit"};
    EXPECT_EQ(script->notes, expected);
    EXPECT_NE(Stored().find("farewell"), std::string::npos) << "flushed on quit";
    EXPECT_EQ(Input::source(), nullptr) << "the window's input is only used while it runs";
}

// Without multisampling the window's own framebuffer holds the frame; with it, the backend's
// resolved copy does: either way a capture reads what was drawn.
TEST_F(FrameLoopTest, AWindowFrameIsReadBackWithAndWithoutMultisampling) {
    World world;
    FrameLoop loop(world);
    loop.SetVideo(video.get());
    auto* camera = world.CreateGameObject("camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    GlBackendOptions high;
    high.presentToWindow = true;
    high.quality = RenderQualityLevel::High;
    std::string error;
    const std::unique_ptr<GlBackend> multisampled = GlBackend::Create(high, error);
    ASSERT_TRUE(multisampled) << error;
    auto& renderer = world.GetService<RenderSystem>();
    const Color colors[] = {Color(1, 0, 0), Color(0, 0, 1)};
    for (RenderBackend* backend : {&video->backend(), static_cast<RenderBackend*>(multisampled.get())}) {
        renderer.SetBackend(backend);
        camera->backgroundColor = colors[backend == multisampled.get() ? 1 : 0];
        loop.RunWindowed(1);
        Texture2D frame(1, 1);
        ASSERT_TRUE(renderer.ReadPixels(frame));
        const Color mid = frame.GetPixel(frame.width() / 2, frame.height() / 2);
        EXPECT_NEAR(mid.r, camera->backgroundColor.r, 1 / 255.0f);
        EXPECT_NEAR(mid.b, camera->backgroundColor.b, 1 / 255.0f);
    }
    renderer.SetBackend(nullptr); // the GPU copies go before the extra backend does
}

TEST_F(FrameLoopTest, StopsAtTheFrameLimitOrWhenTheWorldAsksToQuit) {
    World world;
    FrameLoop loop(world);
    loop.SetVideo(video.get());
    EXPECT_EQ(loop.RunWindowed(3), 3);

    World second;
    FrameLoop secondLoop(second);
    secondLoop.SetVideo(video.get());
    auto* script = second.CreateGameObject("script")->AddComponent<Script>();
    script->atFrame[2] = [&] { second.RequestQuit(); };
    EXPECT_EQ(secondLoop.RunWindowed(50), 2);
    EXPECT_EQ(script->notes.back(), "quit");
}

} // namespace

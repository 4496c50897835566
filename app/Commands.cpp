#include "app/Commands.h"

#include "app/GameAudio.h"
#include "app/GameRules.h"
#include "app/Startup.h"
#include "app/autoplay/PeelBot.h"
#include "app/autoplay/RunSummary.h"
#include "app/autoplay/SceneLevel.h"
#include "app/debug/DebugOverlay.h"
#include "app/record/InputRecorder.h"
#include "knife/PeelSandbox.h"
#include "peeling/PeelDrawThreader.h"
#include "shell/DemoFinger.h"
#include "shell/GameManager.h"
#include "tobrinsdk/GDPRMan.h"

#include "drav/CaptureScreenShot.h"

#include "engine/content/BuildSettings.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/Application.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/RenderSystem.h"
#include "engine/platform/Video.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Debug.h"
#include "engine/services/Outbox.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace app {

using namespace engine;
namespace fs = std::filesystem;

namespace {

fs::path DefaultContentDir() {
    if (fs::is_directory("content") && fs::exists("content/build.json")) return "content";
    return PP_REPOSITORY_CONTENT_DIR;
}

fs::path PrefsFile() { return Application::persistentDataPath() / "prefs.json"; }

// A build index, or the index of a scene name; -1 when neither.
int ResolveScene(const World& world, const std::string& scene) {
    int index = -1;
    const auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (ec == std::errc() && end == scene.data() + scene.size())
        return index >= 0 && index < int(world.buildScenes().size()) ? index : -1;
    return world.BuildIndexOf(scene);
}

// The window, or the offscreen renderer of a headless run that wants pictures; null for a
// headless run without pictures (the null backend) or, with `failed`, when none can be made.
std::unique_ptr<Video> OpenVideo(const Options& o, bool& failed) {
    failed = false;
    if (o.headless && !WantsPictures(o)) return nullptr;
    VideoOptions video;
    video.offscreen = o.headless;
    video.width = o.width ? o.width : (o.headless ? 1080 : 540);
    video.height = o.height ? o.height : (o.headless ? 1920 : 960);
    video.quality = RenderQualityLevelNamed(o.renderQuality).value_or(RenderQualityLevel::Automatic);
    std::string error;
    std::unique_ptr<Video> opened = Video::Open(video, error);
    if (!opened) {
        if (o.headless)
            Log::Error("No offscreen renderer: {0}", error);
        else
            Log::Error("No window: {0} (run with --headless on machines without a display)", error);
        failed = true;
        return nullptr;
    }
    Log::Info("Renderer: {0}", opened->description());
    return opened;
}

bool PrepareScreenshots(const Options& o) {
    if (o.screenshots.empty()) return true;
    std::error_code ec;
    fs::create_directories(o.screenshots, ec);
    if (ec) {
        Log::Error("Cannot create the screenshot folder {0}: {1}", o.screenshots, ec.message());
        return false;
    }
    ScreenCapture::SetScreenshotFolder(o.screenshots);
    return true;
}

// Hands the last frame to the picture writer; `written` becomes true once the file is on disk
// (ScreenCapture::FinishPictures reports it).
bool PostCapture(World& world, const Options& o, bool& written) {
    written = o.capture.empty();
    if (o.capture.empty()) return true;
    // A headless run draws only its pictures: the last frame is drawn for this one now, as the
    // last step left the world.
    RenderSystem& render = world.GetService<RenderSystem>();
    if (render.drawOnDemand()) render.Render();
    std::string error;
    const auto report = [&written, file = o.capture](const fs::path&, const std::string& failure) {
        written = failure.empty();
        if (written)
            Log::Info("Capture written to {0}", file);
        else
            Log::Error("Capture not written: {0}", failure);
    };
    if (!ScreenCapture::PostLastFrame(world, o.capture, report, error)) {
        Log::Error("Capture not written: {0}", error);
        return false;
    }
    return true;
}

// After the scene loads: a fruit asked for with --fruit must be in the scene's sandbox.
bool CheckRequestedFruit(const World& world, const Options& o) {
    if (o.fruit.empty()) return true;
    const PeelSandbox* sandbox = PeelSandbox::instance.get();
    if (!sandbox) {
        Log::Warning("--fruit {0} has no effect: scene '{1}' has no peel sandbox", o.fruit, world.activeScene().name);
        return true;
    }
    if (sandbox->fruitFound) return true;
    Log::Error("The sandbox has no fruit named '{0}'", o.fruit);
    return false;
}

// Counts the completed levels at the end of every frame and, with --levels, ends the run a
// moment after the last one wanted.
void WatchLevels(World& world, autoplay::LevelTally& tally) {
    world.AddHook(FramePhase::EndOfFrame, [&world, &tally, quitting = false]() mutable {
        const double now = world.time().realtimeSinceStartup;
        if (tally.Observe(autoplay::SceneLevel(), now))
            Log::Info("Level {0} completed ({1} so far)", tally.levels().back().level, tally.levels().size());
        if (!quitting && tally.Done(now)) {
            quitting = true;
            world.RequestQuit(0);
        }
    });
}

// A game run (the boot scene's game manager, or a level scene) tells of its levels; the peel
// sandbox of its peel. A profiled run adds its frame times.
bool WriteSummary(const Options& o, const autoplay::LevelTally& tally, long frames, const FrameProfile* profile) {
    if (o.summary.empty()) return true;
    std::string error;
    std::optional<FrameProfile::Percentiles> timing;
    if (profile) timing = profile->FramePercentiles();
    bool written = false;
    if (tally.sawLevel() || GameManager::Instance) {
        autoplay::GameSummary summary = autoplay::CollectGameSummary(tally, frames);
        summary.timing = timing;
        written = autoplay::WriteSummaryFile(o.summary, summary, error);
    } else {
        autoplay::RunSummary summary = autoplay::CollectRunSummary(frames);
        summary.timing = timing;
        written = autoplay::WriteSummaryFile(o.summary, summary, error);
    }
    if (!written) {
        Log::Error("Summary not written: {0}", error);
        return false;
    }
    Log::Info("Summary written to {0}", o.summary);
    return true;
}

// A recorded script replays at its recorded frame times; other runs step 1/60 s.
long RunHeadless(FrameLoop& loop, const Options& o, const ScriptedInput* script) {
    constexpr double STEP = 1.0 / 60.0;
    if (!script || !script->hasSteps()) return loop.RunHeadless(o.frames, STEP);
    return loop.RunHeadless(o.frames, [script](double now) { return script->StepAt(now, STEP); });
}

// Logs the frame-time percentiles and writes the CSV.
bool WriteProfile(const FrameProfile& profile, const std::string& file) {
    const FrameProfile::Percentiles p = profile.FramePercentiles();
    Log::Info("Frame times (ms): p50 {0:.3f}, p95 {1:.3f}, p99 {2:.3f}, max {3:.3f} (frame {4})", p.p50, p.p95,
              p.p99, p.max, p.worstFrame);
    std::string error;
    if (!profile.WriteCsv(file, error)) {
        Log::Error(error);
        return false;
    }
    Log::Info("Frame profile written to {0}", file);
    return true;
}

} // namespace

bool SetUpFolders(const Options& o) {
    // The default data folder is named after the identifier: --app-id must be in force first.
    if (!o.appId.empty()) Application::SetIdentifier(o.appId);
    Application::SetContentPath(o.contentDir.empty() ? DefaultContentDir() : fs::path(o.contentDir));
    if (!o.dataDir.empty()) Application::SetPersistentDataPath(o.dataDir);
    // Printing the outbox or the stored settings only reads: no folder, no log file.
    if (o.printEvents || o.printPrefs) return true;
    std::error_code ec;
    fs::create_directories(Application::persistentDataPath(), ec);
    if (ec) {
        std::fprintf(stderr, "peelplate: cannot create the data folder %s: %s\n",
                     Application::persistentDataPath().c_str(), ec.message().c_str());
        return false;
    }
    Log::OpenFile((Application::persistentDataPath() / "peelplate.log").string());
    return true;
}

int RunGame(const Options& o) {
    bool failed = false;
    // Made before the world so that it outlives the world's renderer.
    const std::unique_ptr<Video> video = OpenVideo(o, failed);
    if (failed || !PrepareScreenshots(o)) return 1;
    if (o.headless) Screen::Set(o.width ? o.width : 1080, o.height ? o.height : 1920);
    autoplay::LevelTally tally(o.levels);
    // Made before the world too: the world's last frames may still ask for sounds.
    const std::unique_ptr<AudioSystem> audio = OpenAudio(o);
    // Made before the world, so that it outlives the world's last step.
    std::optional<FrameProfile> profile;
    if (!o.profile.empty()) profile.emplace();
    World world;
    std::string error;
    if (!BuildSettings::Apply(world, error)) {
        Log::Error(error);
        return 1;
    }
    Prefs::Open(PrefsFile());
    Random::InitState(o.seed.value_or(0));
    StartAudio(*audio, world);

    std::optional<ScriptedInput> script;
    if (!o.inputScript.empty()) {
        script = ScriptedInput::Load(o.inputScript, error);
        if (!script) {
            Log::Error(error);
            return 1;
        }
        Input::SetSource(&*script);
    }

    // Declared after the world, so that it goes before the world does.
    std::optional<autoplay::PeelBot> bot;
    if (o.autoplay) {
        bot.emplace(world, o.seed.value_or(0));
        bot->Install();
    }
    DemoFinger::Enable(o.autoplay);

    const int scene = o.scene.empty() ? 0 : ResolveScene(world, o.scene);
    if (scene < 0) {
        Log::Error("Scene '{}' is not in the build list", o.scene);
        return 1;
    }
    FrameLoop loop(world);
    loop.SetVideo(video.get());
    // Headless pictures are taken at chosen moments: the frames between are simulated, not drawn.
    if (o.headless) world.GetService<RenderSystem>().SetDrawOnDemand(true);
    // And its strips' meshes change on the same frames whatever the worker threads' timing.
    PeelDrawThreader::waitForDueJob = o.headless;
    world.GetService<RenderSystem>().SetPassTiming(o.renderPasses);
    // After the loop, so that it sees the events the loop's input poll delivered.
    InputRecorder recorder;
    if (!o.record.empty()) {
        if (!recorder.Open(o.record, o.seed.value_or(0), error)) {
            Log::Error(error);
            return 1;
        }
        recorder.Attach(loop, world);
    }
    if (profile) world.SetProfile(&*profile);
    if (!StartServices(o.appId)) return 1;
    if (o.consentDialog) TobrinSDK::GDPRMan::OpenFlow();
    DebugOverlay::Install(world, o.debugMenu);
    WatchLevels(world, tally);
    // Pictures are written on the picture writer's threads; their outcomes are logged here.
    world.AddHook(FramePhase::EndOfFrame, [] { ScreenCapture::ReportPictures(); });
    DRAV::CaptureScreenShot::InstallInEveryScene(world);
    WatchSceneRules(world);
    Debug::SetDrawingEnabled(o.debugLines);
    if (!o.fruit.empty()) PeelSandbox::RequestFruit(o.fruit);
    // Every load is logged, so that a run's log shows where the level cycle went.
    world.sceneLoaded.Subscribe([](const Scene& loaded) {
        Log::Info("Scene '{0}' loaded (build index {1})", loaded.name, loaded.buildIndex);
    });
    if (!world.LoadSceneNow(scene, error)) {
        Log::Error(error);
        return 1;
    }
    if (!CheckRequestedFruit(world, o)) return 1;
    const long frames = o.headless ? RunHeadless(loop, o, script ? &*script : nullptr) : loop.RunWindowed(o.frames);
    world.SetProfile(nullptr);
    bool captureWritten = false;
    const bool capturePosted = PostCapture(world, o, captureWritten);
    const bool profiled = !profile || WriteProfile(*profile, o.profile);
    // Every picture is on disk before the summary says the run is over.
    ScreenCapture::FinishPictures();
    const bool summarised = WriteSummary(o, tally, frames, profile ? &*profile : nullptr) && profiled;
    const bool captured = capturePosted && captureWritten && summarised;
    loop.Quit();
    Input::SetSource(nullptr);
    Log::Info("Ran {} frames", frames);
    if (!world.fatalError().empty()) return world.exitCode() != 0 ? world.exitCode() : 1;
    return captured ? world.exitCode() : 1;
}

int CheckContentCommand() {
    ContentReport report = CheckContent();
    report.filesChecked += CheckSounds(report.problems);
    // Content that loads may still be content the game cannot play.
    for (std::string& problem : CheckGameRules()) report.problems.push_back(std::move(problem));
    for (const std::string& problem : report.problems) std::fprintf(stderr, "%s\n", problem.c_str());
    std::printf("%d files checked, %zu problem%s\n", report.filesChecked, report.problems.size(),
                report.problems.size() == 1 ? "" : "s");
    return report.ok() ? 0 : 1;
}

int PrintPrefsCommand() {
    Prefs::Open(PrefsFile(), Prefs::OpenMode::ReadOnly);
    nlohmann::json out = nlohmann::json::array();
    for (const PrefEntry& e : Prefs::Entries()) {
        nlohmann::json entry{{"key", e.key}, {"kind", PrefKindName(e.kind())}};
        std::visit([&](const auto& v) { entry["value"] = v; }, e.value);
        out.push_back(std::move(entry));
    }
    std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return 0;
}

int PrintEventsCommand() {
    const fs::path file = Application::persistentDataPath() / Outbox::FILE_NAME;
    if (!fs::exists(file)) {
        std::fprintf(stderr, "peelplate: no outbox yet (%s does not exist)\n", file.c_str());
        return 0;
    }
    std::string error;
    if (!PrintOutbox(file, std::cout, error)) {
        std::fprintf(stderr, "peelplate: %s\n", error.c_str());
        return 1;
    }
    std::cout.flush();
    return 0;
}

} // namespace app

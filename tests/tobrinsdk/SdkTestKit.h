// Shared by the SDK layer's tests: recording stand-ins for the outside services (every call
// goes to one journal, in order), and a fixture with a fresh world, a loaded scene, the
// layer's process-wide state reset, and a way to let game time pass frame by frame.
#pragma once

#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Services.h"
#include "tobrinsdk/ABMan.h"
#include "tobrinsdk/AdjustMan.h"
#include "tobrinsdk/AppConfig.h"
#include "tobrinsdk/Centralizer.h"
#include "tobrinsdk/GACore.h"
#include "tobrinsdk/GDPRMan.h"
#include "tobrinsdk/HardAB.h"
#include "tobrinsdk/Tobrin.h"
#include "tobrinsdk/TobrinSplash.h"
#include "tobrinsdk/TobrinTypes.h"

#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sdktest {

using Journal = std::vector<std::string>;

class RecordingAttribution final : public engine::AttributionService {
public:
    explicit RecordingAttribution(Journal& journal) : journal_(journal) {}
    void Start(const engine::AttributionConfig& config) override {
        // The full configuration is copied here because the journal entry below carries only the
        // token.
        started.push_back(config);
        journal_.push_back("attribution.Start " + config.appToken);
    }
    void TrackEvent(const std::string& eventToken) override {
        journal_.push_back("attribution.TrackEvent " + eventToken);
    }
    void OnPause() override { journal_.push_back("attribution.OnPause"); }
    void OnResume() override { journal_.push_back("attribution.OnResume"); }
    void GdprForgetMe() override { journal_.push_back("attribution.GdprForgetMe"); }

    std::vector<engine::AttributionConfig> started;

private:
    Journal& journal_;
};

// Initialised from the start, or on Init: at once, or when the test completes it.
class RecordingSocial final : public engine::SocialService {
public:
    explicit RecordingSocial(Journal& journal) : journal_(journal) {}
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitComplete) override {
        journal_.push_back("social.Init");
        // Stored before the check below, since CompleteInit takes the callback from this member.
        // With completion switched off it stays here until the test calls CompleteInit itself.
        pending_ = std::move(onInitComplete);
        if (completeInitAtOnce) CompleteInit();
    }
    void ActivateApp() override { journal_.push_back("social.ActivateApp"); }
    void LogAppEvent(const std::string& name,
                     const std::map<std::string, int>& parameters) override {
        std::string text = "social.LogAppEvent " + name;
        // A std::map is walked in key order, so the text does not depend on how the caller filled
        // it. One parameter TP of 2 gives "social.LogAppEvent time_passed TP=2".
        for (const auto& [key, value] : parameters)
            text += fmt::format(" {0}={1}", key, value);
        journal_.push_back(text);
    }
    void CompleteInit() {
        // Set before the callback runs, so that code inside it already finds the SDK initialised.
        initialized = true;
        // The member is emptied before the call, so a second CompleteInit does not run the
        // callback again. With no Init before it, only the flag changes.
        if (auto done = std::exchange(pending_, {})) done();
    }

    bool initialized = false;
    // Read inside Init, so a test that wants a late completion has to clear it before the module
    // starts.
    bool completeInitAtOnce = true;

private:
    Journal& journal_;
    std::function<void()> pending_;
};

class RecordingAnalytics final : public engine::AnalyticsService {
public:
    explicit RecordingAnalytics(Journal& journal) : journal_(journal) {}
    // Leaves a trace and keeps no state, so repeated initialisation shows up as repeated entries.
    void Initialize() override { journal_.push_back("analytics.Initialize"); }
    void NewDesignEvent(const std::string& eventId) override {
        journal_.push_back("analytics.NewDesignEvent " + eventId);
    }

private:
    Journal& journal_;
};

// Static state survives from one test to the next within the process, so SetUp and TearDown both
// call this. A class of the SDK layer that gains static state needs its reset added here, or
// results will depend on the order of the tests.
inline void ResetSdkState() {
    TobrinSDK::Tobrin::ResetForTests();
    TobrinSDK::TobrinSplash::ResetForTests();
    TobrinSDK::AdjustMan::ResetForTests();
    TobrinSDK::GACore::ResetForTests();
    TobrinSDK::Centralizer::ResetForTests();
    TobrinSDK::AppConfig::ResetForTests();
    TobrinSDK::ABMan::ResetForTests();
    TobrinSDK::GDPRMan::ResetForTests();
    TobrinSDK::HardAB::ResetForTests();
    engine::ClearSettingRegistriesForTests<TobrinSDK::HardDataRegistry>();
    engine::Prefs::Reset();
    engine::Services::Reset();
    engine::Application::Reset();
    engine::Assets::Reset();
}

class SdkTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.05f; // seconds per test frame

    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        TobrinSDK::RegisterTypes();
        ResetSdkState();
        engine::Services::SetAttribution(attribution);
        engine::Services::SetSocial(social);
        engine::Services::SetAnalytics(analytics);
        world.SetBuildScenes({{"boot", "scenes/boot.json"}, {"level", "scenes/level.json"}});
        // The loader reports success without reading anything, so the scene files named above need
        // not exist and the loaded scene gets no content from them.
        world.SetSceneLoader(
            [](engine::World&, const engine::SceneEntry&, std::string&) { return true; });
        std::string error;
        // A failed load ends the setup with its message, since the tests rely on a loaded scene.
        ASSERT_TRUE(world.LoadSceneNow(0, error)) << error;
    }
    void TearDown() override {
        ResetSdkState();
        engine::Log::SetConsoleEnabled(true);
    }

    // Steps frames of FRAME seconds until `seconds` of game time have passed.
    void Advance(float seconds) {
        // The small margin absorbs rounding in the summed frame times, which could otherwise cost
        // an extra frame. Time moves in whole frames, so Advance(0.12f) runs three and ends near
        // 0.15 seconds; zero runs none.
        const double end = world.time().time + static_cast<double>(seconds) - 1e-6;
        while (world.time().time < end)
            world.Step(FRAME);
    }
    // Steps frames until the SDK layer is ready, at most `limit` seconds; the game time it took.
    double SecondsUntilReady(float limit = 5.0f) {
        const double start = world.time().time;
        // Returns 0 when the layer is ready already. The limit keeps a layer that never gets ready
        // from hanging the test; the result is then about `limit`, so a test should also check
        // readiness itself.
        while (!TobrinSDK::Tobrin::IsReady() && world.time().time < start + limit)
            world.Step(FRAME);
        return world.time().time - start;
    }
    // How many journal entries equal `entry`.
    int Calls(const std::string& entry) const {
        int n = 0;
        // Compares whole entries: "attribution.Start" does not count "attribution.Start
        // testtoken001".
        for (const std::string& e : journal)
            n += e == entry;
        return n;
    }
    // The information lines logged, in order.
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines())
            if (line.type == engine::LogType::Info) out.push_back(line.text);
        return out;
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines())
            if (line.type == engine::LogType::Error) out.push_back(line.text);
        return out;
    }

    engine::World world;
    engine::LogCapture log;
    Journal journal;
    std::shared_ptr<RecordingAttribution> attribution =
        std::make_shared<RecordingAttribution>(journal);
    std::shared_ptr<RecordingSocial> social = std::make_shared<RecordingSocial>(journal);
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>(journal);
};

} // namespace sdktest

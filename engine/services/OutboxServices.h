// The embedded default behind every service port: each call goes to the outbox with its
// arguments, while the player's analytics permission is on (the forget-device request goes
// always). No call reaches a real SDK; the social SDK reports itself initialised as soon as
// Init is called.
#pragma once

#include "engine/services/Outbox.h"
#include "engine/services/Services.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// One service's way into a shared outbox. Send drops the call while ServiceGate says no;
// SendAlways is for the calls that carry out the player's own privacy request.
class OutboxChannel {
public:
    OutboxChannel(std::shared_ptr<Outbox> outbox, std::string service);

    void Send(std::string_view call, const nlohmann::ordered_json& args) const;
    void SendAlways(std::string_view call, const nlohmann::ordered_json& args) const;

private:
    std::shared_ptr<Outbox> outbox_;
    std::string service_;
};

// Service "attribution"; calls Start (the configuration's fields), TrackEvent (eventToken),
// OnPause, OnResume, GdprForgetMe.
class OutboxAttribution final : public AttributionService {
public:
    explicit OutboxAttribution(std::shared_ptr<Outbox> outbox);
    void Start(const AttributionConfig& config) override;
    void TrackEvent(const std::string& eventToken) override;
    void OnPause() override;
    void OnResume() override;
    void GdprForgetMe() override;

private:
    OutboxChannel channel_;
};

// Service "social"; calls Init, ActivateApp, LogAppEvent (name, parameters). Init marks the
// SDK initialised and runs its callback before returning, whatever the permission says:
// only the record of the call is subject to it.
class OutboxSocial final : public SocialService {
public:
    explicit OutboxSocial(std::shared_ptr<Outbox> outbox);
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name,
                     const std::map<std::string, int>& parameters) override;

private:
    OutboxChannel channel_;
    bool initialized_ = false;
};

// Service "analytics"; calls Initialize, NewDesignEvent (eventId).
class OutboxAnalytics final : public AnalyticsService {
public:
    explicit OutboxAnalytics(std::shared_ptr<Outbox> outbox);
    void Initialize() override;
    void NewDesignEvent(const std::string& eventId) override;

private:
    OutboxChannel channel_;
};

// Service "publisherAnalytics"; calls GameStarted, LevelStarted, LevelCompleted, LevelFailed,
// LevelRestarted (level, attempt, score: a number or null), HideDebugOverlay.
class OutboxPublisherAnalytics final : public PublisherAnalyticsService {
public:
    explicit OutboxPublisherAnalytics(std::shared_ptr<Outbox> outbox);
    void GameStarted() override;
    void LevelStarted(const LevelEvent& e) override;
    void LevelCompleted(const LevelEvent& e) override;
    void LevelFailed(const LevelEvent& e) override;
    void LevelRestarted(const LevelEvent& e) override;
    void HideDebugOverlay() override;

private:
    OutboxChannel channel_;
};

// Opens the outbox at `file` (normally Application::persistentDataPath() / Outbox::FILE_NAME)
// and installs the four ports above on it, sharing one connection. Called once at start;
// Services::Reset() lets go of the file.
void InstallOutboxServices(const std::filesystem::path& file);

} // namespace engine

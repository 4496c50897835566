// Ports for the outside services the game talks to: attribution, the social SDK, analytics and
// the publisher's analytics. The game calls them through Services::...(); what stands behind a
// port is chosen by the program: by default every call goes to the durable outbox in the data
// folder (engine/services/Outbox.h), tests install recorders.
//
// The player's stored analytics permission gates every event sent outside: while it is off,
// calls other than the forget-device request are dropped (see ServiceGate).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// The attribution SDK's start configuration.
struct AttributionConfig {
    std::string appToken;
    std::string environment = "production";
    bool allowSuppressLogLevel = false;
    std::string logLevel = "info";
    bool sendInBackground = false;
    bool eventBufferingEnabled = false;
    bool launchDeferredDeeplink = true;
    double delayStart = 0.0; // seconds
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void Start(const AttributionConfig& config) = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;
    // Asks the service to forget this device; delivered whatever the analytics permission.
    virtual void GdprForgetMe() = 0;
};

class SocialService {
public:
    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    // `onInitComplete` runs once when the SDK is ready (possibly before Init returns).
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name,
                             const std::map<std::string, int>& parameters) = 0;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& eventId) = 0;
};

// The publisher's analytics: game and level events with their values.
struct LevelEvent {
    int level = 0;
    int attempt = 0;
    std::optional<int> score; // none: "no score"
};

class PublisherAnalyticsService {
public:
    virtual ~PublisherAnalyticsService() = default;
    virtual void GameStarted() = 0;
    virtual void LevelStarted(const LevelEvent& e) = 0;
    virtual void LevelCompleted(const LevelEvent& e) = 0;
    virtual void LevelFailed(const LevelEvent& e) = 0;
    virtual void LevelRestarted(const LevelEvent& e) = 0;
    virtual void HideDebugOverlay() = 0;
};

// The ports in force. Process-wide, main thread only; Reset() (tests) returns to the
// defaults, which discard every call until the program installs its implementations (the
// default social port initialises at once, so that nothing waits on it). Setting a null
// service puts the default back. A port's reference is valid until the next Set or Reset.
// The program installs the outbox-backed ports with InstallOutboxServices (OutboxServices.h).
class Services {
public:
    static AttributionService& attribution();
    static SocialService& social();
    static AnalyticsService& analytics();
    static PublisherAnalyticsService& publisherAnalytics();

    static void SetAttribution(std::shared_ptr<AttributionService> service);
    static void SetSocial(std::shared_ptr<SocialService> service);
    static void SetAnalytics(std::shared_ptr<AnalyticsService> service);
    static void SetPublisherAnalytics(std::shared_ptr<PublisherAnalyticsService> service);

    static void Reset();
};

// The stored analytics permission, read at every call: the TobrinSDK consent setting
// "GDPR_ANALYTICS" (a bool stored as int 1/0 in the engine's stored settings), on when absent,
// off when 0, and off when the key holds a float or a string (not the setting's own writing).
class ServiceGate {
public:
    static constexpr const char* ANALYTICS_PERMISSION_KEY = "GDPR_ANALYTICS";
    static bool AnalyticsAllowed();
};

} // namespace engine

// The registry of service ports and the analytics permission. Until the program installs its
// implementations, each port is a stand-in that drops every call.
#include "engine/services/Services.h"

#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

// Calls are dropped, not queued: nothing made before a real port is installed is replayed to it
// later.
class DiscardAttribution final : public AttributionService {
public:
    void Start(const AttributionConfig&) override {}
    void TrackEvent(const std::string&) override {}
    void OnPause() override {}
    void OnResume() override {}
    void GdprForgetMe() override {}
};

// Initialises at once, so that nothing waiting for the social SDK waits forever.
class DiscardSocial final : public SocialService {
public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override {
        // Set before the callback, so that code run by it already sees IsInitialized() return
        // true.
        initialized_ = true;
        // An empty std::function would throw if called.
        if (onInitComplete) onInitComplete();
    }
    void ActivateApp() override {}
    void LogAppEvent(const std::string&, const std::map<std::string, int>&) override {}

private:
    bool initialized_ = false;
};

class DiscardAnalytics final : public AnalyticsService {
public:
    void Initialize() override {}
    void NewDesignEvent(const std::string&) override {}
};

class DiscardPublisherAnalytics final : public PublisherAnalyticsService {
public:
    void GameStarted() override {}
    void LevelStarted(const LevelEvent&) override {}
    void LevelCompleted(const LevelEvent&) override {}
    void LevelFailed(const LevelEvent&) override {}
    void LevelRestarted(const LevelEvent&) override {}
    void HideDebugOverlay() override {}
};

struct Registry {
    std::shared_ptr<AttributionService> attribution = std::make_shared<DiscardAttribution>();
    std::shared_ptr<SocialService> social = std::make_shared<DiscardSocial>();
    std::shared_ptr<AnalyticsService> analytics = std::make_shared<DiscardAnalytics>();
    std::shared_ptr<PublisherAnalyticsService> publisherAnalytics =
        std::make_shared<DiscardPublisherAnalytics>();
};

// Built on first use, so the ports also work when another file's static initialiser asks for one,
// whatever the order of initialisation.
Registry& State() {
    static Registry registry;
    return registry;
}

// Discard is named by the caller, since it cannot be deduced from the arguments; Port follows from
// the slot.
template <class Discard, class Port>
void Install(std::shared_ptr<Port>& slot, std::shared_ptr<Port> service) {
    // Overwriting the slot lets go of the previous port, which is destroyed here if nobody else
    // shares it.
    slot = service ? std::move(service) : std::make_shared<Discard>();
}

} // namespace

// Hands out a plain reference without a share of ownership, so callers should fetch the port for
// each use instead of storing it.
AttributionService& Services::attribution() {
    return *State().attribution;
}
SocialService& Services::social() {
    return *State().social;
}
AnalyticsService& Services::analytics() {
    return *State().analytics;
}
PublisherAnalyticsService& Services::publisherAnalytics() {
    return *State().publisherAnalytics;
}

void Services::SetAttribution(std::shared_ptr<AttributionService> service) {
    Install<DiscardAttribution>(State().attribution, std::move(service));
}
void Services::SetSocial(std::shared_ptr<SocialService> service) {
    Install<DiscardSocial>(State().social, std::move(service));
}
void Services::SetAnalytics(std::shared_ptr<AnalyticsService> service) {
    Install<DiscardAnalytics>(State().analytics, std::move(service));
}
void Services::SetPublisherAnalytics(std::shared_ptr<PublisherAnalyticsService> service) {
    Install<DiscardPublisherAnalytics>(State().publisherAnalytics, std::move(service));
}

void Services::Reset() {
    State() = Registry{};
}

bool ServiceGate::AnalyticsAllowed() {
    // The kind is looked up before the value because an absent key and a stored 0 give opposite
    // answers. Absent allows, int 1 allows, int 0 refuses, and a float 1.0 refuses without its
    // value being read.
    const std::optional<PrefKind> kind = Prefs::KindOf(ANALYTICS_PERMISSION_KEY);
    if (!kind) return true;
    // A value of another kind was not written by the consent setting; when in doubt about a
    // permission, the answer is no.
    return *kind == PrefKind::Int && Prefs::GetInt(ANALYTICS_PERMISSION_KEY) != 0;
}

} // namespace engine

// The outbox-backed service ports: each call becomes one outbox row whose arguments are the
// call's parameters by name.
#include "engine/services/OutboxServices.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Args = nlohmann::ordered_json;

// Built as an object on purpose: a default-constructed value is null, and the row's arguments
// would read null instead of {}. One shared constant serves the calls without parameters.
const Args& NoArgs() {
    static const Args none = Args::object();
    return none;
}

Args LevelArgs(const LevelEvent& e) {
    // Score goes in as null first, so the key is present in every row and keeps its third place.
    // Level 3, attempt 2 without a score gives {"level":3,"attempt":2,"score":null}.
    Args args = {{"level", e.level}, {"attempt", e.attempt}, {"score", nullptr}};
    // Tests whether a score is present, not its value, so a score of 0 is written as 0 and not as
    // null. The assignment replaces the null in place, leaving the key order as it was.
    if (e.score) args["score"] = *e.score;
    return args;
}

} // namespace

// --- OutboxChannel -----------------------------------------------------------------------

OutboxChannel::OutboxChannel(std::shared_ptr<Outbox> outbox, std::string service)
    : outbox_(std::move(outbox)), service_(std::move(service)) {}

void OutboxChannel::Send(std::string_view call, const nlohmann::ordered_json& args) const {
    // Read at every call: the player may change the permission at any moment.
    if (ServiceGate::AnalyticsAllowed()) SendAlways(call, args);
}

// Send ends here as well once the permission check has passed, so both ways in write under the
// same service name.
void OutboxChannel::SendAlways(std::string_view call, const nlohmann::ordered_json& args) const {
    outbox_->Record(service_, call, args);
}

// --- OutboxAttribution -------------------------------------------------------------------

OutboxAttribution::OutboxAttribution(std::shared_ptr<Outbox> outbox)
    : channel_(std::move(outbox), "attribution") {}

void OutboxAttribution::Start(const AttributionConfig& config) {
    // Each inner pair starts with a string, so the braces build a JSON object whose keys keep this
    // order in the stored text. The names are written out here, so renaming a config field does
    // not change what is recorded.
    channel_.Send("Start", {{"appToken", config.appToken},
                            {"environment", config.environment},
                            {"allowSuppressLogLevel", config.allowSuppressLogLevel},
                            {"logLevel", config.logLevel},
                            {"sendInBackground", config.sendInBackground},
                            {"eventBufferingEnabled", config.eventBufferingEnabled},
                            {"launchDeferredDeeplink", config.launchDeferredDeeplink},
                            {"delayStart", config.delayStart}});
}

void OutboxAttribution::TrackEvent(const std::string& eventToken) {
    // Both pairs of braces are needed: they make an object such as {"eventToken":"abc"}, while a
    // single pair would make the two-element array ["eventToken","abc"].
    channel_.Send("TrackEvent", {{"eventToken", eventToken}});
}

void OutboxAttribution::OnPause() {
    channel_.Send("OnPause", NoArgs());
}

void OutboxAttribution::OnResume() {
    channel_.Send("OnResume", NoArgs());
}

void OutboxAttribution::GdprForgetMe() {
    // The player's own request to be forgotten: withholding it for lack of consent would
    // turn the permission against the player.
    channel_.SendAlways("GdprForgetMe", NoArgs());
}

// --- OutboxSocial ------------------------------------------------------------------------

OutboxSocial::OutboxSocial(std::shared_ptr<Outbox> outbox)
    : channel_(std::move(outbox), "social") {}

void OutboxSocial::Init(std::function<void()> onInitComplete) {
    // Handed over before the callback runs, so that calls the callback makes are recorded after
    // Init.
    channel_.Send("Init", NoArgs());
    // Set before the callback, which may ask IsInitialized() and must get true. It stays true from
    // then on, and a second Init records and calls back again.
    initialized_ = true;
    // Calling an empty std::function throws, so a caller without a callback may pass nullptr.
    if (onInitComplete) onInitComplete();
}

void OutboxSocial::ActivateApp() {
    channel_.Send("ActivateApp", NoArgs());
}

void OutboxSocial::LogAppEvent(const std::string& name,
                               const std::map<std::string, int>& parameters) {
    // The map becomes a nested object with its keys in the map's sorted order, not the order they
    // were added: b=2 and a=1 are written as {"a":1,"b":2}.
    channel_.Send("LogAppEvent", {{"name", name}, {"parameters", Args(parameters)}});
}

// --- OutboxAnalytics ---------------------------------------------------------------------

OutboxAnalytics::OutboxAnalytics(std::shared_ptr<Outbox> outbox)
    : channel_(std::move(outbox), "analytics") {}

void OutboxAnalytics::Initialize() {
    channel_.Send("Initialize", NoArgs());
}

void OutboxAnalytics::NewDesignEvent(const std::string& eventId) {
    channel_.Send("NewDesignEvent", {{"eventId", eventId}});
}

// --- OutboxPublisherAnalytics ------------------------------------------------------------

OutboxPublisherAnalytics::OutboxPublisherAnalytics(std::shared_ptr<Outbox> outbox)
    : channel_(std::move(outbox), "publisherAnalytics") {}

void OutboxPublisherAnalytics::GameStarted() {
    channel_.Send("GameStarted", NoArgs());
}

void OutboxPublisherAnalytics::LevelStarted(const LevelEvent& e) {
    // The four level calls share one argument layout, so only the call name tells their rows
    // apart.
    channel_.Send("LevelStarted", LevelArgs(e));
}

void OutboxPublisherAnalytics::LevelCompleted(const LevelEvent& e) {
    channel_.Send("LevelCompleted", LevelArgs(e));
}

void OutboxPublisherAnalytics::LevelFailed(const LevelEvent& e) {
    channel_.Send("LevelFailed", LevelArgs(e));
}

void OutboxPublisherAnalytics::LevelRestarted(const LevelEvent& e) {
    channel_.Send("LevelRestarted", LevelArgs(e));
}

void OutboxPublisherAnalytics::HideDebugOverlay() {
    channel_.Send("HideDebugOverlay", NoArgs());
}

// --- Installation ------------------------------------------------------------------------

void InstallOutboxServices(const std::filesystem::path& file) {
    // Opened with the default capacity. Each port's channel holds a share, and the local one ends
    // with this function, so the outbox lives until the last of the four ports is released.
    const auto outbox = std::make_shared<Outbox>(file);
    // Each Set replaces the port in force, so calls made before this point went to the earlier
    // port and do not appear in the outbox.
    Services::SetAttribution(std::make_shared<OutboxAttribution>(outbox));
    Services::SetSocial(std::make_shared<OutboxSocial>(outbox));
    Services::SetAnalytics(std::make_shared<OutboxAnalytics>(outbox));
    Services::SetPublisherAnalytics(std::make_shared<OutboxPublisherAnalytics>(outbox));
}

} // namespace engine

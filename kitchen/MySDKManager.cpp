// Level events: log lines in their colours and the publisher's analytics events.
#include "kitchen/MySDKManager.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"

#include <fmt/format.h>
#include <string>

namespace {

// "07" for 7, "123" for 123.
std::string LevelText(int level) {
    return fmt::format("{:02}", level);
}

// The four level reports build their event here, so they differ only in the service method that
// receives it. The level travels as a plain number: level 7 is 07 in the log line but 7 in the
// event.
engine::LevelEvent EventOf(int level) {
    return engine::LevelEvent{level, 0, std::nullopt};
}

} // namespace

void MySDKManager::InitializeOnStart() {
    engine::PublisherAnalyticsService& sdk = engine::Services::publisherAnalytics();
    sdk.GameStarted();
    sdk.HideDebugOverlay();
}

// Logs first and reports second, as the other three level methods do. Nothing is remembered
// between calls, so calling twice for one level reports it twice.
void MySDKManager::LogLevelStarted(int level) {
    engine::Log::Info("<b>Level Started:    </b><color=yellow>{0}</color>", LevelText(level));
    engine::Services::publisherAnalytics().LevelStarted(EventOf(level));
}

void MySDKManager::LogLevelComplete(int level) {
    engine::Log::Info("<b>Level Completed:    </b><color=green>{0}</color>", LevelText(level));
    engine::Services::publisherAnalytics().LevelCompleted(EventOf(level));
}

void MySDKManager::LogLevelFailed(int level) {
    engine::Log::Info("<b>Level Failed:    </b><color=red>{0}</color>", LevelText(level));
    engine::Services::publisherAnalytics().LevelFailed(EventOf(level));
}

void MySDKManager::LogLevelRestart(int level) {
    // The colour is a hex red-green-blue value here, while the other three events use colour
    // names.
    engine::Log::Info("<b>Level Restarted:    </b><color=#ee82ee>{0}</color>", LevelText(level));
    engine::Services::publisherAnalytics().LevelRestarted(EventOf(level));
}

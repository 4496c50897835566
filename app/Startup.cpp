#include "app/Startup.h"

#include "tobrinsdk/AppConfig.h"
#include "tobrinsdk/Tobrin.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/Outbox.h"
#include "engine/services/OutboxServices.h"

#include <string>
#include <utility>
#include <vector>

namespace app {

bool StartServices(const std::string& appIdOverride) {
    // A broken configuration stops the start, with the content check's messages: played on
    // defaults, the game would report to the services under the wrong tokens.
    std::vector<std::string> problems;
    TobrinSDK::AppConfig config = TobrinSDK::AppConfig::Read(TobrinSDK::AppConfig::DefaultFile(), &problems);
    for (const std::string& problem : problems) engine::Log::Error(problem);
    if (!problems.empty()) return false;
    TobrinSDK::AppConfig::Install(std::move(config), appIdOverride);
    engine::InstallOutboxServices(engine::Application::persistentDataPath() / engine::Outbox::FILE_NAME);
    return TobrinSDK::Tobrin::InitialLoad();
}

} // namespace app

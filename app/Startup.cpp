#include "app/Startup.h"

#include "tobrinsdk/AppConfig.h"
#include "tobrinsdk/Tobrin.h"

#include "engine/core/Application.h"
#include "engine/services/Outbox.h"
#include "engine/services/OutboxServices.h"

namespace app {

bool StartServices(const std::string& appIdOverride) {
    TobrinSDK::AppConfig::Install(TobrinSDK::AppConfig::Read(TobrinSDK::AppConfig::DefaultFile()), appIdOverride);
    engine::InstallOutboxServices(engine::Application::persistentDataPath() / engine::Outbox::FILE_NAME);
    return TobrinSDK::Tobrin::InitialLoad();
}

} // namespace app

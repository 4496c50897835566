#include "app/GameTypes.h"

#include "drav/DravTypes.h"
#include "engine/core/Transform.h"
#include "tobrinsdk/TobrinTypes.h"

namespace app {

void RegisterGameTypes() {
    engine::Transform::StaticType();
    DRAV::RegisterTypes();
    TobrinSDK::RegisterTypes();
}

} // namespace app

/*
 * Gathers the registration calls of the engine, the SDK layers and the game in one function, to be
 * run before anything looks a component type up by name, as the scene rules do.
 */
#include "app/GameTypes.h"

#include "app/debug/DebugOverlay.h"

#include "drav/DravTypes.h"
#include "economy/EconomyTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "kitchen/KitchenTypes.h"
#include "knife/KnifeTypes.h"
#include "peeling/PeelingTypes.h"
#include "shell/ShellTypes.h"
#include "tobrinsdk/TobrinTypes.h"

namespace app {

void RegisterGameTypes() {
    // Called for its effect, the result is dropped: asking for the type registers it.
    engine::Transform::StaticType();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAnimTypes();
    engine::RegisterUiTypes();
    DRAV::RegisterTypes();
    TobrinSDK::RegisterTypes();
    RegisterShellTypes();
    RegisterPeelingTypes();
    RegisterKnifeTypes();
    RegisterKitchenTypes();
    app::DebugOverlay::StaticType();
    RegisterEconomyTypes();
}

} // namespace app

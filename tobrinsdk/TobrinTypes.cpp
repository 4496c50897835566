// The list of TobrinSDK's component types.
#include "tobrinsdk/TobrinTypes.h"

#include "tobrinsdk/ABMan.h"
#include "tobrinsdk/AdjustMan.h"
#include "tobrinsdk/Centralizer.h"
#include "tobrinsdk/FaceBookMan.h"
#include "tobrinsdk/FireBaseMan.h"
#include "tobrinsdk/GDPRFlowController.h"
#include "tobrinsdk/GDPRMan.h"
#include "tobrinsdk/GameAnalyticsMan.h"
#include "tobrinsdk/MAXMan.h"
#include "tobrinsdk/QuickLinkButton.h"
#include "tobrinsdk/TestABController.h"
#include "tobrinsdk/TestABDataChangeUI.h"
#include "tobrinsdk/Tobrin.h"
#include "tobrinsdk/TobrinSplash.h"

namespace TobrinSDK {

// The calls are made for their effect, as the types they return are dropped. Content refers to a
// component by its type's name, and the name is looked up among the registered types, so this has
// to run before such content is loaded. A component type added to the SDK needs its own call here.
void RegisterTypes() {
    Centralizer::StaticType();
    Tobrin::StaticType();
    TobrinSplash::StaticType();
    AdjustMan::StaticType();
    FaceBookMan::StaticType();
    GameAnalyticsMan::StaticType();
    FireBaseMan::StaticType();
    MAXMan::StaticType();
    ABMan::StaticType();
    GDPRMan::StaticType();
    GDPRFlowController::StaticType();
    QuickLinkButton::StaticType();
    TestABController::StaticType();
    TestABDataChangeUI::StaticType();
}

} // namespace TobrinSDK

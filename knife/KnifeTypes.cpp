// The list of the knife's component types.
#include "knife/KnifeTypes.h"

#include "knife/AutoDamper.h"
#include "knife/CameraAndToolController.h"
#include "knife/CompletionStars.h"
#include "knife/DragReporter.h"
#include "knife/FreePeelDemo.h"
#include "knife/GestureReadout.h"
#include "knife/InputManager.h"
#include "knife/MapPanController.h"
#include "knife/PeelController.h"
#include "knife/HDRColorBlink.h"
#include "knife/LaggingEdgePointerController.h"
#include "knife/PeelDebugReadout.h"
#include "knife/PeelGameManager.h"
#include "knife/PeelSandbox.h"
#include "knife/Rotate.h"
#include "knife/RotationSpeedManager.h"
#include "knife/SpinController.h"

// The returned values are dropped: the calls are made only for the registration they cause, so the
// list must have run before content naming one of these types is loaded. A component type added to
// the knife needs its header above and a line here; if the line is left out the program still
// builds, but this function no longer registers that type.
void RegisterKnifeTypes() {
    CameraAndToolController::StaticType();
    LaggingEdgePointerController::StaticType();
    RotationSpeedManager::StaticType();
    Rotate::StaticType();
    SpinController::StaticType();
    AutoDamper::StaticType();
    PeelGameManager::StaticType();
    HDRColorBlink::StaticType();
    PeelSandbox::StaticType();
    PeelDebugReadout::StaticType();
    CompletionStars::StaticType();
    InputManager::StaticType();
    DragReporter::StaticType();
    MapPanController::StaticType();
    PeelController::StaticType();
    FreePeelDemo::StaticType();
    GestureReadout::StaticType();
}

// A fixed-rate spin about the object's own axes.
#include "knife/SpinController.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

// Turns its object every frame by spinRate times the frame time: 90 about y over 0.02 seconds adds
// 1.8 degrees.
PP_DEFINE_TYPE(SpinController)

void SpinController::Reflect(engine::TypeBuilder<SpinController>& t) {
    t.Field<&SpinController::spinRate>("spinRate");
}

void SpinController::Update() {
    transform()->Rotate(spinRate * engine::Time::deltaTime(), engine::Space::Self);
}

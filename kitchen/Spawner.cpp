// The one-shot spawner.
#include "kitchen/Spawner.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"

// Start does the whole job: with no prefab it logs a warning naming the object and stops,
// otherwise it makes one instance and keeps no reference to it.
PP_DEFINE_TYPE(Spawner)

void Spawner::Reflect(engine::TypeBuilder<Spawner>& t) {
    t.Field<&Spawner::prefab>("prefab");
}

void Spawner::Start() {
    if (!prefab) {
        engine::Log::Warning("Spawner on {0}: no prefab to spawn", name());
        return;
    }
    engine::Instantiate(prefab.get(), engine::Vector3(0.0f), engine::quat::identity,
                        transform()->parent());
}

/*
 * Forwards a component's requests through its game object, enable changes to the world and
 * routines to the world's scheduler, so a component must be attached before these calls:
 * gameObject_ starts out null.
 */
#include "engine/core/Component.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

const TypeInfo& Component::StaticType() {
    static const TypeInfo& info = [] () -> const TypeInfo& {
        static TypeInfo t;
        t.name = "Component";
        t.cppType = typeid(Component);
        return t;
    }();
    return info;
}

Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name; }

void Component::SetEnabled(bool value) {
    // Setting the current value again is ignored, so the world hears only of real changes, after
    // the flag is stored.
    if (enabled_ == value) return;
    enabled_ = value;
    gameObject_->world().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy() && !gameObject_->dormant();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // enabled_ is not tested here, so a disabled component on an active object can still start
    // routines.
    if (!gameObject_->activeInHierarchy() || gameObject_->dormant()) {
        Log::Error("Routine couldn't be started because the game object '{}' is inactive",
                   gameObject_->name);
        return {};
    }
    return gameObject_->world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { gameObject_->world().routines().Stop(handle); }

void Component::StopAllRoutines() { gameObject_->world().routines().StopAll(this); }

} // namespace engine

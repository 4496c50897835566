// Actions: the base of the per-level scripts whose operations the action list calls. It has
// no operations of its own, only the references every level script shares; a script offers
// its operations to the action list by registering them with ActionMethods.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Actions : public engine::Component {
    PP_COMPONENT(Actions, engine::Component)

    engine::Ref<engine::GameObject> cuttingBoard; // the chopping board

    static void Reflect(engine::TypeBuilder<Actions>& t);
};

// PooledItem: the marker on every object that Pool hands out. It remembers the template the
// object was made from, whether the object is in use, and how often it has been handed out.
// An instance placed in a scene in advance as a free pool entry (authored with `alive` false
// and `original` set) registers itself with the pool when it is created; an instance that is
// destroyed by the engine while in use (a scene unload) hands itself back to the pool, whose
// next cleaning then drops it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace DRAV {

class PooledItem : public engine::Component {
    PP_COMPONENT(PooledItem, engine::Component)

    bool alive = true; // in use (handed out, active); false while in its template's free list
    int useCount = 0;  // times handed out
    engine::Ref<engine::GameObject> original; // the template

    static void Reflect(engine::TypeBuilder<PooledItem>& t);

    // The object's marker, or null. (The `alive` field hides Object::alive() in this class,
    // which GameObject::GetComponent<T> calls on T; this lookup goes through Component.)
    static PooledItem* Of(const engine::GameObject& object);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace DRAV

// Pool: recycles scene objects made from templates. Callers ask the pool for an instance of
// a template instead of instantiating it, and hand instances back to Pool::Destroy instead of
// destroying them; a returned instance is deactivated and kept on its template's free list,
// and the most recently returned one is handed out first. Every pooled instance carries a
// PooledItem.
//
// The pool's maps are process-wide and live for the whole run. They key objects by slot and
// generation, never by address, so an entry of a destroyed object can never be mistaken for a
// later object; free-list entries are weak references, and entries whose objects died are
// dropped by the cleaning that runs on every hand-out. Main thread only.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"

namespace DRAV {

class PooledItem;

class Pool {
public:
    Pool() = delete;

    // The default parent of pooled instances. When it is missing, handing out looks for (or
    // makes) a scene object named "PoolKeeper", and returning with `shouldTrash` makes a
    // scene object named "PoolManager". It lives as long as its scene.
    static inline engine::Ref<engine::Transform> UnmanagedPooledObjectParent;

    // A free instance of `original` or a new one, active, at position zero and rotation
    // identity, under `parent` (the default parent when none).
    static engine::GameObject* Instantiate(engine::GameObject* original, engine::Transform* parent);
    // The same at a world position and rotation. A free instance that is still marked in use
    // logs "Pool Error On - {0}" and is handed out anyway. Null (with an error) when
    // `original` is missing.
    static engine::GameObject* Instantiate(engine::GameObject* original, const engine::Vector3& position,
                                           const engine::Quaternion& rotation, engine::Transform* parent);

    // Whether the pool has made or registered this object.
    static bool IsPooled(const engine::GameObject* gameObject);

    // Returns a pooled object to its free list: not in use, inactive, and with `shouldTrash`
    // moved under the default parent (else it stays where it is). An object the pool does
    // not know is destroyed through the engine. A second return logs "Tried to destroy an
    // object twice - {0}" and changes nothing. A missing object does nothing.
    static void Destroy(engine::GameObject* gameObject, bool shouldTrash);

    // Adds an authored, not-in-use instance to its template's free list and deactivates it.
    static void RegisterToPool(PooledItem* ppitem);

    // The number of templates that have a free list (not the number of instances).
    static int poolCount();

    // Tests only: forgets every template, instance and the default parent.
    static void ResetForTests();
};

} // namespace DRAV

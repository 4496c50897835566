// The scene's records of colliders and bodies (private to engine/physics). A collider is
// either standalone (its own collision object: static colliders, triggers, and the colliders
// of kinematic bodies, all following their transforms) or a child of its dynamic body's
// compound shape. Every collider shape and every collision object points back at its record.
#pragma once

#include "engine/math/Types.h"
#include "engine/physics/BakedMesh.h"
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Rigidbody;
struct BodyProxy;

// Tags in btCollisionObject::getUserIndex() saying what getUserPointer() is.
enum ObjectTag : int { COLLIDER_OBJECT = 1, BODY_OBJECT = 2 };

struct ColliderProxy {
    Collider* collider = nullptr;
    std::uint64_t serial = 0; // order of joining: trigger callbacks go out in this order
    ColliderGeometry geometry;
    std::shared_ptr<BakedMesh> mesh;
    std::unique_ptr<btCollisionShape> shape; // sized to the world scale
    bool concave = false;                    // shape is the triangle tree (standalone only)

    // Where it is: exactly one of the two while in the scene.
    std::unique_ptr<btCollisionObject> object; // standalone
    BodyProxy* compound = nullptr;             // child of this body's compound shape
    int childIndex = -1;

    Rigidbody* attached = nullptr; // the body it moves with, in either placement
    std::uint32_t seenVersion = 0; // of its transform, when last followed
    Vector3 seenScale{1.0f};
};

struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> children; // compound children, in child index order
    bool inWorld = false;                 // dynamic bodies only: kinematic ones stay out
    std::uint32_t seenVersion = 0;
};

} // namespace engine

// Collider: the base of the physics shapes on an object (box, sphere, mesh). A collider takes
// part in the object's world's PhysicsScene while it is enabled and its object is active: it
// joins in OnEnable and leaves in OnDisable. It is static unless a Rigidbody on its object or
// on an ancestor carries it (its attached body). A trigger collider does not push anything;
// it reports overlaps to the components of both objects (OnTriggerEnter / OnTriggerExit).
//
// Shapes follow their transforms, including rotation and scale: a moved object is seen where it
// is now by the next query or physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {

class PhysicsScene;
class Rigidbody;
struct ColliderProxy;

// A collider's shape in its object's local space, before the object's scale.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Mesh };
    Kind kind = Kind::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};  // box: full size along each local axis
    float radius = 0.5f; // sphere
    std::shared_ptr<Mesh> mesh;
    bool convex = false; // mesh: its convex hull instead of its triangles
};

class Collider : public Component {
    PP_COMPONENT(Collider, Component)

    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool value);

    // The enabled Rigidbody on this object or the nearest ancestor that has one, or null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; empty (zero) while the collider is not in the scene.
    Bounds bounds() const;

    // The shape as the subclass describes it.
    virtual ColliderGeometry Geometry() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Collider>& t);

protected:
    // Subclasses call it when a field of their shape changes, so that the scene rebuilds it.
    void GeometryChanged();

private:
    friend class PhysicsScene;
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    PhysicsScene* scene_ = nullptr;  // set while the collider is in a scene
    ColliderProxy* proxy_ = nullptr; // the scene's record of it, owned by the scene
};

} // namespace engine

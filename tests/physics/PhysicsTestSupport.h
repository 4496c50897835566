// Shared pieces of the physics tests: a fresh world per case with the physics types
// registered, object makers and vector comparisons.
#pragma once

#include "TestMeshes.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <string>

namespace physicstest {

using namespace engine;

// The expected value comes first, the reverse of the peeling tests' EXPECT_NEAR calls.
inline void ExpectVectorNear(const Vector3& expected, const Vector3& actual, float tolerance,
                             const std::string& what = "") {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Layer names are static and outlive the world, so they are reset on both sides of a case.
        // A derived fixture must call this SetUp before it sets its own names, or they are wiped.
        LayerMask::Reset();
        RegisterPhysicsTypes();
    }
    void TearDown() override { LayerMask::Reset(); }

    // The position is in world space even under a parent, because it is set after parenting: a
    // child made at (10, 0, 0) under a pivot there has a local position of zero.
    GameObject* Make(const std::string& name, const Vector3& position,
                     Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(position);
        return go;
    }
    // The box is centred on its object, so one of size 1 at z = 10 is met at 9.5.
    BoxCollider* MakeBox(const std::string& name, const Vector3& position,
                         const Vector3& size = Vector3(1)) {
        auto* box = Make(name, position)->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // The collider reads the mesh when it is set; after later vertex edits, set it again.
    MeshCollider* AddMesh(GameObject* go, std::shared_ptr<Mesh> mesh) {
        auto* collider = go->AddComponent<MeshCollider>();
        collider->SetSharedMesh(std::move(mesh));
        return collider;
    }
    // One frame of exactly one fixed step.
    void Frame() { world.Step(0.02); }
    PhysicsScene& scene() { return world.GetService<PhysicsScene>(); }

    World world;
};

} // namespace physicstest

// The physics components as content authors write them: field names and values from a file.
#include "PhysicsTestSupport.h"
#include "engine/content/ContentFile.h"

#include <nlohmann/json.hpp>

using namespace physicstest;

namespace {

using Authoring = PhysicsTest;

TEST_F(Authoring, FieldsLoadFromContent) {
    const Json document = Json::parse(R"({"objects": [
        {"id": "crate", "position": [0, 0, 10], "components": [
            {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5, "angularDrag": 0.25,
                "useGravity": false, "isKinematic": true, "constraints": 8}},
            {"type": "BoxCollider", "fields": {"center": [0, 0, 1], "size": [2, 2, 2]}},
            {"type": "SphereCollider", "fields": {"radius": 0.75, "isTrigger": true}}
        ]}
    ]})");
    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(
        ContentFile::LoadObjects(world, document, "test", world.activeScene().handle, roots, error))
        << error;
    world.Activate(roots[0]);

    auto* body = roots[0]->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(3.0f, body->mass());
    EXPECT_FLOAT_EQ(0.5f, body->drag());
    EXPECT_FLOAT_EQ(0.25f, body->angularDrag());
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(RigidbodyConstraints::FreezePositionZ, body->constraints());
    EXPECT_FLOAT_EQ(0.75f, roots[0]->GetComponent<SphereCollider>()->radius());
    EXPECT_TRUE(roots[0]->GetComponent<SphereCollider>()->isTrigger());

    // The box, moved forward by its centre, is what a ray meets; the trigger is skipped.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({Vector3(0), vec3::forward}, hit));
    EXPECT_NEAR(10.0f, hit.distance, 1e-4f);
    EXPECT_EQ(roots[0]->GetComponent<BoxCollider>(), hit.collider);
}

} // namespace

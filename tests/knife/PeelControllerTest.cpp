// The free-drag peel on a textured square in front of the camera: the retouch points of a fast
// stroke, the erased disc and its colour, the chain of pieces, and the drops (finger lifted,
// seven touches on bare skin).
#include "KnifeTestSupport.h"

#include "knife/PeelController.h"

#include "engine/core/Mesh.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

#include <gmock/gmock.h>

namespace knifetest {
namespace {

using engine::InputEventType;
using engine::Vector2;
using engine::Vector3;

// The triangles wind clockwise as seen from negative z, the side the camera stands on and the
// normals point to. The UVs run from 0 to 1 across the 2 unit square, so its middle is UV (0.5,
// 0.5), which is texel (32, 32) of the 64 by 64 skin.
std::shared_ptr<engine::Mesh> Square() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// The constructor builds the whole rig and runs one frame, so every test starts with the peeler
// awake and its erasable texture already on the material.
class PeelControllerTest : public KnifeTest {
protected:
    PeelControllerTest() {
        // On this 400 pixel screen with the camera on the z axis, pixel (200, 200) looks at the
        // middle of the square. The pointer positions in the tests depend on this size.
        engine::Screen::Set(400, 400);
        engine::GameObject* camObject = world.CreateGameObject("camera");
        camObject->transform()->SetPosition({0.0f, 0.0f, -3.0f});
        cam = camObject->AddComponent<engine::Camera>();

        skin = std::make_shared<engine::Texture2D>(64, 64);
        // Every texel starts with alpha 1, so an alpha of 0 read later can only come from erasing.
        std::vector<engine::Color> pixels(64 * 64, engine::Color(0.8f, 0.4f, 0.1f, 1.0f));
        skin->SetPixels(pixels);
        material = std::make_shared<engine::Material>();
        material->SetMainTexture(skin);

        engine::GameObject* fruit = world.CreateGameObject("fruit");
        fruit->AddComponent<engine::MeshFilter>()->SetSharedMesh(Square());
        fruit->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        fruit->AddComponent<engine::MeshCollider>()->SetSharedMesh(Square());

        piece = world.CreateGameObject("piece template");
        // The template keeps its own name, so PeelMains counts the pieces made from it and not the
        // template itself.
        piece->SetActive(false);
        peeler = AddAuthored<PeelController>(world.CreateGameObject("peeler"), [this](PeelController& p) {
            p.cam = cam;
            p.mat = material;
            p.tex0 = skin;
            p.peelPrefab = piece;
        });
        Step();
    }

    // Asks the material on every call, because the peeler swaps its own texture in for the one the
    // fixture assigned.
    std::shared_ptr<engine::Texture2D> Erasable() const { return material->mainTexture(); }
    int PeelMains() const {
        int n = 0;
        for (engine::GameObject* o : world.LiveObjects()) n += o->name == "PeelMain";
        return n;
    }

    engine::Camera* cam = nullptr;
    std::shared_ptr<engine::Texture2D> skin;
    std::shared_ptr<engine::Material> material;
    engine::GameObject* piece = nullptr;
    PeelController* peeler = nullptr;
};

TEST(PeelRetouchTest, AFastStrokeIsTouchedEveryTenPixels) {
    // The points are spaced back from the end of the stroke: 35, 25, 15 and 5. The finger's
    // current position is therefore touched, while the start, covered by the previous frame, is
    // left out.
    const auto points = PeelController::RetouchPoints({0, 0, 0}, {35, 0, 0});
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], Vector3(5, 0, 0));
    EXPECT_EQ(points[1], Vector3(15, 0, 0));
    EXPECT_EQ(points[2], Vector3(25, 0, 0));
    EXPECT_EQ(points[3], Vector3(35, 0, 0));
    // A finger that has not moved still gives one point, so a press without a drag can erase.
    EXPECT_EQ(PeelController::RetouchPoints({3, 3, 0}, {3, 3, 0}).size(), 1u);
}

TEST_F(PeelControllerTest, ErasesACopyOfTheSkinUnderTheFinger) {
    ASSERT_NE(Erasable(), skin);
    Pointer(InputEventType::PointerDown, {200, 200});
    Step();
    const auto texture = Erasable();
    EXPECT_EQ(texture->GetPixel(32, 32).a, 0.0f);
    // The reach lies between two squared distances: 10 and 10 texels off the centre give 200,
    // which is erased, and 11 and 10 give 221, which is kept. Along the axis, 14 (196) is inside
    // and 15 (225) is outside.
    EXPECT_EQ(texture->GetPixel(32 + 14, 32).a, 0.0f);
    EXPECT_EQ(texture->GetPixel(32 + 15, 32).a, 1.0f);
    EXPECT_EQ(texture->GetPixel(32 + 10, 32 + 10).a, 0.0f); // on the disc's rim
    EXPECT_EQ(texture->GetPixel(32 + 11, 32 + 10).a, 1.0f); // outside it
    EXPECT_EQ(skin->GetPixel(32, 32).a, 1.0f);             // the authored texture is kept
    EXPECT_EQ(PeelMains(), 1);
    const engine::Renderer* r = peeler->currentPeel->peelVisTrans->gameObject()->GetComponent<engine::Renderer>();
    EXPECT_EQ(r, nullptr); // the bare template has no renderer to colour
}

TEST_F(PeelControllerTest, AStrokeBuildsAChainThatDropsWhenTheFingerLifts) {
    Pointer(InputEventType::PointerDown, {120, 200});
    Step();
    // Sixteen moves of 10 pixels take the finger from 120 to 280, through the middle of the square
    // at the eighth.
    for (int i = 1; i <= 16; ++i) {
        Pointer(InputEventType::PointerMove, {120.0f + 10.0f * float(i), 200});
        Step();
    }
    EXPECT_GT(peeler->piecesMade, 3);
    EXPECT_EQ(PeelMains(), peeler->piecesMade);
    ASSERT_TRUE(peeler->currentPeel.has_value());
    // The head has to be taken before the finger lifts, because the drop empties currentPeel. The
    // pointer is good only until the dropped chain is cleaned up.
    engine::Transform* head = peeler->currentPeel->mainTransform.get();
    Pointer(InputEventType::PointerUp, {280, 200});
    Step();
    EXPECT_FALSE(peeler->currentPeel.has_value());
    EXPECT_EQ(peeler->chainsDropped, 1);
    ASSERT_NE(head->gameObject()->GetComponent<engine::Rigidbody>(), nullptr);
    const float z0 = head->position().z;
    Step(10);
    EXPECT_LT(head->position().z, z0); // pushed backwards, toward the camera
    // The erased line stays erased.
    EXPECT_EQ(Erasable()->GetPixel(32, 32).a, 0.0f);
    // The lifetime is in seconds and a default step is a sixtieth of one. The 5 extra frames, with
    // the 10 already run, carry the clock past the end of it.
    Step(int(PeelController::DROPPED_LIFETIME * 60) + 5);
    EXPECT_EQ(PeelMains(), 0); // dropped chains are cleaned up
}

TEST_F(PeelControllerTest, SevenTouchesOnBareSkinDropTheChain) {
    // Peel a line, then go back over it: the touches find bare skin while the piece moves on.
    Pointer(InputEventType::PointerDown, {160, 200});
    Step();
    for (int i = 1; i <= 6; ++i) {
        Pointer(InputEventType::PointerMove, {160.0f + 8.0f * float(i), 200});
        Step();
    }
    // The way back stops at the first drop, so that a leftover move cannot start and drop a second
    // chain and upset the count of one.
    for (int i = 1; i <= 6 && peeler->chainsDropped == 0; ++i) {
        Pointer(InputEventType::PointerMove, {208.0f - 8.0f * float(i), 200});
        Step();
    }
    EXPECT_EQ(peeler->chainsDropped, 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "cleaned!"));
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "________7"));
}

TEST_F(PeelControllerTest, AMissDropsTheChain) {
    Pointer(InputEventType::PointerDown, {200, 200});
    Step();
    Pointer(InputEventType::PointerMove, {399, 399}); // off the square
    Step();
    EXPECT_EQ(peeler->chainsDropped, 1);
    // The chain went because the ray hit nothing, so the count of touches on bare skin has to
    // stand at zero afterwards.
    EXPECT_EQ(peeler->deadMovementCounter, 0);
}

} // namespace
} // namespace knifetest

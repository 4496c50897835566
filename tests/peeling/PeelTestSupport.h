// Shared pieces of the peel strip tests: a world with the strip's collaborators (the peelable
// object, the peel stage holding the collider template, the peeler that hosts mesh rebuilds),
// hits and vector comparisons.
#pragma once

#include "drav/DravTypes.h"
#include "drav/Pool.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "knife/PeelGameManager.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelBuilder.h"
#include "peeling/PeelDrawThreader.h"
#include "peeling/PeelableController.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace peeltest {

inline engine::RaycastHit Hit(const engine::Vector3& point,
                              const engine::Vector3& normal = engine::Vector3(0, 1, 0)) {
    engine::RaycastHit hit;
    hit.point = point;
    hit.normal = normal;
    return hit;
}

inline void ExpectNear(const engine::Vector3& expected, const engine::Vector3& actual,
                       float tolerance = 1e-5f, const std::string& what = "") {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

// The defaults the peeler passes to every strip.
constexpr float ROTATION_RATE = -500.0f;
constexpr float ROTATION_REDUCTION = -240.0f;
constexpr float TRAVEL_LIMIT = 0.1f;
constexpr int ARC = 24;
constexpr float FRAME = 0.02f;

class PeelWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        DRAV::RegisterTypes();
        DRAV::Pool::ResetForTests();
        PeelBuilder::ResetStatics();
        PeelDrawThreader::ResetForTests();
        // Collaborators that must not run their own frame logic are dormant: they hold data only.
        engine::GameObject* fruit = world.CreateDormant("Fruit", engine::World::ASSET_SCENE);
        peelable = fruit->AddComponent<PeelableController>();
        peelable->half_thickness = 0.01f;
        peelable->thicknessRatio = 0.3f;
        peelable->skinMaterial0 = std::make_shared<engine::Material>();
        peelable->skinMaterial1 = std::make_shared<engine::Material>();
        colliderTemplate = world.CreateDormant("Peel Collider", engine::World::ASSET_SCENE);
        engine::GameObject* stage = world.CreateDormant("Peel Stage", engine::World::ASSET_SCENE);
        peelStage = stage->AddComponent<PeelGameManager>();
        peelStage->collidePrefab = colliderTemplate;
        PeelGameManager::instance = peelStage;
        world.Step(FRAME); // a frame time for the curl
    }
    void TearDown() override {
        PeelDrawThreader::ResetForTests();
        PeelBuilder::ResetStatics();
        PeelGameManager::ResetForTests();
        MeshPeeler::ResetStatics();
        DRAV::Pool::ResetForTests();
        engine::Log::SetConsoleEnabled(true);
    }

    std::unique_ptr<PeelBuilder> Strip(const engine::Vector3& at = engine::Vector3(0.0f),
                                       const engine::Vector3& normal = engine::Vector3(0, 1, 0)) {
        return std::make_unique<PeelBuilder>(peelable, Hit(at, normal), ROTATION_RATE,
                                             ROTATION_REDUCTION, TRAVEL_LIMIT, ARC);
    }
    // A strip as the peeler starts one: two coincident fibers at the point.
    std::unique_ptr<PeelBuilder> NewStrip(const engine::Vector3& at = engine::Vector3(0.0f),
                                          float halfWidth = 0.05f) {
        auto strip = Strip(at);
        strip->AddFiber(Hit(at), halfWidth, engine::Vector3(0.0f), UV_U, UV_D);
        strip->AddFiber(Hit(at), halfWidth, engine::Vector3(0.0f), UV_U, UV_D);
        return strip;
    }
    // The scene's peeler, which hosts the rebuild polls (its set-up fails without a fruit
    // instance, which leaves it a plain host).
    MeshPeeler* MakePeeler() {
        return world.CreateGameObject("Peeler")->AddComponent<MeshPeeler>();
    }
    void Frame() { world.Step(FRAME); }

    static inline const engine::Vector2 UV_U{0.2f, 1.0f};
    static inline const engine::Vector2 UV_D{0.8f, 0.0f};

    engine::World world;
    engine::LogCapture log;
    PeelableController* peelable = nullptr;
    PeelGameManager* peelStage = nullptr;
    engine::GameObject* colliderTemplate = nullptr;
};

} // namespace peeltest

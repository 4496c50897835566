// The fruit of the peeling benchmarks: about 21,000 skin vertices spread evenly over a sphere,
// as the baked produce is, with the knife's lighter collider, the peeler and the bin, and the
// hits of a knife stroke running down a spiral over it as a player's stroke would. Strip mesh
// rebuilds are held off (a rebuild counts as in flight). Shared by the benchmarks that time a
// knife update or a whole peel frame.
#pragma once

#include "peeling/MeshPeeler.h"
#include "peeling/PeelBuilder.h"
#include "peeling/PeelDrawThreader.h"
#include "peeling/PeelableController.h"
#include "peeling/TrashManager.h"

#include "drav/DravTypes.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralSphere.h"
#include "engine/render/RenderTypes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace benchfruit {

using engine::Vector3;

inline constexpr float RADIUS = 0.5f;
inline constexpr int RINGS = 128; // latitude bands; the equator carries 2 x RINGS vertices
inline constexpr float STROKE_STEP = 0.01f; // knife travel per update, about a finger's at 60 Hz
inline constexpr float BRUTE_FORCE_UNIT = 1.0e6f; // one cell holds every vertex, and every update visits it

inline void UseGameLayers() {
    std::array<std::string, engine::LayerMask::LAYER_COUNT> names;
    names[0] = "Default";
    names[8] = "EditableMesh";
    engine::LayerMask::SetNames(names);
}

// Points of a spiral from the top of the fruit to its bottom, turns a brush width apart.
inline std::vector<Vector3> Stroke() {
    std::vector<Vector3> points;
    const float turnSpacing = 0.12f; // a little less than the brush diameter
    const float turns = engine::PI * RADIUS / turnSpacing;
    float t = 0.0f; // 0 at the top, 1 at the bottom
    while (t < 1.0f) {
        const float polar = engine::PI * t;
        const float azimuth = 2.0f * engine::PI * turns * t;
        points.emplace_back(RADIUS * std::sin(polar) * std::cos(azimuth), RADIUS * std::cos(polar),
                            RADIUS * std::sin(polar) * std::sin(azimuth));
        // Advance by about STROKE_STEP along the surface.
        const float ring = std::max(RADIUS * std::sin(polar), 0.02f);
        const float speed = std::sqrt(std::pow(engine::PI * RADIUS, 2.0f) + std::pow(2.0f * engine::PI * turns * ring, 2.0f));
        t += STROKE_STEP / speed;
    }
    return points;
}

// Latitude rings whose vertex count follows their circumference, so the vertices lie about
// evenly (a plain UV sphere would crowd them at the poles). The peeler needs no triangles.
inline std::shared_ptr<engine::Mesh> EvenSkin() {
    std::vector<Vector3> positions, normals;
    std::vector<engine::Vector2> uvs;
    for (int i = 0; i <= RINGS; ++i) {
        const float polar = engine::PI * float(i) / float(RINGS);
        const int count = std::max(1, engine::RoundToInt(2.0f * float(RINGS) * std::sin(polar)));
        for (int j = 0; j < count; ++j) {
            const float azimuth = 2.0f * engine::PI * float(j) / float(count);
            const Vector3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
            positions.push_back(n * RADIUS);
            normals.push_back(n);
            uvs.emplace_back(float(j) / float(count), 1.0f - float(i) / float(RINGS));
        }
    }
    auto mesh = std::make_shared<engine::Mesh>("skin");
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    return mesh;
}

struct Fruit {
    explicit Fruit(float gridUnit) {
        engine::Log::SetConsoleEnabled(false);
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        DRAV::RegisterTypes();
        UseGameLayers();
        engine::Random::InitState(1);

        engine::GameObject* fruit = world.CreateDormant("Fruit", world.activeScene().handle);
        engine::GameObject* skin = world.CreateGameObject("Skin", fruit->transform());
        skin->AddComponent<engine::MeshFilter>()->SetSharedMesh(EvenSkin());
        // The knife's lighter collider, as the produce carries one.
        engine::SphereShape coarse;
        coarse.radius = RADIUS;
        coarse.longitudeSegments = 32;
        coarse.latitudeSegments = 16;
        auto* colliderSource = world.CreateGameObject("Collider Source", fruit->transform())->AddComponent<engine::MeshFilter>();
        colliderSource->SetSharedMesh(engine::MakeSphereMesh(coarse));
        skin->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>(
            *engine::Shader::Find("Kandrel/VertexColorControl/AlphaBasedTransparent")));
        peelable = fruit->AddComponent<PeelableController>();
        peelable->gridDivisionUnit = gridUnit;
        peelable->loadColliderFrom = colliderSource;
        peelable->EditorInit(false);
        world.Activate(fruit);

        bin = world.CreateGameObject("Bin")->AddComponent<TrashManager>();
        bin->dontEjectWithPhysics = true;
        peeler = world.CreateGameObject("Peeler")->AddComponent<MeshPeeler>();
        world.Step(1.0 / 60.0);
        world.Step(1.0 / 60.0); // set up; the frame time stays 1/60 s for the strip's curl
        PeelBuilder::threadBusy = true;

        for (const Vector3& p : Stroke()) {
            engine::RaycastHit hit;
            hit.point = p;
            hit.normal = p / RADIUS;
            hit.collider = peelable->meshCollider.get();
            hit.transform = peelable->meshCollider->transform();
            hits.push_back(hit);
        }
    }
    ~Fruit() {
        PeelDrawThreader::ResetForTests();
        PeelBuilder::ResetStatics();
        engine::Log::SetConsoleEnabled(true);
    }

    void RestoreSkin() {
        peeler->Eject("No Input", true);
        // In the game the bin discards its strips as they sink; without frames they would pile
        // up here, and so would the scene's renderer list that every new strip joins.
        for (const auto& strip : bin->oldPeels) strip->TrashItems();
        bin->oldPeels.clear();
        peeler->vcolors.assign(peeler->vcolors.size(), engine::Color::White());
        peeler->mesh->EditColors() = peeler->vcolors;
    }

    engine::World world;
    PeelableController* peelable = nullptr;
    MeshPeeler* peeler = nullptr;
    TrashManager* bin = nullptr;
    std::vector<engine::RaycastHit> hits;
};

} // namespace benchfruit

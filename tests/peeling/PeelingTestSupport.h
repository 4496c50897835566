// Shared pieces of the peeling tests: a fresh world per case with the peeling statics, the
// layers, the random seed and the log reset; small skin meshes; a prepared fruit (authored
// and run through its authoring step while dormant, as the content baker does) and a peeler.
#pragma once

#include "peeling/MeshPeeler.h"
#include "peeling/PeelableController.h"
#include "peeling/TrashManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/World.h"
#include "engine/math/Types.h"
#include "engine/physics/RaycastHit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

namespace glm {
inline void PrintTo(const vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
} // namespace glm

namespace peelertest {

inline constexpr std::string_view THIN_SHADER = "Kandrel/VertexColorControl/AlphaBasedTransparent";
inline constexpr std::string_view THICK_SHADER = "Kandrel/VertexColorControl/AlphaBasedOpaque";

// A mesh of the given vertices (no triangles needed by the peeler), normals along -Z (facing
// a viewer in front of the fruit) and uv = (x, y).
std::shared_ptr<engine::Mesh> MakePointMesh(const std::vector<engine::Vector3>& positions);
// A UV sphere about the origin with outward normals: (longitude + 1) x (latitude + 1) vertices.
std::shared_ptr<engine::Mesh> MakeSphere(float radius, int longitudeSegments, int latitudeSegments);

struct FruitSetup {
    std::shared_ptr<engine::Mesh> skin = nullptr;
    std::string_view shader = THIN_SHADER;
    float gridDivisionUnit = 0.15f;
    engine::Vector3 position{0.0f};
    // Runs on the dormant controller before its authoring step.
    std::function<void(PeelableController&)> author = nullptr;
    // Runs after the authoring step, before Awake: edits of the stored results.
    std::function<void(PeelableController&)> stored = nullptr;
    bool prepare = true; // run EditorInit (false: a fruit whose grid was never prepared)
};

class PeelingTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    PeelingTest();
    ~PeelingTest() override;

    void Step(int frames = 1);
    // A dormant "Fruit" with a "Skin" child (mesh, renderer with a material of the shader),
    // authored, prepared and then activated (Awake runs).
    PeelableController* MakeFruit(const FruitSetup& setup);
    // A live peeler; `author` sets its fields before its Start. Call Step() to set it up.
    MeshPeeler* MakePeeler(const std::function<void(MeshPeeler&)>& author = {});
    TrashManager* MakeBin();
    // Fruit, bin and a peeler that has been set up (two frames stepped).
    MeshPeeler* MakeScene(const FruitSetup& setup, const std::function<void(MeshPeeler&)>& author = {});
    // Publishes quick settings with the eject log on.
    void ShowEjectLog();

    // A knife hit at a world point with a world normal on the fruit's collider.
    engine::RaycastHit HitAt(const engine::Vector3& point, const engine::Vector3& normal = {0.0f, 0.0f, -1.0f}) const;
    // A hit whose lifted point (by the peeler's extrusion) is exactly `lifted`, in the plane z = 0.
    engine::RaycastHit HitLiftedTo(const engine::Vector3& lifted) const;
    // The knife update with a ray that ends at the hit, straight along -normal.
    void Knife(MeshPeeler& peeler, const engine::RaycastHit& hit, VertexOpMode mode = VertexOpMode::SPHERE);

    engine::World world;
    engine::LogCapture log;
};

} // namespace peelertest

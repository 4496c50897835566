// PeelBuilder: one peel strip, the curling ribbon of skin that grows behind the knife. It
// holds the strip's fibers (cross-sections, oldest first), its scene objects ("peel" with the
// outer side "front" and the inner side "back"), the pooled colliders that give it a physical
// shape, and the curl state. MeshPeeler creates strips and drives them; the strip places and
// curls its fibers, asks for its meshes to be rebuilt on the worker threads of
// PeelDrawThreader, and is thrown into the bin (TrashManager) and disposed of there.
//
// Ownership: strips are held through std::shared_ptr (the peeler's current strip, the bin's
// list). allRegisteredPeels only lists the strips alive and not yet cleared; a strip removes
// itself from it when it is destroyed. A strip owns its two meshes; its scene objects belong
// to the scene and are destroyed by TrashItems (or with the scene). Main thread only.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "peeling/PeelFiber.h"

#include <cstddef>
#include <memory>
#include <vector>

class PeelableController;

class PeelBuilder {
public:
    // A fiber's base point lies this far off the surface along the normal.
    static constexpr float EXTRUDE_CONST = 0.002f;
    // World distance beyond which a knife point counts as a jump.
    static constexpr float JUMP_LIMIT = 0.5f;
    // Fibers a new strip has room for: most strips stay far shorter, so a growing strip adds
    // fibers without allocating; a longer one grows its list as usual.
    static constexpr std::size_t RESERVED_FIBERS = 64;

    float half_thickness = 0.0f;
    float rotationRatePerTravel = 0.0f;    // curl rate, degrees per unit of growth
    float totalRotationReduction = 0.0f;   // how much of the curl rate a long strip loses
    float travelLimit = 0.0f;              // spacing at which a new fiber is added
    // The curl's axis, in degrees away from the strip's width (0 and 0: across the strip, so it
    // rolls up in one plane). The lean turns it toward the outer face's normal: the strip then
    // curls off sideways and shows its outer (skin) face. The pitch tilts it along the strip's
    // length: the coils advance along the axis and the strip winds as a helix.
    float curlAxisLean = 0.0f;
    float curlAxisPitch = 0.0f;
    engine::Ref<engine::Transform> root;   // the "peel" object
    engine::Ref<engine::Rigidbody> rgbd;   // added when the strip is thrown with physics
    engine::Ref<engine::GameObject> front; // outer side (along the surface normal)
    engine::Ref<engine::GameObject> back;  // inner side
    float frontThickness = 0.0f;
    float backThickness = 0.0f;
    float ejectYpos = 0.0f;                                // world height of the root when thrown
    float ejectTime = 0.0f;                                // game time when thrown, seconds
    bool landed = false;                                   // came down in the bin (its landing sounded)
    bool settled = false;                                  // and lies there at rest (counted by the bin)
    std::vector<engine::Ref<engine::Transform>> colliders; // pooled, one every 10 fibers
    std::shared_ptr<engine::Mesh> fiberFrontMesh;          // "fberFrontMesh"
    std::shared_ptr<engine::Mesh> fiberBackMesh;           // "fberBackMesh"
    // Oldest first.
    std::vector<PeelFiber> fibers;
    int peelID = 0;
    float lastLength = 0.0f;             // length of the newest segment at the previous update
    float lastNormalizedRotation = 0.0f; // curl speed of the previous update, degrees/s
    int ARC_N = 0;                       // rim points in each rounded end of the meshes

    // Next serial number.
    static inline int peelIDindex = 0;
    // Every live strip not yet cleared by OnNewLevelStarting, in creation order.
    static inline std::vector<PeelBuilder*> allRegisteredPeels;
    // A mesh rebuild is in flight (set and cleared on the main thread).
    static inline bool threadBusy = false;

    // A strip without fibers at the hit point, registered in allRegisteredPeels. The peelable
    // (PeelableController::instance) gives the thickness and the two skin materials; without
    // one the strip has no thickness and no materials.
    PeelBuilder(const PeelableController* peelable, const engine::RaycastHit& hit,
                float rotationRate, float rotationReduction, float fiberSpacing, int ARC_VxCount);
    ~PeelBuilder();
    PeelBuilder(const PeelBuilder&) = delete;
    PeelBuilder& operator=(const PeelBuilder&) = delete;

    // Newest, second-newest and third-newest fiber; null when there are fewer fibers. The
    // pointers are good until the next AddFiber.
    PeelFiber* lastFiber_0();
    PeelFiber* lastFiber_1();
    PeelFiber* lastFiber_2();
    const PeelFiber* lastFiber_0() const;
    const PeelFiber* lastFiber_1() const;
    const PeelFiber* lastFiber_2() const;

    void AddFiber(const engine::RaycastHit& hit, float halfPeelWidth,
                  const engine::Vector3& rootOffset, const engine::Vector2& uvU,
                  const engine::Vector2& uvD);
    // Moves the newest fiber to the hit, bends the second-newest and curls the strip.
    void UpdateLastFibers(const engine::RaycastHit& hit, const engine::Vector2& uvU,
                          const engine::Vector2& uvD);

    // World distance from lastFiber_1's base point to the point (0 with fewer than 2 fibers;
    // the other queries below are likewise zero when a fiber they need is missing).
    float GetPotentialStrechDistance(const engine::Vector3& worldPoint) const;
    bool WillExceedJumpLimit(const engine::Vector3& worldPoint) const;
    bool WillExceedTravelLimit(const engine::Vector3& worldPoint) const;
    // |lastFiber_0.basePoint - lastFiber_1.basePoint|
    float GetLastInterFiberDistance() const;
    // Sum of lastRecordedLength over all fibers, oldest first. Summed afresh on every call:
    // `fibers` is open to edits anywhere in the list, which a kept sum would miss, and the
    // sum of at most 1000 floats is cheaper than the knife update that asks for it.
    float GetTotalFiberLength() const;
    // Strip-local: lastFiber_0 - lastFiber_1, resp. lastFiber_1 - lastFiber_2 base points.
    engine::Vector3 GetTravelVec() const;
    engine::Vector3 GetTravelVec_1() const;
    engine::Vector3 GetPotentialTravelVec(const engine::Vector3& pointInMeshSpace) const;

    // Asks for a rebuild of the two meshes; dropped while one is in flight.
    void UpdateFiberMesh();
    // Records the throw (time, height) and, unless disablePhysics, adds a body with an impulse
    // along the newest fiber's normal. Returns the strip's total length.
    float EjectPeel(bool disablePhysics, float ejectForce);
    // Returns the colliders to the pool and forgets them.
    void UnloadPoolColliders();
    // Disposes of colliders, scene objects and meshes; safe to call again.
    void TrashItems();

    // Disposes of every registered strip (newest first) and empties the list.
    static void OnNewLevelStarting();
    // Tests only: serial numbers from 0, no registered strips, no rebuild in flight.
    static void ResetStatics();

private:
    void PlaceCollider(const PeelFiber& fiber);
    void Curl();
    // Strip-local axis of the curl at the newest fiber (see curlAxisLean).
    engine::Vector3 CurlAxis() const;
    engine::Vector3 LiftedLocalPoint(const engine::RaycastHit& hit) const;
};

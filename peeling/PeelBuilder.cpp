// The peel strip: fiber placement, the curl about the cutting point, mesh rebuild requests,
// the throw and the disposal of its objects.
#include "peeling/PeelBuilder.h"

#include "drav/Pool.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/VectorOps.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "knife/PeelGameManager.h"
#include "peeling/MeshPeeler.h"
#include "peeling/PeelDrawThreader.h"
#include "peeling/PeelableController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using engine::Vector2;
using engine::Vector3;

namespace {

// One side of the strip: a child of the root with its own mesh and material.
engine::GameObject* MakeSide(const char* name, engine::Transform& root,
                             const std::shared_ptr<engine::Mesh>& mesh,
                             const std::shared_ptr<engine::Material>& material,
                             engine::ShadowCastingMode shadows) {
    engine::GameObject* side = engine::GameObject::Create(name, &root);
    side->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    auto* renderer = side->AddComponent<engine::MeshRenderer>();
    renderer->receiveShadows = false;
    renderer->shadowCastingMode = shadows;
    renderer->SetSharedMaterial(material);
    return side;
}

} // namespace

// -- Creation -----------------------------------------------------------------------------------

PeelBuilder::PeelBuilder(const PeelableController* peelable, const engine::RaycastHit& hit,
                         float rotationRate, float rotationReduction, float fiberSpacing,
                         int ARC_VxCount)
    : rotationRatePerTravel(rotationRate), totalRotationReduction(rotationReduction),
      travelLimit(fiberSpacing), ARC_N(ARC_VxCount) {
    peelID = peelIDindex++;
    // The list holds a bare address, which stays valid because strips cannot be copied and the
    // destructor removes the entry.
    allRegisteredPeels.push_back(this);
    fibers.reserve(RESERVED_FIBERS);
    // 64 / 10 + 1 gives 7, which matches the markers AddFiber places while the strip grows to 64
    // fibers: at counts 3, 13, 23 and so on up to 63.
    colliders.reserve(RESERVED_FIBERS / 10 + 1); // one every 10 fibers

    std::shared_ptr<engine::Material> outerMaterial, innerMaterial;
    if (peelable) {
        half_thickness = peelable->half_thickness;
        // The ratio splits the full thickness between the two sides, so both parts add up to it: a
        // half thickness of 0.01 and a ratio of 0.25 give 0.005 in front and 0.015 behind.
        frontThickness = half_thickness * 2.0f * peelable->thicknessRatio;
        backThickness = half_thickness * 2.0f * (1.0f - peelable->thicknessRatio);
        outerMaterial = peelable->skinMaterial0;
        innerMaterial = peelable->skinMaterial1;
    }

    engine::GameObject* peel = engine::GameObject::Create("peel");
    root = peel->transform();
    // Fiber base points are stored relative to this object. Curling turns the object, so the whole
    // strip moves without its older fibers being rewritten.
    root->SetPositionAndRotation(hit.point, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    fiberFrontMesh = std::make_shared<engine::Mesh>("fberFrontMesh");
    fiberBackMesh = std::make_shared<engine::Mesh>("fberBackMesh");
    front = MakeSide("front", *root, fiberFrontMesh, outerMaterial,
                     engine::ShadowCastingMode::TwoSided);
    back = MakeSide("back", *root, fiberBackMesh, innerMaterial, engine::ShadowCastingMode::Off);
}

PeelBuilder::~PeelBuilder() {
    // Finds nothing to remove when OnNewLevelStarting has already emptied the list, which is
    // harmless.
    std::erase(allRegisteredPeels, this);
}

// -- Newest fibers ------------------------------------------------------------------------------

PeelFiber* PeelBuilder::lastFiber_0() {
    return fibers.size() >= 1 ? &fibers[fibers.size() - 1] : nullptr;
}
PeelFiber* PeelBuilder::lastFiber_1() {
    return fibers.size() >= 2 ? &fibers[fibers.size() - 2] : nullptr;
}
PeelFiber* PeelBuilder::lastFiber_2() {
    return fibers.size() >= 3 ? &fibers[fibers.size() - 3] : nullptr;
}
const PeelFiber* PeelBuilder::lastFiber_0() const {
    // Casting const away is sound here because the non-const version reads the list and changes
    // nothing.
    return const_cast<PeelBuilder*>(this)->lastFiber_0();
}
const PeelFiber* PeelBuilder::lastFiber_1() const {
    return const_cast<PeelBuilder*>(this)->lastFiber_1();
}
const PeelFiber* PeelBuilder::lastFiber_2() const {
    return const_cast<PeelBuilder*>(this)->lastFiber_2();
}

// -- Growth -------------------------------------------------------------------------------------

void PeelBuilder::AddFiber(const engine::RaycastHit& hit, float halfPeelWidth,
                           const Vector3& rootOffset, const Vector2& uvU, const Vector2& uvD) {
    if (!root) return; // the strip's objects are gone: there is nothing left to shape
    // A new segment begins, so its growth is counted from zero. Without the reset, a new segment
    // of 0.01 after one of 0.05 would look like a growth of -0.04 and turn the strip backwards.
    lastLength = 0.0f;
    PeelFiber fiber(hit, *root, halfPeelWidth, rootOffset, half_thickness);
    if (fibers.size() > 1) {
        // Across the last existing segment; the corner points follow in UpdateLastFibers.
        const Vector3 t = engine::Normalized(lastFiber_0()->basePoint - lastFiber_1()->basePoint);
        // This direction stands if UpdateLastFibers returns early because the new fiber coincides
        // with the one before it; otherwise it is replaced there.
        fiber.upOffset = engine::Normalized(engine::Cross(t, fiber.normal)) * fiber.halfPeelWidth;
    }
    fibers.push_back(fiber);
    // Hits at 3, 13, 23 fibers, marking the fibers at index 0, 10, 20. The third-newest is chosen
    // because UpdateLastFibers changes just the newest two, so the marker is placed on a fiber
    // that has settled.
    if (fibers.size() % 10 == 3) PlaceCollider(*lastFiber_2());
    UpdateLastFibers(hit, uvU, uvD);
}

void PeelBuilder::PlaceCollider(const PeelFiber& fiber) {
    // Without a peel stage there is no marker template: the strip then has no physical shape.
    if (!PeelGameManager::instance) return;
    const Vector3 position = root->TransformPoint(fiber.ShiftedPoint);
    const engine::Quaternion rotation =
        engine::LookRotation(root->TransformDirection(fiber.normal), engine::vec3::up);
    engine::GameObject* marker = DRAV::Pool::Instantiate(
        PeelGameManager::instance->collidePrefab.get(), position, rotation, root.get());
    if (!marker) return;
    // The stored half width and half thickness are doubled to full sizes, and the length spans two
    // fiber spacings.
    marker->transform()->SetLocalScale(
        Vector3(travelLimit * 2.0f, fiber.halfPeelWidth * 2.0f, fiber.half_thickness * 2.0f));
    colliders.emplace_back(marker->transform());
}

void PeelBuilder::UpdateLastFibers(const engine::RaycastHit& hit, const Vector2& uvU,
                                   const Vector2& uvD) {
    PeelFiber* f0 = lastFiber_0();
    if (!f0) return;
    // The texture coordinates are stored before the early returns, so a strip's first fiber gets
    // them too.
    f0->uv_U = uvU;
    f0->uv_D = uvD;
    if (fibers.size() <= 1 || !root) return;
    PeelFiber* f1 = lastFiber_1();
    const PeelFiber* f2 = lastFiber_2();

    // The newest fiber slides along with the knife until AddFiber puts another after it, which
    // fixes its base point.
    f0->basePoint = LiftedLocalPoint(hit);
    const Vector3 d = f0->basePoint - f1->basePoint;
    // Recorded before the zero test, so a coincident fiber adds nothing to the total length. The
    // return that follows keeps a zero vector from being used as a direction.
    f0->lastRecordedLength = engine::Magnitude(d);
    if (f0->lastRecordedLength == 0.0f) return;

    const Vector3 along = engine::Normalized(d);
    f0->upOffset = engine::Normalized(engine::Cross(along, f0->normal)) * f0->halfPeelWidth;
    // The second-newest fiber lies across the mean of its two segments, so the strip bends
    // there instead of kinking.
    const Vector3 bend =
        f2 ? (along + engine::Normalized(f1->basePoint - f2->basePoint)) * 0.5f : along;
    // Just the offset across the strip changes here. The base point stays, so recorded lengths
    // remain valid.
    f1->upOffset = engine::Normalized(engine::Cross(bend, f1->normal)) * f1->halfPeelWidth;

    // Curl reads the newest fiber's base point, offset and recorded length, so all three must be
    // up to date by now.
    Curl();
    f0->UpdateFiberExtendedElements();
    f1->UpdateFiberExtendedElements();
}

engine::Vector3 PeelBuilder::LiftedLocalPoint(const engine::RaycastHit& hit) const {
    // The lift is added in world space before the conversion, so it is a world distance along the
    // surface normal.
    return root->InverseTransformPoint(hit.point + hit.normal * EXTRUDE_CONST);
}

// Turns the whole strip about the cutting point in proportion to how much the newest segment has
// grown. UpdateLastFibers calls it once there are a root and two fibers that do not coincide; it
// checks none of this itself.
void PeelBuilder::Curl() {
    const float distance = GetLastInterFiberDistance();
    // Negative when the knife moves back toward the second-newest fiber, which pulls the curl
    // speed toward unrolling.
    const float grown = distance - lastLength;
    lastLength = distance;

    const PeelFiber& newest = *lastFiber_0();
    // With the pivot on the newest fiber, that point stays at the knife while the rest of the
    // strip swings round it.
    const Vector3 pivot = root->TransformPoint(newest.basePoint);
    const Vector3 axis = root->TransformDirection(CurlAxis());

    float rate = rotationRatePerTravel;
    const float total = GetTotalFiberLength();
    // The loss starts at zero for a length of 1 and approaches the full reduction as the strip
    // grows. A rate of 100 with a reduction of 40 is 100 - 40 * (1 - 1/4) = 70 at length 4.
    if (total > 1.0f) rate -= totalRotationReduction * (1.0f - 1.0f / total);

    // The speed is per second of game time; a frame without time (paused) has none to give
    // and would divide by zero, so the strip holds still then.
    const float dt = engine::Time::deltaTime();
    if (dt <= 0.0f) return;
    float speed = grown * rate / dt;
    // Smooths the speed by taking 15 percent of the new value: 100 before and 200 now give 115.
    // Zero stands for no earlier speed, so a strip's first turn is taken unsmoothed.
    if (lastNormalizedRotation != 0.0f) speed = engine::Lerp(lastNormalizedRotation, speed, 0.15f);
    lastNormalizedRotation = speed;
    // Multiplying by dt again cancels the division above, so apart from the smoothing the angle
    // depends on growth and not on frame rate: 0.1 of growth at rate 90 turns 9 degrees.
    root->RotateAround(pivot, axis, speed * dt);
}

engine::Vector3 PeelBuilder::CurlAxis() const {
    const PeelFiber& newest = *lastFiber_0();
    if (curlAxisLean == 0.0f && curlAxisPitch == 0.0f) return newest.upOffset;
    // Strip-local: across the strip, leaned toward its outer face, then tilted along its length.
    const Vector3 across = engine::Normalized(newest.upOffset);
    const Vector3 outward = engine::Normalized(newest.normal);
    // Has a direction because UpdateLastFibers returns before curling when the newest segment has
    // no length.
    const Vector3 along = engine::Normalized(GetTravelVec());
    const float lean = curlAxisLean * engine::DEG2RAD;
    const float pitch = curlAxisPitch * engine::DEG2RAD;
    // The width direction was built as a cross product with the normal, so the two are
    // perpendicular and this blend keeps unit length. A lean of 30 degrees gives about 0.87 across
    // and 0.5 outward; 90 gives the normal itself.
    const Vector3 leaned = across * std::cos(lean) + outward * std::sin(lean);
    return leaned * std::cos(pitch) + along * std::sin(pitch);
}

// -- Queries ------------------------------------------------------------------------------------

float PeelBuilder::GetPotentialStrechDistance(const Vector3& worldPoint) const {
    const PeelFiber* f1 = lastFiber_1();
    if (!f1 || !root) return 0.0f;
    // The base point is converted with the root's current rotation, so the result includes the
    // curl applied so far.
    return engine::Distance(root->TransformPoint(f1->basePoint), worldPoint);
}

bool PeelBuilder::WillExceedJumpLimit(const Vector3& worldPoint) const {
    return GetPotentialStrechDistance(worldPoint) > JUMP_LIMIT;
}

bool PeelBuilder::WillExceedTravelLimit(const Vector3& worldPoint) const {
    return GetPotentialStrechDistance(worldPoint) > travelLimit;
}

float PeelBuilder::GetLastInterFiberDistance() const {
    return engine::Magnitude(GetTravelVec());
}

float PeelBuilder::GetTotalFiberLength() const {
    float total = 0.0f;
    for (const PeelFiber& fiber : fibers) total += fiber.lastRecordedLength;
    return total;
}

engine::Vector3 PeelBuilder::GetTravelVec() const {
    const PeelFiber* f0 = lastFiber_0();
    const PeelFiber* f1 = lastFiber_1();
    return f0 && f1 ? f0->basePoint - f1->basePoint : Vector3(0.0f);
}

engine::Vector3 PeelBuilder::GetTravelVec_1() const {
    const PeelFiber* f1 = lastFiber_1();
    const PeelFiber* f2 = lastFiber_2();
    return f1 && f2 ? f1->basePoint - f2->basePoint : Vector3(0.0f);
}

// Takes a point in strip space, unlike the distance queries above, which take world points.
engine::Vector3 PeelBuilder::GetPotentialTravelVec(const Vector3& pointInMeshSpace) const {
    const PeelFiber* f1 = lastFiber_1();
    return f1 ? pointInMeshSpace - f1->basePoint : Vector3(0.0f);
}

// -- Meshes -------------------------------------------------------------------------------------

void PeelBuilder::UpdateFiberMesh() {
    // The flag is shared by all strips because PeelDrawThreader keeps a single fiber copy and one
    // set of output lists. Preparing while the workers run would overwrite data they are reading.
    if (threadBusy) return; // the next request picks up every change
    threadBusy = true;
    try {
        // Copies the fibers, so the strip can go on growing during the job. It throws when the
        // list exceeds the threader's limit, hence the flag's release below.
        PeelDrawThreader::PrepareForWork(fibers, ARC_N, half_thickness, frontThickness,
                                         backThickness);
    } catch (...) {
        // No job started, so no callback will release the flag.
        threadBusy = false;
        throw;
    }
    // The callback runs on completion and also when the job is abandoned, at once if there is no
    // live host, so the flag comes down either way. The threader does not keep the meshes alive:
    // if the strip's are gone by the end, the upload skips them.
    PeelDrawThreader::StartWork(MeshPeeler::instance.get(), fiberFrontMesh, fiberBackMesh,
                                [] { threadBusy = false; });
}

// -- Throw and disposal -------------------------------------------------------------------------

float PeelBuilder::EjectPeel(bool disablePhysics, float ejectForce) {
    if (!root) engine::Log::Error("<color='red'>root is null!</color>");
    if (fibers.empty()) engine::Log::Error("<color='red'>lastFiber_0 is null!</color>");
    // The throw is recorded whatever is missing, so that the bin's timing still works; without
    // a root there is nothing to move, and without a fiber no direction to push the body in.
    ejectTime = engine::Time::time();
    if (!root) return GetTotalFiberLength();
    ejectYpos = root->position().y;
    if (!disablePhysics) {
        engine::GameObject* peel = root->gameObject();
        rgbd = peel->GetComponent<engine::Rigidbody>();
        // A body already on the object is reused, so a repeated throw adds another impulse and not
        // a second body.
        if (!rgbd) rgbd = peel->AddComponent<engine::Rigidbody>();
        if (const PeelFiber* newest = lastFiber_0())
            rgbd->AddForce(root->TransformDirection(newest->normal) * ejectForce,
                           engine::ForceMode::Impulse);
    }
    return GetTotalFiberLength();
}

void PeelBuilder::UnloadPoolColliders() {
    // Entries whose object has already gone, for example together with the scene, are skipped.
    for (auto it = colliders.rbegin(); it != colliders.rend(); ++it)
        if (*it) DRAV::Pool::Destroy((*it)->gameObject(), true);
    colliders.clear();
}

void PeelBuilder::TrashItems() {
    // Comes before the root is destroyed: the markers are its children and would be destroyed with
    // it when they should go back to the pool.
    UnloadPoolColliders();
    if (root && root->gameObject()) engine::DestroyImmediate(root->gameObject());
    fiberFrontMesh.reset();
    fiberBackMesh.reset();
}

void PeelBuilder::OnNewLevelStarting() {
    // Newest first; TrashItems never touches the list, so walking it by index is safe.
    for (auto i = allRegisteredPeels.size(); i-- > 0;)
        if (allRegisteredPeels[i]) allRegisteredPeels[i]->TrashItems();
    // Strips still held elsewhere live on as emptied shells: without a root, AddFiber does nothing
    // and GetPotentialStrechDistance gives 0.
    allRegisteredPeels.clear();
}

// Forgets the registered strips without disposing of their objects, unlike OnNewLevelStarting, and
// lowers the flag without waiting for the workers.
void PeelBuilder::ResetStatics() {
    peelIDindex = 0;
    allRegisteredPeels.clear();
    threadBusy = false;
}

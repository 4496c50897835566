/*
 * Stretches a thin piece between the first surface hit and the latest one. The constructor builds
 * the objects and places them through Update, which later hits call again to move, scale and turn
 * the piece. SetFollower hangs another unit on an axis object under this unit's main transform,
 * and from then on Update moves that axis too.
 */
#include "knife/PeelUnit.h"

#include "engine/core/Instantiate.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {
engine::RaycastHit Kept(const engine::RaycastHit& hit) {
    engine::RaycastHit kept;
    kept.point = hit.point;
    kept.normal = hit.normal;
    kept.distance = hit.distance;
    return kept;
}
} // namespace

PeelUnit::PeelUnit(const engine::RaycastHit& rch, const engine::GameObject* piecePrefab, engine::Color peelColor,
                   const PeelUnit* lastPeel)
    : startPoint(rch.point), startNormal(rch.normal) {
    engine::GameObject* main = engine::GameObject::Create("PeelMain");
    mainTransform = main->transform();
    if (piecePrefab) {
        engine::GameObject* piece = engine::Instantiate(piecePrefab, main->transform());
        piece->transform()->SetLocalPosition(engine::Vector3(0.0f));
        peelVisTrans = piece->transform();
    } else {
        peelVisTrans = engine::GameObject::Create("PeelPiece", main->transform())->transform();
    }
    Update(rch, false, lastPeel);
    if (engine::Renderer* renderer = peelVisTrans->gameObject()->GetComponentInChildren<engine::Renderer>())
        if (std::shared_ptr<engine::Material> own = renderer->material()) own->SetColor(engine::ShaderProp::COLOR, peelColor);
}

void PeelUnit::Update(const engine::RaycastHit& rch, bool, const PeelUnit* seedPeel) {
    // Stored before the null check, so Travel, PosPoint and LookAtPoint follow the latest hit even
    // when the objects are gone.
    lastRCH = Kept(rch);
    engine::Transform* main = mainTransform.get();
    engine::Transform* vis = peelVisTrans.get();
    if (!main || !vis) return;
    const engine::Vector3 p = rch.point;
    const engine::Vector3 mid = (startPoint + p) * 0.5f;
    main->SetPosition(mid);
    const float distance = glm::distance(startPoint, p);
    // Local x carries the length, so a fresh piece, whose two points coincide, starts with zero
    // width.
    vis->SetLocalScale({distance, 0.18f, 0.001f});
    engine::Vector3 up;
    if (seedPeel && seedPeel->mainTransform) {
        up = seedPeel->mainTransform->up();
    } else {
        const engine::Vector3 c = glm::cross(p - startPoint, rch.normal);
        // The cross product vanishes when the piece has no length or runs along the normal;
        // normalising it would give NaN, so world up stands in.
        up = glm::length(c) > 1e-12f ? glm::normalize(c) : engine::Vector3(0.0f, 1.0f, 0.0f);
    }
    main->LookAt(startNormal + rch.normal + mid, up);
    if (engine::Transform* a = axis.get()) {
        const float sign = followerOffset.x > 0 ? 1.0f : (followerOffset.x < 0 ? -1.0f : 0.0f);
        // Half the length is added on the side where the axis already lies: offset 0.002 and
        // length 0.01 give 0.007. A zero offset adds nothing.
        a->SetLocalPosition({followerOffset.x + distance * 0.5f * sign, followerOffset.y, followerOffset.z});
    }
}

void PeelUnit::SetFollower(PeelUnit& followerPeel) {
    engine::Transform* vis = peelVisTrans.get();
    engine::Transform* main = mainTransform.get();
    if (!vis || !main || !followerPeel.mainTransform) return;
    engine::Transform* a = engine::GameObject::Create("axis", vis)->transform();
    a->SetLocalPositionAndRotation({0.5f, 0.0f, 0.0f}, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    // Moved from the stretched piece to the unscaled main object, so that later changes of the
    // piece's scale do not distort the follower.
    a->SetParent(main, true);
    a->SetLocalScale(engine::Vector3(1.0f));
    followerPeel.mainTransform->SetParent(a, true);
    // Tilted only after the follower is attached, so the follower swings with the axis.
    a->SetLocalEulerAngles({0.0f, -10.0f, 0.0f});
    axis = a;
    followerOffset = a->localPosition();
}

float PeelUnit::Travel() const { return glm::distance(startPoint, lastRCH.point); }
engine::Vector3 PeelUnit::PosPoint() const { return (startPoint + lastRCH.point) * 0.5f; }
engine::Vector3 PeelUnit::LookAtPoint() const { return startNormal + lastRCH.normal + PosPoint(); }

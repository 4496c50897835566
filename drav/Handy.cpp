// The non-template helpers of Handy.
#include "drav/Handy.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"

#include <string>

namespace DRAV {
namespace {

void SetLayerOf(engine::GameObject* object, int layer, bool includeChildren) {
    object->SetLayer(layer);
    if (!includeChildren) return;
    // Passing true makes the recursion reach every level below, not just the direct children.
    for (engine::Transform* child : object->transform()->children()) SetLayerOf(child->gameObject(), layer, true);
}

} // namespace

float Handy::Deviate(float baseValue, float deviationFraction) {
    // With a base of 10 and a fraction of 0.2 the factor lies between 0.8 and 1.2, so the result
    // lies between 8 and 12.
    return baseValue * (1.0f + engine::Random::Range(-deviationFraction, deviationFraction));
}

void Handy::SetLayer(engine::GameObject* parent, int layer, bool includeChildren) {
    SetLayerOf(parent, layer, includeChildren);
}

void Handy::SetLayer(engine::GameObject* parent, std::string_view layerName, bool includeChildren) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
    // A negative layer marks an unknown name; returning here keeps the whole hierarchy unchanged.
    if (layer < 0) {
        engine::Log::Error("Unknown layer name: {0}", layerName);
        return;
    }
    SetLayerOf(parent, layer, includeChildren);
}

engine::Transform* Handy::Duplicate_WithLocalVals(engine::Transform* sample, engine::Transform* nuparent,
                                                  bool isEmpty) {
    engine::GameObject* copy = isEmpty ? engine::GameObject::Create(sample->gameObject()->name)
                                       : engine::Instantiate(sample->gameObject());
    copy->name = sample->gameObject()->name;
    engine::Transform* t = copy->transform();
    t->SetParent(nuparent, true);
    // Placement comes after SetParent, which could otherwise alter the local values just set.
    t->SetLocalPositionAndRotation(sample->localPosition(), sample->localRotation());
    return t;
}

void Handy::SetParent_WithSameLocals(engine::Transform* target, engine::Transform* nuparent) {
    // Copied before the parent changes, because the local values read afterwards may differ.
    const engine::Vector3 position = target->localPosition();
    const engine::Quaternion rotation = target->localRotation();
    target->SetParent(nuparent, true);
    target->SetLocalPositionAndRotation(position, rotation);
}

void Handy::SetParentWithLocalsLikeAnother(engine::Transform* target, engine::Transform* nuparent,
                                           const engine::Transform* sample) {
    target->SetParent(nuparent, true);
    // The sample is read after re-parenting, so `target` is no substitute for a separate sample;
    // SetParent_WithSameLocals covers that case.
    target->SetLocalPositionAndRotation(sample->localPosition(), sample->localRotation());
}

const std::vector<engine::Component*>& Handy::GetAllOfType(engine::Transform* root, const engine::TypeInfo& type,
                                                           bool getRoot) {
    // Callers share this list: a second call while an earlier result is being walked changes it
    // underneath the loop. A null root yields an empty list.
    trlist.clear();
    if (root) CollectOfType(root, type, getRoot);
    return trlist;
}

void Handy::CollectOfType(engine::Transform* node, const engine::TypeInfo& type, bool self) {
    // `self` can be false only for the starting node, as the recursion passes true. For a root A
    // with child B and `getRoot` false, B's components are collected and A's are not.
    if (self)
        for (const auto& c : node->gameObject()->components())
            if (c->alive() && c->type().IsA(type)) trlist.push_back(c.get());
    for (engine::Transform* child : node->children()) CollectOfType(child, type, true);
}

engine::RoutineHandle Handy::DoAfter(engine::Component* mono, std::function<void()> act, float delay,
                                     std::function<bool()> ShouldWait) {
    if (!mono || !mono->alive() || !mono->gameObject()->activeSelf()) return {};
    return mono->StartRoutine(DoAfterRoutine(std::move(act), delay, std::move(ShouldWait)));
}

// The parameters are taken by value so that the routine's own frame holds them; DoAfter has
// returned long before `act` runs.
engine::Routine Handy::DoAfterRoutine(std::function<void()> act, float delay, std::function<bool()> shouldWait) {
    while (shouldWait && shouldWait()) co_await engine::NextFrame();
    // The delay starts once shouldWait has returned false, and the condition is not asked again.
    // If it holds for 3 frames and the delay is 2, `act` runs about 2 seconds after those frames.
    co_await engine::WaitForSeconds(delay);
    if (act) act();
}

} // namespace DRAV

// Handy: small helpers shared by the game — random deviation, layers, list utilities,
// re-parenting with local placement, component search, delayed calls and debug drawing.
// Main thread only. The one piece of shared state is the result list of GetAllOfType.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Types.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace DRAV {

class Handy {
public:
    Handy() = delete;

    // baseValue × (1 + r), r uniform in [-deviationFraction, deviationFraction], both ends
    // included (engine::Random).
    static float Deviate(float baseValue, float deviationFraction);

    // Sets the object's layer; with `includeChildren` also every descendant's, inactive ones
    // included.
    static void SetLayer(engine::GameObject* parent, int layer, bool includeChildren);
    // The same with the layer looked up by name. An unknown name logs an error and changes
    // nothing.
    static void SetLayer(engine::GameObject* parent, std::string_view layerName, bool includeChildren);

    // A random permutation in place: n draws, each of one of the remaining indices (an int
    // Range, upper bound excluded), appending that element to the new order.
    template <class T>
    static void Shuffle(std::vector<T>& list);

    // Element i when 0 <= i < count; otherwise logs "Index out of bounds! Default is
    // returned" and returns T{}.
    template <class T>
    static T SafeIndex(const std::vector<T>& list, int i);

    // Appends default elements or removes elements from the end until the list holds
    // `newSize` elements (none for a negative size).
    template <class T>
    static void Resize(std::vector<T>& list, int newSize);

    // Among the components of the live objects active in the hierarchy, in creation order,
    // the first whose object has a component of kind T (T may be an interface that
    // components implement); that component, or null.
    template <class T>
    static T* GetFirstImplementationOfType();

    // A copy of `sample`'s object (or, with `isEmpty`, a new empty object) named exactly like
    // it, under `nuparent`, with the sample's local position and rotation (not its scale).
    static engine::Transform* Duplicate_WithLocalVals(engine::Transform* sample, engine::Transform* nuparent,
                                                      bool isEmpty);
    // Re-parents `target` and restores its previous local position and rotation.
    static void SetParent_WithSameLocals(engine::Transform* target, engine::Transform* nuparent);
    // Re-parents `target` and gives it `sample`'s local position and rotation.
    static void SetParentWithLocalsLikeAnother(engine::Transform* target, engine::Transform* nuparent,
                                               const engine::Transform* sample);

    // Every component of `type` in `root`'s hierarchy, inactive objects included: `root`'s own
    // first when `getRoot`, then depth first in child order (each child before its own
    // children). The result is one shared list, emptied and refilled by every call; its
    // pointers are borrowed for the current frame.
    static const std::vector<engine::Component*>& GetAllOfType(engine::Transform* root, const engine::TypeInfo& type,
                                                               bool getRoot);

    // When `mono` exists and its object is active itself, runs a routine on it: while
    // `ShouldWait` is given and returns true, wait a frame; then wait `delay` seconds of game
    // time; then call `act` (when given). Otherwise nothing happens and `act` is dropped.
    // Returns the routine's handle (empty when nothing was started).
    static engine::RoutineHandle DoAfter(engine::Component* mono, std::function<void()> act, float delay,
                                         std::function<bool()> ShouldWait = {});

    // Sets the body's angular velocity to (velocity.z × mult, unchanged y, velocity.x × mult).
    // Works on any body type with `velocity` and `angularVelocity` vector members.
    template <class Body>
    static void SetHorizontalSpinByVelocity(Body& rgbd, float mult);

    // Editor-only debug drawing: a filled arc about the Y axis (1 to 100 segments), a full
    // disc, or a view cone along a transform's forward axis. They draw nothing in the game.
    static void DrawArcYaxis(const engine::Vector3& /*center*/, float /*radius*/, float /*fromAngle*/,
                             float /*arcAngle*/, int /*segments*/, const engine::Color& /*color*/) {}
    static void DrawDiscYaxis(const engine::Vector3& /*center*/, float /*radius*/, const engine::Color& /*color*/) {}
    static void DrawSight(const engine::Transform* /*eye*/, float /*angle*/, float /*range*/,
                          const engine::Color& /*color*/) {}

    // Tests only: empties the shared result list.
    static void ResetForTests() { trlist.clear(); }

private:
    static engine::Routine DoAfterRoutine(std::function<void()> act, float delay, std::function<bool()> shouldWait);
    static void CollectOfType(engine::Transform* node, const engine::TypeInfo& type, bool self);

    static inline std::vector<engine::Component*> trlist;
};

// ============================================================================================
// Templates
// ============================================================================================

template <class T>
void Handy::Shuffle(std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    std::vector<int> remaining(list.size());
    for (int i = 0; i < n; ++i) remaining[std::size_t(i)] = i;
    std::vector<T> shuffled;
    shuffled.reserve(list.size());
    for (int i = 0; i < n; ++i) {
        const int pick = engine::Random::Range(0, static_cast<int>(remaining.size()));
        shuffled.push_back(std::move(list[std::size_t(remaining[std::size_t(pick)])]));
        remaining.erase(remaining.begin() + pick);
    }
    list = std::move(shuffled);
}

template <class T>
T Handy::SafeIndex(const std::vector<T>& list, int i) {
    if (i >= 0 && static_cast<std::size_t>(i) < list.size()) return list[std::size_t(i)];
    engine::Log::Error("Index out of bounds! Default is returned");
    return T{};
}

template <class T>
void Handy::Resize(std::vector<T>& list, int newSize) {
    list.resize(newSize > 0 ? std::size_t(newSize) : 0);
}

template <class T>
T* Handy::GetFirstImplementationOfType() {
    for (engine::GameObject* object : engine::World::Current().LiveObjects()) {
        if (!object->activeInHierarchy() || object->components().size() < 2) continue; // the Transform only
        for (const auto& c : object->components())
            if (auto* found = dynamic_cast<T*>(c.get()); found && c->alive()) return found;
    }
    return nullptr;
}

template <class Body>
void Handy::SetHorizontalSpinByVelocity(Body& rgbd, float mult) {
    rgbd.angularVelocity = engine::Vector3(rgbd.velocity.z * mult, rgbd.angularVelocity.y, rgbd.velocity.x * mult);
}

} // namespace DRAV

// The trigger overlaps of a scene and the callbacks they cause (private to engine/physics; no
// Bullet here). Each fixed step the scene reports every overlapping pair it finds; the step's
// end compares them with the pairs of the step before and sends OnTriggerExit for the pairs
// gone, then OnTriggerEnter for the new ones, each to every component of both objects, in the
// order the colliders joined the scene. A collider that leaves the scene ends its pairs at
// once, so its exits go out while it still exists.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace engine {

class Collider;

class TriggerPairs {
public:
    struct Side {
        Collider* collider;
        std::uint64_t serial;
    };

    // During a step: the two colliders overlap now (in either order; repeats are fine).
    void Overlap(Side a, Side b);
    // Ends the step: exits, then enters.
    void Deliver();
    // The collider leaves the scene: exits for each of its pairs that was announced.
    void Forget(const Collider& collider, std::uint64_t serial);

    std::size_t size() const { return pairs_.size(); }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>; // serials, lower first
    struct Pair {
        Collider* a;
        Collider* b;
        bool announced = false; // its enter went out (an exit then owes one)
    };

    static void Send(const Pair& pair, bool enter);

    std::map<Key, Pair> pairs_;
    std::map<Key, Pair> now_;
};

// Calls OnTriggerEnter/OnTriggerExit(other) on every live component of `self`'s object (enabled
// or not) while the object is active, logging an exception from one instead of letting it
// escape.
void SendTriggerCallback(Collider& self, Collider& other, bool enter);

} // namespace engine

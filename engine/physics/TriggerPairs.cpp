/*
 * Turns per-step overlap reports into enter and exit callbacks. Overlap() fills now_ during a
 * step; Deliver() compares it with pairs_, makes it the new pairs_ and then sends. Forget() takes
 * a leaving collider out of both maps.
 */
#include "engine/physics/TriggerPairs.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace engine {

void TriggerPairs::Overlap(Side a, Side b) {
    // Ordering by serial gives both report orders one key: (7, 3) and (3, 7) are both stored as
    // (3, 7), and try_emplace ignores the repeat.
    if (b.serial < a.serial) std::swap(a, b);
    now_.try_emplace(Key{a.serial, b.serial}, Pair{a.collider, b.collider});
}

void TriggerPairs::Deliver() {
    std::vector<Pair> exits;
    std::vector<Key> enters;
    for (auto& [key, pair] : pairs_) {
        auto found = now_.find(key);
        if (found == now_.end()) {
            if (pair.announced) exits.push_back(pair);
        } else {
            // Carrying the flag over keeps a lasting overlap from entering twice: with (1, 2)
            // before and (1, 2), (1, 3) now, only (1, 3) enters.
            found->second.announced = pair.announced;
        }
    }
    for (const auto& [key, pair] : now_)
        if (!pair.announced) enters.push_back(key);
    pairs_ = std::move(now_);
    // A moved-from map has no guaranteed content, so it is cleared for the next step's reports.
    now_.clear();

    for (const Pair& pair : exits)
        Send(pair, false);
    // A callback may end a pair (its collider disabled or destroyed) before its turn.
    for (const Key& key : enters) {
        auto found = pairs_.find(key);
        if (found == pairs_.end() || found->second.announced) continue;
        // Marked before sending, so that a Forget() from inside the callback knows this pair owes
        // an exit.
        found->second.announced = true;
        Send(found->second, true);
    }
}

void TriggerPairs::Forget(const Collider& collider, std::uint64_t serial) {
    std::vector<Pair> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first != serial && it->first.second != serial) {
            ++it;
            continue;
        }
        if (it->second.announced) exits.push_back(it->second);
        it = pairs_.erase(it);
    }
    // Pairs reported this step but not yet delivered are dropped silently, as no enter went out
    // for them.
    std::erase_if(now_, [&](const auto& entry) {
        return entry.second.a == &collider || entry.second.b == &collider;
    });
    for (const Pair& pair : exits)
        Send(pair, false);
}

void TriggerPairs::Send(const Pair& pair, bool enter) {
    SendTriggerCallback(*pair.a, *pair.b, enter);
    SendTriggerCallback(*pair.b, *pair.a, enter);
}

void SendTriggerCallback(Collider& self, Collider& other, bool enter) {
    // An object switched off (or being destroyed) hears nothing more; the other side still
    // hears the exit.
    if (!self.alive() || !self.gameObject()->activeInHierarchy()) return;
    // Callbacks may add or destroy components: walk a snapshot and skip the dead.
    std::vector<Component*> targets;
    for (const auto& c : self.gameObject()->components())
        targets.push_back(c.get());
    const char* hook = enter ? "OnTriggerEnter" : "OnTriggerExit";
    for (Component* c : targets) {
        if (!c->alive()) continue;
        InvokeSafely(c, hook, [&] {
            if (enter)
                c->OnTriggerEnter(&other);
            else
                c->OnTriggerExit(&other);
        });
    }
}

} // namespace engine

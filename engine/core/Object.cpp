#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Registry {
    std::vector<std::uint32_t> generations; // slot -> current generation
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t live = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

Object::Object() {
    Registry& r = registry();
    if (r.freeSlots.empty()) {
        slot_ = std::uint32_t(r.generations.size());
        r.generations.push_back(1);
    } else {
        slot_ = r.freeSlots.back();
        r.freeSlots.pop_back();
    }
    generation_ = r.generations[slot_];
    ++r.live;
}

Object::~Object() { Retire(); }

void Object::Retire() {
    if (retired_) return;
    retired_ = true;
    Registry& r = registry();
    // A new generation makes every Ref to this slot read null; the slot can then be reused.
    ++r.generations[slot_];
    r.freeSlots.push_back(slot_);
    --r.live;
}

bool Object::alive() const { return !retired_; }

bool Object::IsAlive(std::uint32_t slot, std::uint32_t generation) {
    const Registry& r = registry();
    return slot < r.generations.size() && r.generations[slot] == generation;
}

std::uint32_t Object::liveCount() { return registry().live; }

} // namespace engine

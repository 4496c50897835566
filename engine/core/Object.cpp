#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Registry {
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
        slot_ = std::uint32_t(generations_.size());
        generations_.push_back(1);
    } else {
        slot_ = r.freeSlots.back();
        r.freeSlots.pop_back();
    }
    generation_ = generations_[slot_];
    ++r.live;
}

Object::~Object() { Retire(); }

void Object::Retire() {
    if (retired_) return;
    retired_ = true;
    Registry& r = registry();
    // A new generation makes every Ref to this slot read null; the slot can then be reused.
    ++generations_[slot_];
    r.freeSlots.push_back(slot_);
    --r.live;
}

bool Object::alive() const { return !retired_; }


std::uint32_t Object::liveCount() { return registry().live; }

} // namespace engine

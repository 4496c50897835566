// Base of everything a Ref<T> can point at (game objects and components). Each object holds a
// slot in a process-wide table; the slot's generation changes when the object dies, which is
// how a Ref notices that its target is gone without owning it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

    // True between creation and the moment the object is destroyed (for a deferred Destroy:
    // the end of the frame). After that Refs read null and the memory is released soon after.
    bool alive() const;

    // Main-thread registry of live objects. Internal to Ref and the object store. Inline:
    // every Ref read on the hot paths (the knife update, the frame) goes through it.
    static bool IsAlive(std::uint32_t slot, std::uint32_t generation) {
        return slot < generations_.size() && generations_[slot] == generation;
    }
    static std::uint32_t liveCount();

protected:
    // Ends the object's life for every Ref before its memory goes (the store calls it first so
    // that callbacks fired during teardown already see the object as destroyed).
    void Retire();

private:
    friend class World;

    static inline std::vector<std::uint32_t> generations_; // slot -> current generation

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    bool retired_ = false;
};

} // namespace engine

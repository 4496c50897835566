// Ref<T>: a weak, generation-checked handle to an Object. It reads as null once its target is
// destroyed, so routines, tweens and other objects can hold one across frames safely. It does
// not own its target. Main thread only.
#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(other.get());
    }

    Ref& operator=(T* target) {
        Assign(target);
        return *this;
    }

    T* get() const { return ptr_ && Object::IsAlive(slot_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // True when the handle was set to an object that has since been destroyed.
    bool expired() const { return ptr_ && !Object::IsAlive(slot_, generation_); }
    void reset() { ptr_ = nullptr; }

    // Comparisons go through the pointer conversion: two Refs, a Ref and a pointer, or a Ref
    // and nullptr compare by their current targets.

private:
    void Assign(T* target) {
        // A target already destroyed (retired, memory not yet released) gives a null handle.
        ptr_ = target && static_cast<const Object*>(target)->alive() ? target : nullptr;
        if (ptr_) {
            const Object* o = ptr_;
            slot_ = o->slot();
            generation_ = o->generation();
        }
    }

    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Null-safe liveness test for raw pointers and Refs alike.
template <class T>
bool IsAlive(const Ref<T>& r) {
    return r.get() != nullptr;
}

} // namespace engine

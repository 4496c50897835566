// Instantiate: copies a game object with its children and components, from a template or from
// a live object. Authored fields are copied through their reflection; references that point
// inside the copied hierarchy are remapped to the copies, references outside it are kept. The
// copy is live (Awake/OnEnable run before the call returns) unless its parent is dormant.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Types.h"

namespace engine {

// Without a parent the copy takes the original's world pose at the root of the active scene.
// With a parent: the original's local values under it, or with `worldPositionStays` its world
// pose.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

// Copies the component's object and returns the copy's matching component.
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr);

namespace detail {
struct InstantiateOptions {
    Transform* parent = nullptr;
    bool worldPositionStays = false;
    const Vector3* position = nullptr; // world pose to give the copy before it wakes
    const Quaternion* rotation = nullptr;
    const Object* pick = nullptr;      // an object of the original whose copy is wanted
    Object* pickedCopy = nullptr;      // out: the copy of `pick`
    bool activate = true;              // false: leave the copy dormant (content loading)
    int sceneHandle = 0;               // scene of the copy's root; 0 = the active scene
};
GameObject* InstantiateWith(const GameObject* original, InstantiateOptions& options);
} // namespace detail

template <class T>
T* Instantiate(const T* component, Transform* parent) {
    if (!component) return nullptr;
    detail::InstantiateOptions options;
    options.parent = parent;
    options.pick = component;
    detail::InstantiateWith(component->gameObject(), options);
    return static_cast<T*>(options.pickedCopy);
}

} // namespace engine

// Component: behaviour attached to a GameObject. The world calls the lifecycle hooks in the
// engine's order (Awake at creation if active, OnEnable, Start before the first Update,
// FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy). An exception thrown from a hook is
// caught by the world and logged; the frame goes on.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
class World;

class Component : public Object {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& type() const { return StaticType(); }

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The object's name (components have no name of their own).
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    // Fires OnEnable / OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs `routine` on this component: its first step runs now, up to its first wait. It stops
    // when stopped by its handle or when this object is deactivated or destroyed. Starting on
    // an inactive object logs an error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lifecycle hooks. Public so that wrappers may forward; only the world calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Focus loss or minimising (true) and their end (false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // Trigger overlaps, delivered to the components of both objects once per entry and exit.
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    int behaviourIndex_ = -1; // position in the world's update list, -1 when not in it
    std::int64_t liveSinceFrame_ = 0; // the frame in which it joined the world
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;     // registered with the world's frame (not a template or mid-copy)
    bool enableSent_ = false; // OnEnable delivered and not yet matched by OnDisable
};

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
} // namespace engine

// GameObject: a named node of the scene with a layer, an active flag, a Transform and any
// number of components, which it owns. Game objects themselves are owned by the World's
// object store; create them with GameObject::Create or Instantiate, end them with Destroy.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Transform;
class World;

// A loaded scene as seen by objects. Handle 0 is no scene; the handle of the objects that
// survive scene loads is World::PERSISTENT_SCENE.
struct Scene {
    int handle = 0;
    int buildIndex = -1;
    std::string name;
    bool IsValid() const { return handle != 0; }
};

class GameObject final : public Object {
public:
    // Only the world makes game objects (it owns them).
    class Key {
        friend class World;
        Key() = default;
    };
    GameObject(Key, std::string objectName);
    ~GameObject() override;

    // A new, active, empty object at the root of the active scene (or under `parent`).
    static GameObject* Create(std::string objectName, Transform* parent = nullptr);
    // First active object with this name in the loaded scenes, or null.
    static GameObject* Find(std::string_view objectName);

    std::string name;
    std::string tag = "Untagged";

    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform* transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivation sends OnDisable to the enabled components below and stops their routines.
    void SetActive(bool value);

    // Not part of a running scene: a template held by Resources, or a copy being assembled.
    bool dormant() const { return dormant_; }

    Scene scene() const;
    World& world() const { return *world_; }

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // The hierarchy seen from objects (the Transform holds it).
    int childCount() const;
    GameObject* GetChild(int index) const;
    GameObject* parentObject() const;

    // Components in the order they were added; the Transform is first.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    int layer_ = 0;
    int sceneHandle_ = 0; // meaningful on roots; children belong to their root's scene
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dormant_ = true;
    World* world_ = nullptr;
};

} // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (int i = 0; i < childCount(); ++i)
        if (T* found = GetChild(i)->template GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (int i = 0; i < childCount(); ++i) GetChild(i)->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject())
        if (T* found = o->template GetComponent<T>()) return found;
    return nullptr;
}

} // namespace engine

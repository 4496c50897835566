/*
 * Gives game objects their creation, lookup, hierarchy, scene and component operations, mostly by
 * delegating. Create and Find go to the current world, while activation changes and added
 * components are reported to the world in world_. Hierarchy questions are answered through
 * transform_, so both pointers must be set before the methods that use them are called.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(Key, std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
    return World::Current().CreateGameObject(std::move(objectName), parent);
}

GameObject* GameObject::Find(std::string_view objectName) { return World::Current().Find(objectName); }

int GameObject::childCount() const { return transform_->childCount(); }

GameObject* GameObject::GetChild(int index) const {
    Transform* t = transform_->GetChild(index);
    return t ? t->gameObject() : nullptr;
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

// Out-of-range values are pulled to the nearest end: 40 becomes 31 and -1 becomes 0.
void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::SetActive(bool value) {
    // The world is told only about real changes of the flag.
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    world_->OnActiveChanged(this);
}

Scene GameObject::scene() const {
    const GameObject* root = transform_->root()->gameObject();
    const int handle = root->sceneHandle_;
    if (handle == World::PERSISTENT_SCENE) return {handle, -1, "DontDestroyOnLoad"};
    // Only the active scene yields its full record; another loaded scene comes back with its
    // handle, build index -1 and no name.
    if (handle == world_->activeScene().handle) return world_->activeScene();
    return {handle, -1, {}};
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (&type == &Transform::StaticType()) {
        Log::Error("'{}' already has a Transform", name);
        return transform_;
    }
    if (!type.create) {
        Log::Error("Cannot add a component of abstract type {} to '{}'", type.name, name);
        return nullptr;
    }
    std::unique_ptr<Component> component = type.create();
    // The raw pointer is taken before the move empties `component`. Owner and list entry are both
    // in place before the world hears of the component.
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    world_->OnComponentAdded(c);
    return c;
}

} // namespace engine

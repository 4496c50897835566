/*
 * Copies a hierarchy in two passes and then wakes it. CloneStructure recursively builds dormant
 * objects with empty components and records each original and its copy in the context's map;
 * InstantiateWith then copies the fields, using that map for references. Parent, pose and scene
 * are settled next, and activation comes last. The public overloads only fill in the options.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <typeinfo>

namespace engine {
namespace {

struct ComponentPair {
    const Component* source;
    Component* copy;
};

// Pass one: the objects and empty components, so that every reference target exists before
// any field is copied.
GameObject* CloneStructure(World& world, const GameObject* source, CopyContext& ctx,
                           std::vector<ComponentPair>& pairs) {
    GameObject* copy = world.CreateDormant(source->name, world.activeScene().handle);
    copy->tag = source->tag;
    copy->SetLayer(source->layer());
    copy->SetActive(source->activeSelf());
    ctx.map[source] = copy;
    const Transform* st = source->transform();
    Transform* ct = copy->transform();
    // The Transform is copied by hand here, because the component loop skips it: each new object
    // already has its own.
    ct->SetLocalPositionAndRotation(st->localPosition(), st->localRotation());
    ct->SetLocalScale(st->localScale());
    ctx.map[st] = ct;

    for (const auto& c : source->components()) {
        if (c.get() == st || !c->alive()) continue;
        const TypeInfo& type = c->type();
        const Component& component = *c;
        // Compares the object's real C++ type with the one its reflection describes. A class that
        // merely inherits type() from its base would otherwise be created as the base and lose its
        // own part.
        if (std::type_index(typeid(component)) != type.cppType || !type.create) {
            Log::Error("Instantiate: a component of '{}' ({}) has no reflection of its own and is not copied",
                       source->name, type.name);
            continue;
        }
        Component* made = copy->AddComponent(type);
        // The copy is still dormant, so the enabled flag is in place before it wakes.
        made->SetEnabled(c->enabled());
        ctx.map[c.get()] = made;
        pairs.push_back({c.get(), made});
    }
    for (const Transform* child : st->children()) {
        GameObject* childCopy = CloneStructure(world, child->gameObject(), ctx, pairs);
        // Passing false keeps the local pose the child was given in its own call, which is
        // relative to this parent.
        childCopy->transform()->SetParent(ct, false);
    }
    return copy;
}

} // namespace

namespace detail {

GameObject* InstantiateWith(const GameObject* original, InstantiateOptions& options) {
    if (!original || !original->alive()) {
        Log::Error("Instantiate: the original is missing");
        return nullptr;
    }
    World& world = World::Current();
    CopyContext ctx;
    std::vector<ComponentPair> pairs;
    GameObject* root = CloneStructure(world, original, ctx, pairs);
    for (const ComponentPair& p : pairs) {
        const TypeInfo& type = p.source->type();
        type.CopyFields(static_cast<const void*>(p.source), static_cast<void*>(p.copy), ctx);
    }

    // The pose is settled before the copy wakes, so Awake sees where it is.
    const Transform* ot = original->transform();
    Transform* rt = root->transform();
    Transform* parent = options.parent;
    if (parent) rt->SetParent(parent, false);
    // An explicit pose needs both pointers and is in world space, even under a parent. Without
    // one, a root copy or worldPositionStays takes the original's world pose; otherwise the local
    // values from CloneStructure stand.
    if (options.position && options.rotation)
        rt->SetPositionAndRotation(*options.position, *options.rotation);
    else if (!parent || options.worldPositionStays)
        rt->SetPositionAndRotation(ot->position(), ot->rotation());
    // The map lives only as long as this call, so the copy of `pick` has to be looked up here.
    if (options.pick) options.pickedCopy = ctx.Remap(options.pick);
    // Set before activation, so that Awake already finds the copy in its final scene.
    if (options.sceneHandle != 0) world.SetSceneHandle(root, options.sceneHandle);
    // Under a dormant parent the copy stays dormant too, whatever `activate` says.
    if (options.activate && (!parent || !parent->gameObject()->dormant())) world.Activate(root);
    return root;
}

} // namespace detail

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    detail::InstantiateOptions options;
    options.parent = parent;
    options.worldPositionStays = worldPositionStays;
    return detail::InstantiateWith(original, options);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    detail::InstantiateOptions options;
    options.parent = parent;
    // The options hold the addresses of the caller's arguments, which is fine only because they do
    // not outlive this call.
    options.position = &position;
    options.rotation = &rotation;
    return detail::InstantiateWith(original, options);
}

} // namespace engine

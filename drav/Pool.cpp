// The pool's process-wide maps and its hand-out, return and registration steps.
#include "drav/Pool.h"

#include "drav/PooledItem.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <compare>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace DRAV {
namespace {

using engine::GameObject;
using engine::Log;
using engine::Ref;
using engine::Transform;

// Identifies an object for as long as the process runs: a slot is reused by later objects,
// but never with the same generation.
struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    friend auto operator<=>(const ObjectId&, const ObjectId&) = default;
};

ObjectId IdOf(const engine::Object* object) { return {object->slot(), object->generation()}; }

using FreeList = std::vector<Ref<GameObject>>;

struct PoolState {
    std::map<ObjectId, FreeList> poolDictionary; // template -> free instances, a stack
    std::map<ObjectId, ObjectId> templateMap;    // instance -> template; never shrinks
    int poolCount = 0;
};

PoolState& State() {
    static PoolState state;
    return state;
}

// The template's free list, made (and counted) on first use. Map nodes are stable, so the
// reference survives later insertions.
FreeList& FreeListOf(ObjectId templateId) {
    PoolState& s = State();
    const auto [it, made] = s.poolDictionary.try_emplace(templateId);
    if (made) ++s.poolCount;
    return it->second;
}

// The default parent, found or made under `name` when missing.
Transform* DefaultParent(std::string_view name, bool lookFirst) {
    if (!Pool::UnmanagedPooledObjectParent) {
        GameObject* keeper = lookFirst ? GameObject::Find(name) : nullptr;
        if (!keeper) keeper = GameObject::Create(std::string(name));
        Pool::UnmanagedPooledObjectParent = keeper->transform();
    }
    return Pool::UnmanagedPooledObjectParent.get();
}

void Clean(FreeList& list) {
    for (std::size_t i = list.size(); i-- > 0;)
        if (!list[i]) list.erase(list.begin() + std::ptrdiff_t(i));
}

// The object's marker, made when someone removed it (or the object never had one).
PooledItem& ItemOf(GameObject& object, GameObject* original) {
    PooledItem* item = PooledItem::Of(object);
    if (!item) {
        item = object.AddComponent<PooledItem>();
        item->original = original;
    }
    return *item;
}

GameObject* HandOutFree(FreeList& list, GameObject* original) {
    GameObject* object = list.back().get();
    list.pop_back();
    PooledItem& item = ItemOf(*object, original);
    if (item.alive) Log::Error("Pool Error On - {0}", object->name);
    item.alive = true;
    ++item.useCount;
    object->SetActive(true);
    return object;
}

GameObject* MakeNew(GameObject* original, const engine::Vector3& position, const engine::Quaternion& rotation) {
    GameObject* object = engine::Instantiate(original, position, rotation);
    if (!object) return nullptr;
    // A template that already carries a marker gives its copy one; that one is reused.
    PooledItem& item = ItemOf(*object, original);
    item.original = original;
    item.alive = true;
    item.useCount = 1;
    State().templateMap[IdOf(object)] = IdOf(original);
    return object;
}

} // namespace

GameObject* Pool::Instantiate(GameObject* original, Transform* parent) {
    return Instantiate(original, engine::Vector3(0.0f), engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), parent);
}

GameObject* Pool::Instantiate(GameObject* original, const engine::Vector3& position,
                              const engine::Quaternion& rotation, Transform* parent) {
    if (!original || !original->alive()) {
        Log::Error("Pool: the template to instantiate is missing");
        return nullptr;
    }
    FreeList& list = FreeListOf(IdOf(original));
    Transform* defaultParent = DefaultParent("PoolKeeper", true);
    Clean(list);
    if (!parent) parent = defaultParent;

    GameObject* object = list.empty() ? MakeNew(original, position, rotation) : HandOutFree(list, original);
    if (!object) return nullptr;
    Transform* t = object->transform();
    if (t->parent() != parent) t->SetParent(parent, true);
    t->SetPositionAndRotation(position, rotation);
    return object;
}

bool Pool::IsPooled(const GameObject* gameObject) {
    return gameObject && State().templateMap.contains(IdOf(gameObject));
}

void Pool::Destroy(GameObject* gameObject, bool shouldTrash) {
    if (!gameObject || !gameObject->alive()) return;
    const auto known = State().templateMap.find(IdOf(gameObject));
    if (known == State().templateMap.end()) {
        engine::Destroy(gameObject);
        return;
    }
    FreeList& list = FreeListOf(known->second);
    PooledItem* item = PooledItem::Of(*gameObject);
    if (item && !item->alive) {
        Log::Warning("Tried to destroy an object twice - {0}", gameObject->name);
        return;
    }
    if (item) item->alive = false;
    gameObject->SetActive(false);
    list.emplace_back(gameObject);
    if (shouldTrash) gameObject->transform()->SetParent(DefaultParent("PoolManager", false), true);
}

void Pool::RegisterToPool(PooledItem* ppitem) {
    if (!ppitem || !ppitem->engine::Object::alive()) {
        Log::Error("Pre pooled item is null");
        return;
    }
    GameObject* original = ppitem->original.get();
    GameObject* object = ppitem->gameObject();
    if (!original) {
        Log::Error("Pre pooled item has no template - {0}", object->name);
        return;
    }
    FreeList& list = FreeListOf(IdOf(original));
    State().templateMap[IdOf(object)] = IdOf(original);
    list.emplace_back(object);
    object->SetActive(false);
}

int Pool::poolCount() { return State().poolCount; }

void Pool::ResetForTests() {
    State() = PoolState{};
    UnmanagedPooledObjectParent.reset();
}

} // namespace DRAV

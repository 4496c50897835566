// The pool marker: reflection, lookup, self-registration and hand-back on destruction.
#include "drav/PooledItem.h"

#include "drav/Pool.h"
#include "engine/core/FieldCodec.h"

namespace DRAV {

PP_DEFINE_TYPE(PooledItem)

void PooledItem::Reflect(engine::TypeBuilder<PooledItem>& t) {
    t.Field<&PooledItem::alive>("alive").Field<&PooledItem::useCount>("useCount").Field<&PooledItem::original>("original");
}

PooledItem* PooledItem::Of(const engine::GameObject& object) {
    for (const auto& c : object.components())
        if (auto* item = dynamic_cast<PooledItem*>(c.get()); item && c->alive()) return item;
    return nullptr;
}

void PooledItem::Awake() {
    // Instances the pool makes are created in use, so only authored free entries register.
    if (!alive && original) Pool::RegisterToPool(this);
}

void PooledItem::OnDestroy() {
    if (alive) Pool::Destroy(gameObject(), false);
}

} // namespace DRAV

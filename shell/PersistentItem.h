// PersistentItem: keeps one object per identifier alive across scene loads. The first item
// created with an identifier survives; a later one with the same identifier (the same scene
// entered again) destroys its own object at creation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>
#include <string>

class PersistentItem : public engine::Component {
    PP_COMPONENT(PersistentItem, engine::Component)

    // Authored; by default the creation moment's tick count (100 ns since 0001-01-01), so
    // that every new component has an identifier of its own.
    std::string persistenceID = CreationTicksText();

    // Living items by identifier. An entry whose object has been destroyed reads null and
    // counts as free, so a deliberately destroyed item can be made again.
    static inline std::map<std::string, engine::Ref<PersistentItem>> dic;

    // Sets every direct child of the item registered under `id` active or inactive. An
    // unknown identifier does nothing; with `warning` it logs the error "Item NotFound".
    static void ActivateChildren(const std::string& id, bool active, bool warning);

    void Awake() override;

    // Tests only: forgets every item.
    static void ResetForTests() { dic.clear(); }

    static void Reflect(engine::TypeBuilder<PersistentItem>& t);

private:
    static std::string CreationTicksText();
};

// Persistent items: registration by identifier and activation of their children.
#include "shell/PersistentItem.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/utility/DateTime.h"

#include <chrono>

PP_DEFINE_TYPE(PersistentItem)

void PersistentItem::Reflect(engine::TypeBuilder<PersistentItem>& t) {
    t.Field<&PersistentItem::persistenceID>("persistenceID");
}

std::string PersistentItem::CreationTicksText() {
    // Ticks of 0001-01-01 to the Unix epoch.
    constexpr std::int64_t EPOCH_TICKS = 621'355'968'000'000'000;
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, engine::DateTime::TICKS_PER_SECOND>>;
    // The clock's own unit varies by platform, so the time is cast to 100 ns ticks before the sum.
    // One second after the Unix epoch is 10,000,000 ticks, giving 621355968010000000.
    const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return engine::DateTime(EPOCH_TICKS + sinceEpoch.count()).ToTickText();
}

void PersistentItem::Awake() {
    const auto it = dic.find(persistenceID);
    // Only a living item other than this one makes this a duplicate. An entry that reads null
    // falls through and is overwritten below.
    if (it != dic.end() && it->second && it->second.get() != this) {
        engine::Destroy(gameObject());
        // Leaves before the registration, so the surviving item keeps its entry.
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    dic[persistenceID] = this;
}

void PersistentItem::ActivateChildren(const std::string& id, bool active, bool warning) {
    // Uses find, since indexing the map would add an empty entry for an unknown identifier.
    const auto it = dic.find(id);
    PersistentItem* item = it == dic.end() ? nullptr : it->second.get();
    if (!item) {
        if (warning) engine::Log::Error("Item NotFound");
        return;
    }
    engine::Transform* root = item->transform();
    // The item's own object keeps its state; only its children are switched.
    for (int i = 0; i < root->childCount(); ++i) root->GetChild(i)->gameObject()->SetActive(active);
}

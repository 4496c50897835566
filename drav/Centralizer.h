// DRAV::Centralizer: the game's scheduler of repeating actions tied to an owner component and
// of delayed one-shot actions, run once per frame from one place. It creates itself on first
// registration as the scene object "Centralization Manager", which it marks to survive scene
// loads when it starts (before its first frame). A delayed act that throws is logged with the
// exception's message. See engine/utility/UnifiedScheduler.h for the algorithms.
#pragma once

#include "engine/core/Ref.h"
#include "engine/utility/UnifiedScheduler.h"

#include <exception>
#include <string>

namespace DRAV {

class Centralizer;

struct CentralizerTraits {
    static constexpr bool MARK_PERSISTENT_AT_CREATION = false;
    static constexpr bool REMOVE_UPDATE_CREATES_MANAGER = false;
    static constexpr bool REMOVE_DUE_ACT_BEFORE_RUN = true;
    static std::string DescribeDelayedFailure(const std::exception& e) { return e.what(); }
};

class Centralizer final : public engine::UnifiedScheduler<Centralizer, CentralizerTraits> {
    // The scheduler base has no authored fields: reflection sees a plain component.
    PP_COMPONENT(Centralizer, engine::Component)

    // The single manager; null until the first registration, and again once its object is
    // destroyed (the next registration makes a new one).
    static inline engine::Ref<Centralizer> instance;

private:
    friend class engine::UnifiedScheduler<Centralizer, CentralizerTraits>;
    static engine::Ref<Centralizer>& InstanceSlot() { return instance; }
};

} // namespace DRAV

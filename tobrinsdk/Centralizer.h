// TobrinSDK::Centralizer: the SDK layer's scheduler of repeating actions tied to an owner
// component and of delayed one-shot actions, run once per frame from one place. Reading
// Instance() creates it when there is none, as the scene object "Centralization Manager",
// marked at once to survive scene loads. A delayed act that throws is logged with the
// exception's type and message (C++ exceptions carry no stack trace to log).
// See engine/utility/UnifiedScheduler.h for the algorithms.
#pragma once

#include "engine/core/Ref.h"
#include "engine/utility/ExceptionText.h"
#include "engine/utility/UnifiedScheduler.h"

#include <exception>
#include <string>

namespace TobrinSDK {

class Centralizer;

struct CentralizerTraits {
    static constexpr bool MARK_PERSISTENT_AT_CREATION = true;
    static constexpr bool REMOVE_UPDATE_CREATES_MANAGER = true;
    static constexpr bool REMOVE_DUE_ACT_BEFORE_RUN = false;
    static std::string DescribeDelayedFailure(const std::exception& e) { return engine::DescribeException(e); }
};

class Centralizer final : public engine::UnifiedScheduler<Centralizer, CentralizerTraits> {
    // The scheduler base has no authored fields: reflection sees a plain component.
    PP_COMPONENT(Centralizer, engine::Component)

    // The single manager, created on demand; never null.
    static Centralizer* Instance() { return &Ensure(); }
    // Replaces the manager (null forgets it; the next read creates a new one).
    static void SetInstance(Centralizer* value) { _instance = value; }

private:
    friend class engine::UnifiedScheduler<Centralizer, CentralizerTraits>;
    static engine::Ref<Centralizer>& InstanceSlot() { return _instance; }

    // Reads null once the manager's object is destroyed.
    static inline engine::Ref<Centralizer> _instance;
};

} // namespace TobrinSDK

// TobrinSDK::HardData<T>: the SDK layer's persisted setting (consent choices, cached A/B
// values). The same setting as the game's, with key registries of its own, so that
// the game's cleaner never deletes the SDK's keys and the other way round.
// See engine/utility/PersistedSetting.h for the stored forms and the failure messages.
#pragma once

#include "engine/utility/PersistedSetting.h"

namespace TobrinSDK {

// Names the SDK layer's key registries.
struct HardDataRegistry;

template <class T>
using HardData = engine::PersistedSetting<HardDataRegistry, T>;

using SettingTypes = engine::SettingTypes;

} // namespace TobrinSDK

// DRAV::HardData<T>: the game's persisted setting. It owns one key of the stored settings,
// serves reads from memory and writes every change through at once; creating one writes its
// key. The game's settings have their own key registries, apart from the SDK layer's.
//
//   DRAV::HardData<int> speed("SPEED_LEVEL", 2);
//   int level = speed;        // or speed.value()
//   speed.SetValue(level + 1);
//
// See engine/utility/PersistedSetting.h for the stored forms and the failure messages.
#pragma once

#include "engine/utility/PersistedSetting.h"

namespace DRAV {

// Names the game's key registries.
struct HardDataRegistry;

template <class T>
using HardData = engine::PersistedSetting<HardDataRegistry, T>;

using SettingTypes = engine::SettingTypes;

} // namespace DRAV

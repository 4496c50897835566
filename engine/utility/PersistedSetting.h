// PersistedSetting<Tag, T>: a typed setting that owns one key of the stored settings
// (engine::Prefs). Reads are served from memory; every write goes straight to the store, and
// so does construction, which loads a stored value if there is one and writes the value back.
//
// `Tag` names the library that owns the setting: each (Tag, T) pair has its own registry of
// keys, so two libraries built on this template never see each other's keys. Libraries
// publish it under their own name:
//
//   namespace mylib { struct SettingRegistry; template <class T> using Setting =
//       engine::PersistedSetting<SettingRegistry, T>; }
//   mylib::Setting<int> speed("SPEED_LEVEL", 2);   // 2 on first run, the stored value later
//   int level = speed;                              // from memory
//   speed.SetValue(5);                              // written through at once
//
// Stored forms, by T: bool as an int entry 1/0 (any non-zero int reads as true); int as an
// int entry; float as a float entry; std::string as a string entry; DateTime as a string
// entry holding the decimal tick count (the kind is not stored and reads back unspecified).
// Any other T is accepted but lives in memory only, with errors logged.
//
// A stored entry of another kind than the setting's (the same key used by two types) reads
// as the store's default for the setting's kind (0, 0.0, "") — the store decides, as it
// does for any caller. A stored date-time text that is not a valid tick count logs a warning
// naming the key, and the initial value is kept (and written back by the constructor).
//
// Main thread only. The registries live for the whole process and are never cleared at run
// time; ClearKeyListForTests exists only so that tests can start clean.
#pragma once

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/utility/DateTime.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The storage kind of a setting. The names are the settings library's own; they keep a
// leading underscore so that they read like the value types they stand for.
enum class SettingTypes : std::int32_t {
    _bool = 0,
    _int = 1,
    _float = 2,
    _string = 3,
    _dateTime = 4,
    _UNDEFINEDTYPE = 5,
};

template <class T>
constexpr SettingTypes SettingTypeOf() {
    if constexpr (std::is_same_v<T, bool>) return SettingTypes::_bool;
    else if constexpr (std::is_same_v<T, std::int32_t>) return SettingTypes::_int;
    else if constexpr (std::is_same_v<T, float>) return SettingTypes::_float;
    else if constexpr (std::is_same_v<T, std::string>) return SettingTypes::_string;
    else if constexpr (std::is_same_v<T, DateTime>) return SettingTypes::_dateTime;
    else return SettingTypes::_UNDEFINEDTYPE;
}

namespace detail {
// The non-template halves of loading and saving, one per storage kind.
void SaveDateTime(const std::string& key, DateTime value);
// Leaves `value` unchanged (and warns) when the stored text is not a valid tick count.
void LoadDateTime(const std::string& key, DateTime& value);
void LogUndefinedSettingType();
void LogUndefinedLoad();
void LogUndefinedSave();
void WarnDuplicateKey(const std::string& key);
} // namespace detail

template <class Tag, class T>
class PersistedSetting {
public:
    using SettingTypes = engine::SettingTypes;

    // The storage kind, decided from T.
    static constexpr SettingTypes type = SettingTypeOf<T>();

    // Registers `Key` (a second setting of this T with the same key is warned about but works
    // on the same entry), loads the stored value if there is one, else keeps `initValue`, and
    // writes the value back, so that the key is in the store from now on.
    PersistedSetting(std::string Key, T initValue) : savedKey(std::move(Key)), localValue(std::move(initValue)) {
        if constexpr (type == SettingTypes::_UNDEFINEDTYPE) detail::LogUndefinedSettingType();
        std::vector<std::string>& keys = keyList;
        if (std::find(keys.begin(), keys.end(), savedKey) != keys.end()) detail::WarnDuplicateKey(savedKey);
        keys.push_back(savedKey);
        loadFromPref();
        saveToPref();
    }

    // A copy would be a second in-memory value for the key that nobody registered; settings
    // move (into containers, optionals) but do not copy.
    PersistedSetting(const PersistedSetting&) = delete;
    PersistedSetting& operator=(const PersistedSetting&) = delete;
    PersistedSetting(PersistedSetting&&) = default;
    PersistedSetting& operator=(PersistedSetting&&) = default;
    ~PersistedSetting() = default;

    // From memory; never touches the store.
    const T& value() const { return localValue; }
    operator const T&() const { return localValue; }
    // Sets the value and writes it to the store, also when it equals the old one.
    void SetValue(T newValue) {
        localValue = std::move(newValue);
        saveToPref();
    }

    const std::string& GetKey() const { return savedKey; }

    // Deletes from the store every key ever constructed with this T (in this Tag), in
    // construction order. Live settings keep their in-memory values; their next write
    // creates the entry again. The registry itself is kept.
    static void ResetAllHardData() {
        for (const std::string& key : keyList) Prefs::DeleteKey(key);
    }

    // Every key constructed with this T, in construction order, duplicates included.
    static const std::vector<std::string>& GetKeyList() { return keyList; }
    // Tests only: the registry is never cleared at run time.
    static void ClearKeyListForTests() { keyList.clear(); }

private:
    void saveToPref() const {
        if constexpr (type == SettingTypes::_bool) Prefs::SetInt(savedKey, localValue ? 1 : 0);
        else if constexpr (type == SettingTypes::_int) Prefs::SetInt(savedKey, localValue);
        else if constexpr (type == SettingTypes::_float) Prefs::SetFloat(savedKey, localValue);
        else if constexpr (type == SettingTypes::_string) Prefs::SetString(savedKey, localValue);
        else if constexpr (type == SettingTypes::_dateTime) detail::SaveDateTime(savedKey, localValue);
        else detail::LogUndefinedSave();
    }

    void loadFromPref() {
        if (!Prefs::HasKey(savedKey)) return;
        if constexpr (type == SettingTypes::_bool) localValue = Prefs::GetInt(savedKey) != 0;
        else if constexpr (type == SettingTypes::_int) localValue = Prefs::GetInt(savedKey);
        else if constexpr (type == SettingTypes::_float) localValue = Prefs::GetFloat(savedKey);
        else if constexpr (type == SettingTypes::_string) localValue = Prefs::GetString(savedKey);
        else if constexpr (type == SettingTypes::_dateTime) detail::LoadDateTime(savedKey, localValue);
        else detail::LogUndefinedLoad();
    }

    std::string savedKey;
    T localValue;
    // Created empty before the first setting of this (Tag, T) exists (constant
    // initialisation), so settings held in statics may be constructed in any order.
    static inline std::vector<std::string> keyList;
};

// Deletes the stored entries of every int, float, string and bool setting of `Tag`, in that
// order. Date-time settings are not touched.
template <class Tag>
void CleanSettings() {
    PersistedSetting<Tag, std::int32_t>::ResetAllHardData();
    PersistedSetting<Tag, float>::ResetAllHardData();
    PersistedSetting<Tag, std::string>::ResetAllHardData();
    PersistedSetting<Tag, bool>::ResetAllHardData();
}

// Tests only: empties the key registries of the five stored kinds of `Tag`. Registries of
// types without a storage kind are cleared with their own ClearKeyListForTests.
template <class Tag>
void ClearSettingRegistriesForTests() {
    PersistedSetting<Tag, bool>::ClearKeyListForTests();
    PersistedSetting<Tag, std::int32_t>::ClearKeyListForTests();
    PersistedSetting<Tag, float>::ClearKeyListForTests();
    PersistedSetting<Tag, std::string>::ClearKeyListForTests();
    PersistedSetting<Tag, DateTime>::ClearKeyListForTests();
}

} // namespace engine

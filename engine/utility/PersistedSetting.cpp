// The non-template halves of the persisted setting: date-time entries and the messages.
#include "engine/utility/PersistedSetting.h"

namespace engine::detail {

// Writes the decimal tick text that LoadDateTime parses, so both must keep to one format.
void SaveDateTime(const std::string& key, DateTime value) { Prefs::SetString(key, value.ToTickText()); }

void LoadDateTime(const std::string& key, DateTime& value) {
    const std::string text = Prefs::GetString(key);
    if (const std::optional<DateTime> stored = DateTime::FromTickText(text)) {
        value = *stored;
        return;
    }
    // On this path the setting keeps its initial value, which its constructor then saves over the
    // bad text. The log line therefore quotes that text before it is overwritten.
    Log::Warning("Stored date-time under {0} is not a tick count (\"{1}\"); keeping {2}", key, text,
                 value.ToTickText());
}

void LogUndefinedSettingType() { Log::Error("Undefined setting type!!!"); }
void LogUndefinedLoad() { Log::Error("Pref loading not defined for this type"); }
void LogUndefinedSave() { Log::Error("Pref saving not defined for this type"); }
void WarnDuplicateKey(const std::string& key) { Log::Warning("Duplicate keys: {0}!", key); }

} // namespace engine::detail

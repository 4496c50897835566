// HardAB: one A/B setting, a named text value that a remote source assigns once per
// installation (every time when the setting is volatile), kept as a stored setting under
// "AB_KEY_<key>", and read back as text, bool, integer or float. A missing value reads as the
// kind's fallback (false or 0), which is stored as a side effect; a malformed one reads as the
// fallback with an error and is left as it is. The empty text means unassigned.
#pragma once

#include "engine/core/EnumRange.h"
#include "tobrinsdk/HardData.h"
#include "tobrinsdk/LogLevel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace TobrinSDK {

// Names the settings; the values are authored with the settings (ABKeep.ab_type).
enum class ABtype : std::int32_t {};

} // namespace TobrinSDK

// The authored values are the names: every one is a member.
template <>
inline constexpr bool engine::IS_OPEN_SET<TobrinSDK::ABtype> = true;

namespace TobrinSDK {

class HardAB {
public:
    static inline std::string logColorCode = "3a1b13";
    static inline LogLevel ActiveLogLevel = LogLevel::Critical;

    // `editorDefaultValue` is the editor's preview value: it never reaches the stored value.
    HardAB(ABtype type, std::string key, std::string_view editorDefaultValue, bool isVolatile);

    const std::string& GetKey() const { return key; }
    ABtype abType() const { return type; }
    const std::string& dataKey() const { return data_key; }
    bool volatileSetting() const { return isVolatile; }

    // The remote assignment: stores `abStringValue` unless a value is already held and the
    // setting is not volatile.
    void Assign_IfUnassigned(const std::string& abStringValue);
    // The test panel's override: stores `newValue` whatever is held.
    void ForceSetValue(const std::string& newValue);

    void GetValue(std::string& stringValue) const;
    void GetValue(bool& boolValue);
    void GetValue(std::int32_t& numberValue);
    void GetValue_float(float& floatValue);

    // Tests only: the statics' defaults.
    static void ResetForTests();

private:
    void Say(LogLevel required, std::string_view text) const;
    // Parses the stored text with `parse`; on failure stores `fallbackText` when nothing was
    // held, or reports the miscast `kind` when the held text is malformed.
    template <class T, class Parse>
    T Read(Parse parse, T fallback, std::string_view fallbackText, std::string_view kind);

    ABtype type;
    std::string key;
    std::string data_key;
    HardData<std::string> data;
    bool isVolatile;
};

// The parsers of the typed reads, exposed for their tests: nullopt when the text is not a
// whole value of the kind (booleans "True"/"False" in any letter case; 32-bit decimal
// integers; finite decimal floats).
std::optional<bool> ParseABBool(std::string_view text);
std::optional<std::int32_t> ParseABInt(std::string_view text);
std::optional<float> ParseABFloat(std::string_view text);

} // namespace TobrinSDK

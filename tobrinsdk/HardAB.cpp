// One A/B setting and its typed reads.
#include "tobrinsdk/HardAB.h"

#include "engine/core/Log.h"
#include "tobrinsdk/StringDebug.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace TobrinSDK {
namespace {

// Keeps one A/B setting as stored text and converts it when it is read. Assign_IfUnassigned and
// ForceSetValue put text in; the typed reads go through Read, which parses the text and falls back
// if that fails. A typed read of an empty setting stores the fallback, and a non-volatile setting
// then counts as assigned, so the remote assignment has to come before the first typed read.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1); // "+5" is a number, as remote sources write it
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Stopping short of the end means trailing characters: "12px" stops at the p and is refused. A
    // number too large for the type fails through ec.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

} // namespace

std::optional<bool> ParseABBool(std::string_view text) {
    if (EqualsIgnoringCase(text, "true")) return true;
    if (EqualsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<std::int32_t> ParseABInt(std::string_view text) { return ParseWhole<std::int32_t>(text); }

std::optional<float> ParseABFloat(std::string_view text) {
    const std::optional<float> value = ParseWhole<float>(text);
    // from_chars also accepts "inf" and "nan", which are turned away here.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// Members are initialised in the order they are declared, so key, data_key and data must stay in
// that order: each is built from the one before.
HardAB::HardAB(ABtype type_, std::string key_, std::string_view, bool isVolatile_)
    : type(type_), key(std::move(key_)), data_key(fmt::format("AB_KEY_{0}", key)), data(data_key, std::string()),
      isVolatile(isVolatile_) {}

void HardAB::Say(LogLevel required, std::string_view text) const {
    if (WritesAt(ActiveLogLevel, required)) StringDebug::Log(text, logColorCode);
}

void HardAB::Assign_IfUnassigned(const std::string& abStringValue) {
    if (!data.value().empty() && !isVolatile) {
        Say(LogLevel::All, fmt::format("[AB test] {0} id has retrieved value: {1}", key, abStringValue));
        return;
    }
    // Logged before the write, while the old value can still be shown.
    Say(LogLevel::Important, fmt::format("[AB test] {0} key value set: {1} from {2}", key, abStringValue, data.value()));
    data.SetValue(abStringValue);
}

void HardAB::ForceSetValue(const std::string& newValue) { data.SetValue(newValue); }

// Unlike the typed reads, this hands on an empty value and stores nothing.
void HardAB::GetValue(std::string& stringValue) const {
    stringValue = data.value();
    if (stringValue.empty()) Say(LogLevel::Important, fmt::format("[AB test] {0} key's value has returned empty string", key));
}

template <class T, class Parse>
T HardAB::Read(Parse parse, T fallback, std::string_view fallbackText, std::string_view kind) {
    if (const std::optional<T> parsed = parse(data.value())) return *parsed;
    if (data.value().empty()) {
        // The next read parses this text and so does not log the default again.
        data.SetValue(std::string(fallbackText));
        Say(LogLevel::Critical, fmt::format("[AB test] {0} key value was defaulted to {1}", key, data.value()));
    } else {
        // The text is kept: "2.5" read as an integer gives 0, yet still reads as 2.5 through
        // GetValue_float.
        engine::Log::Error("{0} key was miscast as {1}! using {2} as result value...", key, kind, fallbackText);
    }
    return fallback;
}

// The fallback text must parse to the fallback itself, or the first and second reads would differ.
// "1" is no boolean here and reads as false with an error.
void HardAB::GetValue(bool& boolValue) { boolValue = Read<bool>(ParseABBool, false, "False", "boolean"); }

void HardAB::GetValue(std::int32_t& numberValue) { numberValue = Read<std::int32_t>(ParseABInt, 0, "0", "integer"); }

void HardAB::GetValue_float(float& floatValue) { floatValue = Read<float>(ParseABFloat, 0.0f, "0", "float"); }

void HardAB::ResetForTests() {
    logColorCode = "3a1b13";
    ActiveLogLevel = LogLevel::Critical;
}

} // namespace TobrinSDK

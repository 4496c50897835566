// JSON text for the outbox. Strings keep the bytes the game passed: quotes, backslashes and
// control characters are escaped as JSON requires, everything else passes through unchanged,
// including bytes that are not valid UTF-8 (a strict encoder would have to drop or replace
// them, and the outbox is a record of what was called). Such a line is then not strict JSON;
// the game's own strings are UTF-8, so in practice only hostile input produces one.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Appends `text` as a quoted JSON string.
void AppendJsonString(std::string& out, std::string_view text);

// Compact JSON text of `value` (no spaces), object keys in insertion order.
std::string ToJsonText(const nlohmann::ordered_json& value);

} // namespace engine

// Writes content JSON the way the hand-written files look: a value that fits on a line stays
// on one line ({ "id": "knife", "position": [0, 1, 0] }), longer objects and lists open up one
// member per line, and long lists of numbers wrap. Floats are written as the shortest text
// that reads back to the same 32-bit float (0.15, not 0.15000000596046448), which is what
// every authored float is. The same value always gives the same text.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace bake {

std::string LayoutJson(const nlohmann::ordered_json& value);

} // namespace bake

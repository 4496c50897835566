// The outbox's byte-preserving JSON writer (see OutboxJson.h).
#include "engine/services/OutboxJson.h"

#include <fmt/format.h>

namespace engine {
namespace {

// Walks containers by hand because the library's dump() would encode the strings inside them too,
// and by default it throws on invalid UTF-8. Recursion appends to the one string, as deep as the
// value is nested: {"a":[1,"x"]} passes through here four times.
void AppendValue(std::string& out, const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) out += ',';
            first = false;
            AppendJsonString(out, key);
            out += ':';
            AppendValue(out, item);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            AppendValue(out, value[i]);
        }
        out += ']';
    } else if (value.is_string()) {
        AppendJsonString(out, value.get_ref<const std::string&>());
    } else {
        // Numbers, booleans and null hold no text: the library's own encoding is exact
        // (shortest round-trip floats, null for a NaN).
        out += value.dump();
    }
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += fmt::format("\\u{0:04x}", static_cast<unsigned>(c));
            else
                out += c;
        }
    }
    out += '"';
}

// A scalar is accepted as well as an object, and an empty object gives {}.
std::string ToJsonText(const nlohmann::ordered_json& value) {
    std::string out;
    AppendValue(out, value);
    return out;
}

} // namespace engine

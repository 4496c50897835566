/*
 * Turns a JSON value into indented text by recursion. Layout first renders a value on one line
 * through Compact and keeps that if it fits; otherwise it opens the object or array and handles
 * the members two columns further in. Members keep the order they have in the ordered value.
 */
#include "tools/JsonLayout.h"

#include <fmt/format.h>

namespace bake {
namespace {

using OrderedJson = nlohmann::ordered_json;

constexpr std::size_t LINE_WIDTH = 110;

// A double that survives the trip through float is written with the float's shortest digits:
// 0.10000000149011612 becomes 0.1. Integers and doubles that need more precision keep the
// library's own text.
std::string Number(const OrderedJson& j) {
    if (!j.is_number_float()) return j.dump();
    const double d = j.get<double>();
    const float f = static_cast<float>(d);
    if (static_cast<double>(f) == d) return fmt::format("{}", f);
    return j.dump();
}

std::string Compact(const OrderedJson& j) {
    if (j.is_object()) {
        if (j.empty()) return "{}";
        std::string out = "{ ";
        bool first = true;
        for (const auto& [key, value] : j.items()) {
            out += (first ? "" : ", ") + OrderedJson(key).dump() + ": " + Compact(value);
            first = false;
        }
        return out + " }";
    }
    if (j.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + Compact(j[i]);
        return out + "]";
    }
    return j.is_number() ? Number(j) : j.dump();
}

bool AllScalars(const OrderedJson& array) {
    for (const OrderedJson& e : array)
        if (e.is_structured()) return false;
    return true;
}

void Layout(const OrderedJson& j, std::size_t indent, std::string& out) {
    const std::string compact = Compact(j);
    // At indent 4 a value of 106 characters stays on one line and one of 107 opens up. Scalars and
    // empty containers have nothing to open, so they are written whole at any length.
    if (indent + compact.size() <= LINE_WIDTH || !j.is_structured() || j.empty()) {
        out += compact;
        return;
    }
    const std::string inner(indent + 2, ' ');
    if (j.is_object()) {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [key, value] : j.items()) {
            out += inner + OrderedJson(key).dump() + ": ";
            Layout(value, indent + 2, out);
            out += ++i < j.size() ? ",\n" : "\n";
        }
        out += std::string(indent, ' ') + "}";
        return;
    }
    if (AllScalars(j)) {
        // Numbers and names flow on, several to a line.
        out += "[\n" + inner;
        std::size_t column = inner.size();
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string item = Compact(j[i]) + (i + 1 < j.size() ? "," : "");
            // The 1 is the blank before the item. With an inner indent of 4 and items like
            // "0.25,", 17 fit and end at column 105; the next would reach 111, so it wraps. The
            // first item of a line is written there however long it is.
            if (column > inner.size() && column + 1 + item.size() > LINE_WIDTH) {
                out += "\n" + inner;
                column = inner.size();
            } else if (column > inner.size()) {
                out += " ";
                ++column;
            }
            out += item;
            column += item.size();
        }
        out += "\n" + std::string(indent, ' ') + "]";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < j.size(); ++i) {
        out += inner;
        Layout(j[i], indent + 2, out);
        out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "]";
}

} // namespace

std::string LayoutJson(const nlohmann::ordered_json& value) {
    std::string out;
    Layout(value, 0, out);
    return out + "\n";
}

} // namespace bake

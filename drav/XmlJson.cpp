/*
 * Turns a JSON value into an XML tree and back, tagging each element with a kind attribute that
 * tells the reader which JSON type to rebuild. Writing recurses through WriteValue; reading parses
 * the document, then recurses through Reader::ReadValue, which takes the same kinds. Keys that
 * cannot be element names and strings that fail IsXmlSafeText travel as hex, so both directions
 * must change together. The first failure while reading sets one error with the label and line and
 * abandons the whole result.
 */
#include "drav/XmlJson.h"

#include <fmt/format.h>
#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace DRAV {

using nlohmann::json;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// Takes any byte from 0x80 up, so UTF-8 letters pass here; IsXmlName checks their encoding
// afterwards through IsXmlSafeText.
bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || std::isdigit(c) || c == '-' || c == '.'; }

bool IsXmlName(std::string_view name) {
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!IsNameChar(static_cast<unsigned char>(c)) || c == ':') return false;
    return IsXmlSafeText(name);
}

std::string ToHex(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) out += fmt::format("{:02x}", c);
    return out;
}

// Takes two digits at a time, so "4162" gives "Ab" and empty input gives an empty string. The end
// check rejects a pair such as "4g", where from_chars stops after one digit without reporting an
// error.
std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (ec != std::errc() || end != hex.data() + i + 2) return std::nullopt;
        out += char(value);
    }
    return out;
}

std::string FloatText(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return fmt::format("{}", v); // shortest text that reads back to the same double
}

void WriteValue(XMLDocument& doc, XMLElement* element, const json& value) {
    switch (value.type()) {
    case json::value_t::object:
        element->SetAttribute("kind", "record");
        for (const auto& [key, field] : value.items()) {
            // The name attribute marks a key stored as hex: "a b" becomes an element called field
            // whose name is 612062. A real key called "field" is a valid element name and gets no
            // attribute, so the reader can tell the two apart.
            XMLElement* child = doc.NewElement(IsXmlName(key) ? key.c_str() : "field");
            if (!IsXmlName(key)) child->SetAttribute("name", ToHex(key).c_str());
            element->InsertEndChild(child);
            WriteValue(doc, child, field);
        }
        break;
    case json::value_t::array:
        element->SetAttribute("kind", "list");
        for (const json& item : value) {
            XMLElement* child = doc.NewElement("item");
            element->InsertEndChild(child);
            WriteValue(doc, child, item);
        }
        break;
    case json::value_t::string: {
        const std::string& text = value.get_ref<const std::string&>();
        // Text containing a NUL counts as unsafe, so c_str() in the safe branch cannot cut the
        // string short.
        const bool safe = IsXmlSafeText(text);
        element->SetAttribute("kind", safe ? "string" : "hex");
        element->SetText(safe ? text.c_str() : ToHex(text).c_str());
        break;
    }
    case json::value_t::boolean:
        element->SetAttribute("kind", "bool");
        element->SetText(value.get<bool>() ? "true" : "false");
        break;
    case json::value_t::number_integer:
        element->SetAttribute("kind", "int");
        element->SetText(std::to_string(value.get<std::int64_t>()).c_str());
        break;
    case json::value_t::number_unsigned:
        element->SetAttribute("kind", "int");
        element->SetText(std::to_string(value.get<std::uint64_t>()).c_str());
        break;
    case json::value_t::number_float:
        // The float kind makes a whole value such as 2.0 read back as a float, whatever its text
        // looks like.
        element->SetAttribute("kind", "float");
        element->SetText(FloatText(value.get<double>()).c_str());
        break;
    default:
        element->SetAttribute("kind", "null");
        break;
    }
}

struct Reader {
    std::string_view label;
    std::string& error;

    bool Fail(const XMLElement* at, std::string_view what) {
        error = fmt::format("{}:{}: {}", label, at->GetLineNum(), what);
        return false;
    }

    bool ReadNumber(const XMLElement* e, std::string_view text, std::string_view kind, json& out) {
        if (kind == "float") {
            if (text == "nan") out = std::numeric_limits<double>::quiet_NaN();
            else if (text == "inf") out = std::numeric_limits<double>::infinity();
            else if (text == "-inf") out = -std::numeric_limits<double>::infinity();
            else {
                double v = 0;
                const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
                if (ec != std::errc() || end != text.data() + text.size()) return Fail(e, "not a number: " + std::string(text));
                out = v;
            }
            return true;
        }
        // Signed is tried first, so a 5 written from an unsigned value comes back as a signed
        // integer. A value above the signed maximum, such as 18446744073709551615, fails here and
        // is picked up by the unsigned attempt below.
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc() && end == text.data() + text.size()) {
            out = v;
            return true;
        }
        std::uint64_t u = 0;
        const auto [uend, uec] = std::from_chars(text.data(), text.data() + text.size(), u);
        if (uec != std::errc() || uend != text.data() + text.size()) return Fail(e, "not a whole number: " + std::string(text));
        out = u;
        return true;
    }

    // Fills `out` according to the element's kind, recursing for records and lists. On false,
    // `out` may be partly filled and `error` has already been set by the deepest Fail, so callers
    // just pass the false up.
    bool ReadValue(const XMLElement* e, json& out) {
        const char* kindText = e->Attribute("kind");
        const std::string_view kind = kindText ? kindText : "";
        // GetText returns null for an element with no text; the empty view then gives an empty
        // string for the string kind, while the number kinds fail on it.
        const std::string_view text = e->GetText() ? e->GetText() : "";
        if (kind == "record") {
            out = json::object();
            for (const XMLElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
                std::string key = child->Name();
                if (const char* hexName = child->Attribute("name")) {
                    const std::optional<std::string> decoded = FromHex(hexName);
                    if (!decoded) return Fail(child, "bad field name");
                    key = *decoded;
                }
                // out[key] creates the field before its value is read; a repeated key reuses the
                // same slot, so the last one wins.
                if (!ReadValue(child, out[key])) return false;
            }
            return true;
        }
        if (kind == "list") {
            out = json::array();
            for (const XMLElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
                json item;
                if (!ReadValue(child, item)) return false;
                out.push_back(std::move(item));
            }
            return true;
        }
        if (kind == "string") {
            out = std::string(text);
            return true;
        }
        if (kind == "hex") {
            const std::optional<std::string> bytes = FromHex(text);
            if (!bytes) return Fail(e, "bad hex text");
            out = *bytes;
            return true;
        }
        if (kind == "bool") {
            if (text != "true" && text != "false") return Fail(e, "not a bool: " + std::string(text));
            out = text == "true";
            return true;
        }
        if (kind == "int" || kind == "float") return ReadNumber(e, text, kind, out);
        if (kind == "null") {
            out = nullptr;
            return true;
        }
        return Fail(e, fmt::format("element <{}> has no known kind", e->Name()));
    }
};

} // namespace

bool IsXmlSafeText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            // XML normalises CR and forbids most controls: such text would not read back.
            if (c < 0x20 && c != '\t' && c != '\n') return false;
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes and the top bits of the code point:
        // C3 A9 has extra 1 and cp 3, and the loop below makes (3 << 6) | 0x29 = 0xE9.
        int extra = 0;
        std::uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
        else return false;
        if (i + std::size_t(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Indexed by `extra`: the smallest code point that needs that many continuation bytes. C0
        // 80 decodes to 0, below 0x80, and is rejected as overlong. The test below also drops
        // surrogates and two code points that XML excludes.
        const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            return false;
        i += std::size_t(extra) + 1;
    }
    return true;
}

std::string JsonToXmlDocument(const json& fields, std::string_view rootName) {
    XMLDocument doc;
    doc.InsertFirstChild(doc.NewDeclaration());
    const std::string name(rootName);
    XMLElement* root = doc.NewElement(IsXmlName(name) ? name.c_str() : "Record");
    doc.InsertEndChild(root);
    WriteValue(doc, root, fields);
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the terminating NUL, which is left out of the result.
    return std::string(printer.CStr(), std::size_t(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

std::optional<json> XmlDocumentToJson(std::string_view xml, std::string_view label, std::string& error) {
    // Entity processing is on, so the escapes the printer writes for characters such as the
    // ampersand are decoded again.
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = fmt::format("{}:{}: malformed XML: {}", label, doc.ErrorLineNum(), doc.ErrorStr());
        return std::nullopt;
    }
    const XMLElement* root = doc.RootElement();
    if (!root) {
        error = fmt::format("{}:1: no root element", label);
        return std::nullopt;
    }
    json out;
    Reader reader{label, error};
    if (!reader.ReadValue(root, out)) return std::nullopt;
    // ReadValue accepts any known kind at the root, so a list or a number gets this far and is
    // refused here.
    if (!out.is_object()) {
        error = fmt::format("{}:{}: the root element is not a record", label, root->GetLineNum());
        return std::nullopt;
    }
    return out;
}

} // namespace DRAV

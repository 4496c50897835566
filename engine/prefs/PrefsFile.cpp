// Writing and strict reading of the stored-settings file (format in PrefsFile.h).
#include "engine/prefs/PrefsFile.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// ---- Text: UTF-8 as JSON strings, other bytes as hex ------------------------------------

// Length of the well-formed UTF-8 sequence at `i`, or 0. Rejects what JSON writers reject:
// overlong forms, surrogates and code points past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    // Indexed by the number of continuation bytes. A decoded value below its entry is an overlong
    // form: C0 80 decodes to 0 with one continuation byte, which is under 0x80.
    static constexpr std::uint32_t MIN_CODE_POINT[] = {0, 0x80, 0x800, 0x10000};
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return 1;
    if (lead < 0xC0 || lead > 0xF7) return 0; // a continuation byte, or no UTF-8 lead at all
    const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // Keeps the payload bits of the lead byte: the mask is 0x1F for a two-byte sequence, 0x0F for
    // three and 0x07 for four.
    std::uint32_t cp = lead & (0x7Fu >> (extra + 1));
    // The remaining size counts the lead byte too, so a sequence cut off by the end of the text
    // stops here, before the loop could read past it.
    if (s.size() - i <= extra) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3Fu);
    }
    if (cp < MIN_CODE_POINT[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return extra + 1;
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// One bad byte sends the whole string to hex, so the bytes FF 61 become {"hex": "ff61"}. Valid
// text stays readable in the file.
json TextJson(const std::string& text) {
    if (IsValidUtf8(text)) return text;
    std::string hex;
    // The cast to unsigned char matters where char is signed: byte FF would otherwise be formatted
    // as a negative number, not as two digits.
    for (const char c : text)
        hex += fmt::format("{0:02x}", static_cast<unsigned char>(c));
    return json::object({{"hex", hex}});
}

// The reverse of the hex branch in TextJson, taking two digits per byte. Empty input gives an
// empty string, an odd length gives nothing.
std::optional<std::string> ReadHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned byte = 0;
        const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
        // from_chars succeeds on "4g" after reading just the 4, so the end pointer has to be
        // checked as well as the error code.
        if (ec != std::errc() || end != hex.data() + i + 2) return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::optional<std::string> ReadText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    // The order of the tests counts: indexing a const json object with a name it lacks is
    // undefined, so contains() must come first.
    if (v.is_object() && v.size() == 1 && v.contains("hex") && v["hex"].is_string())
        return ReadHex(v["hex"].get_ref<const std::string&>());
    return std::nullopt;
}

// ---- Floats -----------------------------------------------------------------------------

json FloatJson(float f) {
    // NaN and infinity have no JSON number, so they leave as strings. The bits are taken first
    // because a NaN's payload has to survive the round trip.
    const auto bits = std::bit_cast<std::uint32_t>(f);
    if (std::isnan(f)) return fmt::format("nan:0x{0:08x}", bits);
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // The shortest decimal of the float is read as a double first; use it only when that
    // double still narrows to the same float, else the float's exact value as a double.
    const std::string shortest = fmt::format("{}", f);
    // For 0.8f the shortest text is "0.8"; the double 0.8 narrows to the same float and is dumped
    // as 0.8, not as 0.800000011920929. Comparing bits rather than values also keeps the sign of
    // -0.
    double d = 0;
    std::from_chars(shortest.data(), shortest.data() + shortest.size(), d);
    if (std::bit_cast<std::uint32_t>(static_cast<float>(d)) == bits) return d;
    return static_cast<double>(f);
}

std::optional<float> ReadNan(std::string_view s) {
    constexpr std::string_view PREFIX = "nan:0x";
    if (!s.starts_with(PREFIX) || s.size() != PREFIX.size() + 8) return std::nullopt;
    std::uint32_t bits = 0;
    const auto [end, ec] = std::from_chars(s.data() + PREFIX.size(), s.data() + s.size(), bits, 16);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    const auto f = std::bit_cast<float>(bits);
    // Keeps this spelling for NaNs alone: "nan:0x3f800000" holds the bits of 1.0 and is refused.
    if (!std::isnan(f)) return std::nullopt;
    return f;
}

std::optional<float> ReadFloat(const json& v) {
    if (v.is_number()) {
        // Decimals a little above FLT_MAX still round to it (its own shortest form is one);
        // from halfway to the next power of two on, they would round to infinity.
        constexpr double ROUNDS_TO_INFINITY = static_cast<double>(FLT_MAX) + 0x1p103;
        const auto d = v.get<double>();
        // FLT_MAX is 2^128 - 2^104, so the bound is 2^128 - 2^103. The decimal 3.4028235e38 lies
        // between the two and is clamped to FLT_MAX by the next line; 3.5e38 is refused.
        if (!(std::fabs(d) < ROUNDS_TO_INFINITY)) return std::nullopt;
        if (std::fabs(d) > FLT_MAX) return d > 0 ? FLT_MAX : -FLT_MAX;
        return static_cast<float>(d);
    }
    if (!v.is_string()) return std::nullopt;
    const auto& s = v.get_ref<const std::string&>();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
    return ReadNan(s);
}

// ---- Ints -------------------------------------------------------------------------------

std::optional<int> ReadInt(const json& v) {
    // The parser stores non-negative integers as unsigned and negative ones as signed. This test
    // must come first, because is_number_integer() is true for both and a value past the int64
    // range would change when read as signed. A number written as 3.0 is neither, so it is
    // refused.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

// ---- Entries ----------------------------------------------------------------------------

json ValueJson(const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const float* f = std::get_if<float>(&value)) return FloatJson(*f);
    return TextJson(std::get<std::string>(value));
}

// An indent of -1 keeps the value on one line. With the replace handler invalid UTF-8 does not
// throw, which matters for error messages: a key read from hex is dumped there as raw bytes.
// FormatPrefsFile passes text through TextJson first, so nothing is replaced in the file itself.
std::string Dump(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Thrown only inside parsing, to leave from any depth with the reason.
struct CorruptFile {
    std::string reason;
};

[[noreturn]] void Fail(std::string reason) {
    throw CorruptFile{std::move(reason)};
}

// The result refers into the parsed document and must not outlive it. `where` is a ready prefix
// for the message, such as "entry 4: ", or empty at the top level.
const json& Member(const json& object, const char* name, std::string_view where) {
    const auto it = object.find(name);
    if (it == object.end()) Fail(fmt::format("{0}missing \"{1}\"", where, name));
    return *it;
}

// A reader that refuses the value returns an empty optional, which stays empty when converted, so
// ReadEntry can report the failure with the key and kind.
std::optional<PrefValue> ReadValue(PrefKind kind, const json& v) {
    switch (kind) {
    case PrefKind::Int:
        return ReadInt(v);
    case PrefKind::Float:
        return ReadFloat(v);
    case PrefKind::String:
        return ReadText(v);
    }
    return std::nullopt;
}

PrefKind ReadKind(const json& v, std::string_view where) {
    // Compares with the same names FormatPrefsFile writes, so both directions change together. A
    // kind that is not a string equals none of them and fails below.
    for (const PrefKind kind : {PrefKind::Int, PrefKind::Float, PrefKind::String})
        if (v == PrefKindName(kind)) return kind;
    Fail(fmt::format("{0}unknown kind {1}", where, Dump(v)));
}

std::pair<std::string, PrefValue> ReadEntry(const json& entry, std::size_t index) {
    const std::string where = fmt::format("entry {0}: ", index);
    if (!entry.is_object()) Fail(where + "not an object");
    const std::optional<std::string> key = ReadText(Member(entry, "key", where));
    if (!key) Fail(where + "key is not text");
    const PrefKind kind = ReadKind(Member(entry, "kind", where), where);
    std::optional<PrefValue> value = ReadValue(kind, Member(entry, "value", where));
    if (!value)
        Fail(fmt::format("{0}value of {1} is not a valid {2}", where, Dump(*key),
                         PrefKindName(kind)));
    // The three Member calls have already found their fields, so a size of 3 means there are no
    // others.
    if (entry.size() != 3) Fail(where + "unexpected fields");
    return {*key, std::move(*value)};
}

PrefMap ReadRoot(const json& root) {
    if (!root.is_object()) Fail("the top level is not an object");
    const json& version = Member(root, "version", "");
    // Checked before the entries, so a file of another version is reported as such and not by the
    // first entry that looks odd.
    if (version != PREFS_FILE_VERSION) Fail(fmt::format("unsupported version {0}", Dump(version)));
    const json& entries = Member(root, "entries", "");
    if (!entries.is_array()) Fail("\"entries\" is not a list");
    if (root.size() != 2) Fail("unexpected fields at the top level");
    PrefMap map;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto [key, value] = ReadEntry(entries[i], i);
        // emplace leaves an existing entry alone and reports it. Keys are compared after decoding,
        // so "a" and {"hex": "61"} are duplicates. The key is passed as a copy because the message
        // still needs it.
        if (!map.emplace(key, std::move(value)).second)
            Fail(fmt::format("duplicate key {0}", Dump(key)));
    }
    return map;
}

} // namespace

// Each entry is laid out by hand on its own line; the map's order makes equal stores give equal
// text.
std::string FormatPrefsFile(const PrefMap& entries) {
    std::string text = fmt::format("{{\n  \"version\": {0},\n  \"entries\": [", PREFS_FILE_VERSION);
    const char* separator = "\n";
    for (const auto& [key, value] : entries) {
        text += fmt::format("{0}    {{\"key\": {1}, \"kind\": \"{2}\", \"value\": {3}}}", separator,
                            Dump(TextJson(key)), PrefKindName(PrefKind(value.index())),
                            Dump(ValueJson(value)));
        // The separator goes before an entry, so the last one has no trailing comma, which the
        // strict parser would refuse.
        separator = ",\n";
    }
    text += entries.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

// Turns both kinds of failure into a result: errors from the JSON library and CorruptFile, which
// has no common base with them. A valid file without entries gives an empty map, not an empty
// optional; Prefs::Open tells a good file from a corrupt one by that difference.
PrefsFileParse ParsePrefsFile(std::string_view text) {
    try {
        return {ReadRoot(json::parse(text)), {}};
    } catch (const json::exception& e) {
        return {std::nullopt, fmt::format("not valid JSON: {0}", e.what())};
    } catch (const CorruptFile& e) {
        return {std::nullopt, e.reason};
    }
}

} // namespace engine

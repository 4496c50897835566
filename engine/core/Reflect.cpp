/*
 * Turns authored fields into JSON and back, copies them between owners, and keeps the table of
 * types by name. ReadFields and WriteFields walk a TypeInfo and call each field's own read or
 * write function with the field's address; the codec functions at the end convert single values.
 * Readers check the JSON's shape before converting it and report bad content through
 * ReadContext::Fail, which throws a ContentError. The field path in that message comes from the
 * FieldScope objects alive at the time, so a scope must be opened before anything that can fail
 * inside it.
 */
#include "engine/core/Reflect.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"

#include <fmt/format.h>

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <memory>
#include <cmath>
#include <limits>
#include <map>

namespace engine {

// ============================================================================================
// Types
// ============================================================================================

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Types are compared by address, so this relies on one TypeInfo object per type. A type counts
    // as being itself.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Searches from the most derived type towards the base, so a derived field hides a base field of
// the same name. The result points into the type's fields vector and dangles if that vector is
// later changed.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

void TypeInfo::CopyFields(const void* source, void* target, CopyContext& ctx) const {
    // The const_cast is needed because address takes a mutable owner for both sides; copy receives
    // the source as const again.
    ForEachField([&](const FieldInfo& f) {
        f.copy(f.address(const_cast<void*>(source)), f.address(target), ctx);
    });
}

namespace {
// A function-local static exists by the first call, whatever the order of static initialisation.
// The transparent comparator lets Find look up a string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
} // namespace

// Keeps only a pointer, so the TypeInfo must outlive the table. Registering the same object again
// changes nothing. With asserts compiled out, a second type under a taken name is ignored and the
// first stays.
void TypeRegistry::Register(const TypeInfo& type) {
    auto [it, inserted] = Types().emplace(type.name, &type);
    assert((inserted || it->second == &type) && "two component types share a name");
    (void)it;
    (void)inserted;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

// The order is by name, as the map sorts it, not by registration.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, type] : Types()) all.push_back(type);
    return all;
}

// ============================================================================================
// Errors
// ============================================================================================

void ReadContext::Fail(std::string_view what) const {
    std::string path;
    for (const std::string& part : fieldPath) {
        // Joins the parts with dots, except before an index: "stats", "[2]", "hp" becomes
        // stats[2].hp.
        if (!path.empty() && part.front() != '[') path += '.';
        path += part;
    }
    if (path.empty()) throw ContentError(fmt::format("{}: {}", location, what));
    throw ContentError(fmt::format("{}, field \"{}\": {}", location, path, what));
}

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangled text is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && full ? full.get() : type.name();
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::string DescribeJson(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: {
        std::string s = value.get<std::string>();
        // Long texts are cut to 40 bytes so that an error message stays readable.
        if (s.size() > 40) s = s.substr(0, 40) + "...";
        return "\"" + s + "\"";
    }
    default: return value.dump();
    }
}

// Sets only the fields present in the object; those left out keep the value the owner already has.
void ReadFields(const TypeInfo& type, const Json& object, void* owner, ReadContext& ctx) {
    if (!object.is_object()) ctx.Fail("expected an object of fields, got " + DescribeJson(object));
    for (const auto& [key, value] : object.items()) {
        const FieldInfo* f = type.FindField(key);
        // Opened before the null check so that the error for an unknown field names the key.
        FieldScope scope(ctx, key);
        if (!f) ctx.Fail(fmt::format("{} has no field of this name", type.name));
        f->read(value, f->address(owner), ctx);
    }
}

void WriteFields(const TypeInfo& type, const void* owner, Json& object, WriteContext& ctx) {
    // Drops whatever the caller's value held. Base fields are written first, so a derived field of
    // the same name overwrites the base one, matching what FindField picks on reading.
    object = Json::object();
    type.ForEachField([&](const FieldInfo& f) {
        Json value;
        f.write(f.address(const_cast<void*>(owner)), value, ctx);
        object[f.name] = std::move(value);
    });
}

// ============================================================================================
// Value codecs
// ============================================================================================

namespace codec {

void ReadBool(const Json& j, bool& v, ReadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false, got " + DescribeJson(j));
    v = j.get<bool>();
}

void ReadInt(const Json& j, long long& v, ReadContext& ctx) {
    if (j.is_number_integer()) {
        v = j.get<long long>();
        return;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // Accepts 3.0 as 3 but refuses 3.5. The limit lies just below 2^53, up to which a double
        // holds every whole number exactly.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15) {
            v = static_cast<long long>(d);
            return;
        }
    }
    ctx.Fail("expected a whole number, got " + DescribeJson(j));
}

void ReadFloat(const Json& j, double& v, ReadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, got " + DescribeJson(j));
    v = j.get<double>();
}

void ReadString(const Json& j, std::string& v, ReadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a text, got " + DescribeJson(j));
    v = j.get<std::string>();
}

// Refuses values that would not fit, since narrowing them to float is undefined. The finite test
// also catches NaN, which would pass the comparison with the maximum.
float ToFloat(double d, const Json& j, ReadContext& ctx) {
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        ctx.Fail("number beyond the range of a float: " + DescribeJson(j));
    return float(d);
}

// The caller's buffer needs room for maxCount values. Entries past count are left as they were,
// and a bad element throws after the earlier ones have been stored.
void ReadFloats(const Json& j, float* out, int minCount, int maxCount, int& count, ReadContext& ctx) {
    const auto expected = minCount == maxCount ? fmt::format("{}", minCount)
                                               : fmt::format("{} to {}", minCount, maxCount);
    if (!j.is_array() || int(j.size()) < minCount || int(j.size()) > maxCount)
        ctx.Fail(fmt::format("expected a list of {} numbers, got {}", expected, DescribeJson(j)));
    count = int(j.size());
    for (int i = 0; i < count; ++i) {
        if (!j[std::size_t(i)].is_number())
            ctx.Fail(fmt::format("expected a list of {} numbers, got {}", expected, j.dump()));
        out[i] = ToFloat(j[std::size_t(i)].get<double>(), j, ctx);
    }
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

void ReadColor(const Json& j, Color& c, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float channel[4] = {0, 0, 0, 1};
            bool ok = true;
            // Each step reads two digits after the '#'. For "#FF8000", i = 0, 2, 4 gives 255, 128
            // and 0, so 1.0, about 0.502 and 0.0; alpha keeps its preset 1 unless a fourth pair
            // follows.
            for (std::size_t i = 0; i + 1 < s.size() && ok; i += 2) {
                const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                ok = hi >= 0 && lo >= 0;
                channel[i / 2] = float(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                c = {channel[0], channel[1], channel[2], channel[3]};
                return;
            }
        }
        ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + DescribeJson(j));
    }
    float f[4] = {0, 0, 0, 1};
    int n = 0;
    ReadFloats(j, f, 3, 4, n, ctx);
    c = {f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
}

void ReadRotation(const Json& j, Quaternion& q, ReadContext& ctx) {
    float f[4] = {};
    int n = 0;
    ReadFloats(j, f, 3, 4, n, ctx);
    if (n == 3) {
        q = Euler(Vector3(f[0], f[1], f[2]));
        return;
    }
    // The list is ordered x, y, z, w while the constructor takes w first: [0, 0, 0, 1] becomes the
    // identity.
    const Quaternion raw(f[3], f[0], f[1], f[2]);
    const float len = std::sqrt(raw.w * raw.w + raw.x * raw.x + raw.y * raw.y + raw.z * raw.z);
    if (!(len > 1e-6f)) ctx.Fail("a quaternion of length zero is not a rotation");
    // A written rotation is unit length to float precision: keep its exact bits. Only
    // hand-written values that are clearly off get normalised.
    q = std::fabs(len - 1.0f) < 1e-5f ? raw : Quaternion(raw.w / len, raw.x / len, raw.y / len, raw.z / len);
}

namespace {
// JSON has no infinite numbers, so they travel as the texts "inf" and "-inf", which WriteTangent
// produces. Other texts fall through to ReadFloat and fail there.
float ReadTangent(const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
    }
    double d = 0;
    ReadFloat(j, d, ctx);
    return ToFloat(d, j, ctx);
}

Json WriteTangent(float t) {
    if (std::isinf(t)) return t > 0 ? "inf" : "-inf";
    return t;
}
} // namespace

// Takes either a bare list of keys or an object holding only "keys". Frames are gathered in a
// local vector, so c is unchanged if a key is bad.
void ReadCurve(const Json& j, AnimationCurve& c, ReadContext& ctx) {
    const Json* keys = &j;
    if (j.is_object()) {
        // The key must be known to exist before the const lookup below, which has undefined
        // behaviour for a missing one.
        if (!j.contains("keys") || j.size() != 1) ctx.Fail("expected a curve {\"keys\": [...]}");
        keys = &j["keys"];
    }
    if (!keys->is_array()) ctx.Fail("expected a curve's list of keys, got " + DescribeJson(*keys));
    std::vector<Keyframe> frames;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        FieldScope scope(ctx, fmt::format("keys[{}]", i));
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            ctx.Fail("expected [time, value] or [time, value, inTangent, outTangent], got " + DescribeJson(k));
        Keyframe f;
        double d = 0;
        ReadFloat(k[0], d, ctx);
        f.time = ToFloat(d, k[0], ctx);
        ReadFloat(k[1], d, ctx);
        f.value = ToFloat(d, k[1], ctx);
        // A two-number key leaves both tangents at Keyframe's defaults.
        if (k.size() == 4) {
            f.inTangent = ReadTangent(k[2], ctx);
            f.outTangent = ReadTangent(k[3], ctx);
        }
        // Equal times are refused as well: after a key at 0.5, another at 0.5 fails.
        if (!frames.empty() && !(f.time > frames.back().time))
            ctx.Fail("key times must increase");
        frames.push_back(f);
    }
    c = AnimationCurve(std::move(frames));
}

// Writes the four-number form for every key, so tangents are explicit and ReadCurve does not fall
// back on defaults.
void WriteCurve(const AnimationCurve& c, Json& j) {
    Json keys = Json::array();
    for (const Keyframe& k : c.keys)
        keys.push_back(Json::array({k.time, k.value, WriteTangent(k.inTangent), WriteTangent(k.outTangent)}));
    j = Json{{"keys", std::move(keys)}};
}

// Null is a valid empty reference, but an id that finds nothing is an error, so a misspelt id is
// not silently loaded as null.
GameObject* ReadObjectRef(const Json& j, ReadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (j.is_string()) {
        const std::string id = j.get<std::string>();
        GameObject* go = ctx.FindObject(id);
        if (!go) ctx.Fail(fmt::format("dangling reference: no object with id \"{}\" in this file", id));
        return go;
    }
    if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
        std::string error;
        GameObject* root = ctx.LoadTemplate(j["asset"].get<std::string>(), error);
        if (!root) ctx.Fail(error);
        return root;
    }
    ctx.Fail("expected an object id or {\"asset\": path}, got " + DescribeJson(j));
}

Json WriteObjectRef(const GameObject* target, WriteContext& ctx) {
    if (!target) return nullptr;
    // A dormant object in the asset scene is written by path if it has one. Otherwise it is looked
    // up by id like the rest, and a target outside what is being written becomes null.
    if (target->dormant() && target->scene().handle == World::ASSET_SCENE) {
        const std::string path = ctx.TemplatePath(target);
        if (!path.empty()) return Json{{"asset", path}};
    }
    const std::string id = ctx.IdOf(target);
    return id.empty() ? Json(nullptr) : Json(id);
}

} // namespace codec
} // namespace engine

// How each kind of authored field is read from JSON, written to JSON and copied by
// Instantiate. Included only by .cpp files that define types (PP_DEFINE_TYPE) and by the
// content loader; headers include Reflect.h.
//
// JSON forms: numbers, booleans and strings as themselves; vectors as arrays; colours as
// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)]; rotations as Euler degrees [x, y, z] or a
// quaternion [x, y, z, w]; curves as {"keys": [[time, value, inTangent, outTangent], ...]}
// ("inf" and "-inf" allowed as tangents); references to objects of the same file by id
// ("knife"), to templates as {"asset": "templates/coin.json"}; shared assets by path
// ("meshes/apple.glb"); lists as arrays; records as objects of their fields.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// A short description of a JSON value for error messages: `"abc"`, `12`, `an object`.
std::string DescribeJson(const Json& value);

template <class T, class = void>
struct FieldCodec; // specialised below; a field of an unsupported type does not compile

template <class T>
concept ReflectedRecord = requires(TypeBuilder<T>& b) { T::Reflect(b); } && !std::is_base_of_v<Component, T>;

// The field table of a plain record type (built once, on first use).
template <class T>
const TypeInfo& RecordType();

// ============================================================================================
// Builder
// ============================================================================================

template <auto Member>
struct MemberTraits;
template <class C, class T, T C::*Member>
struct MemberTraits<Member> {
    using Owner = C;
    using Type = T;
};

template <class C>
C* OwnerCast(void* owner) {
    if constexpr (std::is_base_of_v<Component, C>)
        return static_cast<C*>(static_cast<Component*>(owner));
    else
        return static_cast<C*>(owner);
}

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <auto Member>
    TypeBuilder& Field(const char* name) {
        using T = typename MemberTraits<Member>::Type;
        FieldInfo f;
        f.name = name;
        f.address = [](void* owner) -> void* { return &(OwnerCast<C>(owner)->*Member); };
        f.copy = [](const void* s, void* d, CopyContext& ctx) {
            FieldCodec<T>::Copy(*static_cast<const T*>(s), *static_cast<T*>(d), ctx);
        };
        f.read = [](const Json& j, void* d, ReadContext& ctx) {
            FieldCodec<T>::Read(j, *static_cast<T*>(d), ctx);
        };
        f.write = [](const void* s, Json& j, WriteContext& ctx) {
            FieldCodec<T>::Write(*static_cast<const T*>(s), j, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
const TypeInfo& DefineComponentType(const char* name) {
    static TypeInfo info;
    info.name = name;
    info.cppType = typeid(T);
    info.base = &T::Super::StaticType();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) {
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
    }
    TypeRegistry::Register(info);
    return info;
}

template <class T>
const TypeInfo& RecordType() {
    static const TypeInfo& info = [] () -> const TypeInfo& {
        static TypeInfo t;
        t.cppType = typeid(T);
        t.name = ReadableTypeName(typeid(T));
        TypeBuilder<T> builder(t);
        T::Reflect(builder);
        return t;
    }();
    return info;
}

// Reads the fields of `owner` (of type `type`) from a JSON object; unknown keys fail.
void ReadFields(const TypeInfo& type, const Json& object, void* owner, ReadContext& ctx);
void WriteFields(const TypeInfo& type, const void* owner, Json& object, WriteContext& ctx);

// ============================================================================================
// Scalars
// ============================================================================================

namespace codec {
void ReadBool(const Json& j, bool& v, ReadContext& ctx);
void ReadInt(const Json& j, long long& v, ReadContext& ctx);
void ReadFloat(const Json& j, double& v, ReadContext& ctx);
void ReadString(const Json& j, std::string& v, ReadContext& ctx);
// `d` as a float; a value beyond float range (or not finite) fails, naming `j`.
float ToFloat(double d, const Json& j, ReadContext& ctx);
void ReadFloats(const Json& j, float* out, int minCount, int maxCount, int& count, ReadContext& ctx);
void ReadColor(const Json& j, Color& c, ReadContext& ctx);
void ReadRotation(const Json& j, Quaternion& q, ReadContext& ctx);
void ReadCurve(const Json& j, AnimationCurve& c, ReadContext& ctx);
void WriteCurve(const AnimationCurve& c, Json& j);
// Resolves a reference value to a game object: an id, {"asset": path}, or null (-> nullptr).
GameObject* ReadObjectRef(const Json& j, ReadContext& ctx);
Json WriteObjectRef(const GameObject* target, WriteContext& ctx);
} // namespace codec

template <class T>
struct PlainCopy {
    static void Copy(const T& s, T& d, CopyContext&) { d = s; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static void Read(const Json& j, bool& v, ReadContext& ctx) { codec::ReadBool(j, v, ctx); }
    static void Write(const bool& v, Json& j, WriteContext&) { j = v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCopy<T> {
    static void Read(const Json& j, T& v, ReadContext& ctx) {
        long long x = 0;
        codec::ReadInt(j, x, ctx);
        if (x < static_cast<long long>(std::numeric_limits<T>::min()) ||
            (x > 0 && static_cast<unsigned long long>(x) > std::numeric_limits<T>::max()))
            ctx.Fail("number out of range: " + DescribeJson(j));
        v = static_cast<T>(x);
    }
    static void Write(const T& v, Json& j, WriteContext&) { j = v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
    static void Read(const Json& j, T& v, ReadContext& ctx) {
        double x = 0;
        codec::ReadFloat(j, x, ctx);
        // A float field would hold infinity for 1e39; an error says more than that. JSON text
        // cannot spell a value that is not finite, so one can only come from the stored records
        // (XML storage), where it is the value that was saved.
        if (std::isfinite(x) && std::fabs(x) > static_cast<double>(std::numeric_limits<T>::max()))
            ctx.Fail("number beyond the range of the field: " + DescribeJson(j));
        v = static_cast<T>(x);
    }
    static void Write(const T& v, Json& j, WriteContext&) { j = v; }
};

// Enumerations are authored as their integer values; a value that names no member is refused.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCopy<T> {
    static void Read(const Json& j, T& v, ReadContext& ctx) {
        long long x = 0;
        codec::ReadInt(j, x, ctx);
        if (!IsEnumMember<T>(x)) ctx.Fail(fmt::format("{} is not a value of {}", x, ReadableTypeName(typeid(T))));
        v = static_cast<T>(x);
    }
    static void Write(const T& v, Json& j, WriteContext&) {
        j = static_cast<long long>(static_cast<std::underlying_type_t<T>>(v));
    }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static void Read(const Json& j, std::string& v, ReadContext& ctx) { codec::ReadString(j, v, ctx); }
    static void Write(const std::string& v, Json& j, WriteContext&) { j = v; }
};

template <glm::length_t L, class S>
struct FieldCodec<glm::vec<L, S>> : PlainCopy<glm::vec<L, S>> {
    static void Read(const Json& j, glm::vec<L, S>& v, ReadContext& ctx) {
        float f[4] = {};
        int n = 0;
        codec::ReadFloats(j, f, int(L), int(L), n, ctx);
        for (int i = 0; i < int(L); ++i) {
            if constexpr (std::is_integral_v<S>) {
                if (f[i] != static_cast<float>(static_cast<S>(f[i])))
                    ctx.Fail("expected whole numbers, got " + DescribeJson(j));
            }
            v[i] = static_cast<S>(f[i]);
        }
    }
    static void Write(const glm::vec<L, S>& v, Json& j, WriteContext&) {
        j = Json::array();
        for (int i = 0; i < int(L); ++i) j.push_back(v[i]);
    }
};

template <>
struct FieldCodec<Quaternion> : PlainCopy<Quaternion> {
    static void Read(const Json& j, Quaternion& v, ReadContext& ctx) { codec::ReadRotation(j, v, ctx); }
    static void Write(const Quaternion& v, Json& j, WriteContext&) { j = Json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static void Read(const Json& j, Color& v, ReadContext& ctx) { codec::ReadColor(j, v, ctx); }
    static void Write(const Color& v, Json& j, WriteContext&) { j = Json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct FieldCodec<AnimationCurve> : PlainCopy<AnimationCurve> {
    static void Read(const Json& j, AnimationCurve& v, ReadContext& ctx) { codec::ReadCurve(j, v, ctx); }
    static void Write(const AnimationCurve& v, Json& j, WriteContext&) { codec::WriteCurve(v, j); }
};

// ============================================================================================
// References and assets
// ============================================================================================

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
        GameObject* go = codec::ReadObjectRef(j, ctx);
        if (!go) {
            v = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            v = go;
        } else {
            T* c = go->GetComponent<T>();
            if (!c) ctx.Fail(fmt::format("object {} has no {}", DescribeJson(j), T::StaticType().name));
            v = c;
        }
    }
    static void Write(const Ref<T>& v, Json& j, WriteContext& ctx) {
        const T* target = v.get();
        if constexpr (std::is_same_v<T, GameObject>)
            j = codec::WriteObjectRef(target, ctx);
        else
            j = codec::WriteObjectRef(target ? target->gameObject() : nullptr, ctx);
    }
    // A reference into the copied hierarchy points at the copy; one outside it is kept.
    static void Copy(const Ref<T>& s, Ref<T>& d, CopyContext& ctx) {
        T* target = s.get();
        Object* mapped = target ? ctx.Remap(target) : nullptr;
        d = mapped ? static_cast<T*>(mapped) : target;
    }
};

template <class T>
struct FieldCodec<std::shared_ptr<T>> : PlainCopy<std::shared_ptr<T>> {
    static void Read(const Json& j, std::shared_ptr<T>& v, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an asset path, got " + DescribeJson(j));
        std::string error;
        auto asset = ctx.LoadAsset(typeid(T), j.get<std::string>(), error);
        if (!asset) ctx.Fail(error);
        v = std::static_pointer_cast<T>(asset);
    }
    static void Write(const std::shared_ptr<T>& v, Json& j, WriteContext& ctx) {
        if (!v) {
            j = nullptr;
            return;
        }
        const std::string path = ctx.AssetPath(typeid(T), v.get());
        j = path.empty() ? Json(nullptr) : Json(path);
    }
};

// ============================================================================================
// Lists and records
// ============================================================================================

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list, got " + DescribeJson(j));
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, fmt::format("[{}]", i));
            FieldCodec<T>::Read(j[i], v[i], ctx);
        }
    }
    static void Write(const std::vector<T>& v, Json& j, WriteContext& ctx) {
        j = Json::array();
        for (const T& item : v) {
            Json e;
            FieldCodec<T>::Write(item, e, ctx);
            j.push_back(std::move(e));
        }
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, CopyContext& ctx) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], ctx);
    }
};

template <ReflectedRecord T>
struct FieldCodec<T> {
    static void Read(const Json& j, T& v, ReadContext& ctx) { ReadFields(RecordType<T>(), j, &v, ctx); }
    static void Write(const T& v, Json& j, WriteContext& ctx) { WriteFields(RecordType<T>(), &v, j, ctx); }
    static void Copy(const T& s, T& d, CopyContext& ctx) { RecordType<T>().CopyFields(&s, &d, ctx); }
};

} // namespace engine

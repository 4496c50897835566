// Reflection of authored fields. Every component type (and every plain record a component
// holds) describes its authored fields once, in a static Reflect function; that description
// drives scene and template loading, Instantiate (field copy with references remapped inside
// the copy) and the tools that write content. Field codecs live in FieldCodec.h.
//
//   class Spinner : public Component {
//       PP_COMPONENT(Spinner, Component)
//       float speed = 90.0f;
//       Ref<Transform> pivot;
//       static void Reflect(TypeBuilder<Spinner>& t) {
//           t.Field<&Spinner::speed>("speed").Field<&Spinner::pivot>("pivot");
//       }
//   };
//   // in Spinner.cpp (includes FieldCodec.h):
//   PP_DEFINE_TYPE(Spinner)
//
// Types register by name when their StaticType() is first called; each module has a
// Register...Types() function that calls them, so nothing depends on static initialisation.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class Component;
class GameObject;
using Json = nlohmann::json;

// Bad content: the message names the file, the object and the field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Source object -> its copy, for every object and component of a hierarchy being copied.
struct CopyContext {
    std::unordered_map<const Object*, Object*> map;

    Object* Remap(const Object* source) const {
        auto it = map.find(source);
        return it == map.end() ? nullptr : it->second;
    }
};

// What a field reader needs from the file being loaded.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // The object with this id in the file being read, or null.
    virtual GameObject* FindObject(std::string_view id) = 0;
    // A shared asset of the given C++ type under content/, or null with `error` set.
    virtual std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path,
                                            std::string& error) = 0;
    // The root of a template file (a dormant hierarchy), or null with `error` set.
    virtual GameObject* LoadTemplate(const std::string& path, std::string& error) = 0;

    // "file: object "id", component Type" — set by the loader as it walks the file.
    std::string location;
    // Field names and indices below the component, innermost last.
    std::vector<std::string> fieldPath;

    [[noreturn]] void Fail(std::string_view what) const;
};

// Names one level of the field path while a value is read (exception-safe).
class FieldScope {
public:
    FieldScope(ReadContext& ctx, std::string part) : ctx_(ctx) { ctx_.fieldPath.push_back(std::move(part)); }
    ~FieldScope() { ctx_.fieldPath.pop_back(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    ReadContext& ctx_;
};

// A readable name for a C++ type ("Stats" for coretest::Stats) for messages.
std::string ReadableTypeName(const std::type_info& type);

// What a field writer needs to name objects and assets.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    // The id under which `object` (a game object, or a component's object) is written, or ""
    // when it is not part of what is being written.
    virtual std::string IdOf(const GameObject* object) = 0;
    virtual std::string AssetPath(std::type_index type, const void* asset) = 0;
    virtual std::string TemplatePath(const GameObject* root) = 0;
};

struct FieldInfo {
    std::string name;
    // Owner pointer: a Component* (as void*) for component types, the record itself otherwise.
    void* (*address)(void* owner) = nullptr;
    void (*copy)(const void* source, void* target, CopyContext& ctx) = nullptr;
    void (*read)(const Json& value, void* target, ReadContext& ctx) = nullptr;
    void (*write)(const void* source, Json& value, WriteContext& ctx) = nullptr;
};

class TypeInfo {
public:
    std::string name;
    std::type_index cppType = typeid(void);
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields; // this type's own fields, in declaration order
    // Makes a new component of this type; empty for abstract types and plain records.
    std::function<std::unique_ptr<Component>()> create;

    bool IsA(const TypeInfo& other) const;
    // Base fields first, then the type's own.
    template <class F>
    void ForEachField(F&& f) const {
        if (base) base->ForEachField(f);
        for (const FieldInfo& field : fields) f(field);
    }
    const FieldInfo* FindField(std::string_view fieldName) const;

    // Copies every field from one owner to another of this type.
    void CopyFields(const void* source, void* target, CopyContext& ctx) const;
};

class TypeRegistry {
public:
    // A second type under a name already taken is a programming error (asserts).
    static void Register(const TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

template <class C>
class TypeBuilder;

} // namespace engine

// Declares the reflection hooks of a component class. Leaves the class body in `public:`.
#define PP_COMPONENT(Type, Base)                                                              \
public:                                                                                       \
    using Super = Base;                                                                       \
    static const ::engine::TypeInfo& StaticType();                                            \
    const ::engine::TypeInfo& type() const override { return StaticType(); }

// Defines StaticType() in the type's .cpp (which includes engine/core/FieldCodec.h).
#define PP_DEFINE_TYPE_NAMED(Type, Name)                                                      \
    const ::engine::TypeInfo& Type::StaticType() {                                            \
        static const ::engine::TypeInfo& info = ::engine::DefineComponentType<Type>(Name);    \
        return info;                                                                          \
    }
#define PP_DEFINE_TYPE(Type) PP_DEFINE_TYPE_NAMED(Type, #Type)

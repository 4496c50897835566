/*
 * Stores a material's colours, floats and textures by name, with the shader's declared defaults
 * behind them, and loads materials from JSON files. LoadFile parses the text and hands it to
 * ReadMaterial, which sets the shader first and then passes each section to ReadSection to be
 * checked against that shader. Reading errors travel as ContentError and become LoadFile's error
 * string and a null result. The setters themselves check nothing, so only values from a file are
 * held to the shader's declarations.
 */
#include "engine/render/Material.h"

#include "engine/content/Assets.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/Texture2D.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace engine {
namespace {

// A linear search by exact name, shared by the three value lists. The deduced return type gives a
// const iterator for a const list, so getters and Store can both use it.
template <class V>
auto FindValue(V& values, std::string_view name) {
    return std::find_if(values.begin(), values.end(), [name](const auto& v) { return v.name == name; });
}

// Overwrites an existing value in place and appends only a new name, so a name occurs at most once
// in a list.
template <class V, class T>
void Store(V& values, std::string_view name, T value) {
    if (auto it = FindValue(values, name); it != values.end())
        it->value = std::move(value);
    else
        values.push_back({std::string(name), std::move(value)});
}

// A material file names textures by content path and nothing else; objects and templates
// have no meaning in it.
class MaterialReadContext final : public ReadContext {
public:
    GameObject* FindObject(std::string_view) override { return nullptr; }
    std::shared_ptr<void> LoadAsset(std::type_index type, const std::string& path, std::string& error) override {
        return Assets::Load(type, path, error);
    }
    GameObject* LoadTemplate(const std::string&, std::string& error) override {
        error = "a material cannot name a template";
        return nullptr;
    }
};

const char* KindName(PropertyKind kind) {
    switch (kind) {
    case PropertyKind::Color: return "colour";
    case PropertyKind::Float: return "float";
    case PropertyKind::Texture: return "texture";
    }
    return "?";
}

// The section's properties, each checked against the shader's declaration.
void ReadSection(const Json& section, PropertyKind kind, Material& m, MaterialReadContext& ctx) {
    if (!section.is_object()) ctx.Fail("expected an object of properties, got " + DescribeJson(section));
    for (const auto& [key, value] : section.items()) {
        FieldScope scope(ctx, key);
        const ShaderProperty* p = m.shader().FindProperty(key);
        // Fail must not return: p is dereferenced straight after.
        if (!p) ctx.Fail(fmt::format("not a property of shader \"{}\"", m.shader().name));
        // Without this check a float listed under "colors" would be stored where GetFloat never
        // looks.
        if (p->kind != kind)
            ctx.Fail(fmt::format("shader \"{}\" declares it as a {}, not a {}", m.shader().name, KindName(p->kind),
                                 KindName(kind)));
        if (kind == PropertyKind::Color) {
            Color c;
            codec::ReadColor(value, c, ctx);
            m.SetColor(key, c);
        } else if (kind == PropertyKind::Float) {
            float f = 0;
            FieldCodec<float>::Read(value, f, ctx);
            m.SetFloat(key, f);
        } else {
            std::shared_ptr<Texture2D> t;
            FieldCodec<std::shared_ptr<Texture2D>>::Read(value, t, ctx);
            m.SetTexture(key, std::move(t));
        }
    }
}

// The shader is read ahead of the loop because ReadSection looks up each property in it, and the
// sections may come before "shader" in the document's order.
void ReadMaterial(const Json& doc, Material& m, MaterialReadContext& ctx) {
    if (!doc.is_object()) ctx.Fail("expected an object, got " + DescribeJson(doc));
    if (!doc.contains("shader")) ctx.Fail("no \"shader\" given");
    {
        FieldScope scope(ctx, "shader");
        std::string shaderName;
        codec::ReadString(doc["shader"], shaderName, ctx);
        const Shader* shader = Shader::Find(shaderName);
        if (!shader) ctx.Fail(fmt::format("unknown shader \"{}\"", shaderName));
        m.SetShader(*shader);
    }
    for (const auto& [key, value] : doc.items()) {
        FieldScope scope(ctx, key);
        // Already handled above; without this it would end up in the unknown-key error.
        if (key == "shader") continue;
        if (key == "colors") ReadSection(value, PropertyKind::Color, m, ctx);
        else if (key == "floats") ReadSection(value, PropertyKind::Float, m, ctx);
        else if (key == "textures") ReadSection(value, PropertyKind::Texture, m, ctx);
        else if (key == "renderQueue") {
            int queue = -1;
            FieldCodec<int>::Read(value, queue, ctx);
            m.SetRenderQueue(queue);
        } else {
            ctx.Fail("unknown key (expected shader, colors, floats, textures, renderQueue)");
        }
    }
}

} // namespace

Material::Material(const Shader& shader) : shader_(&shader) {}

// Also true for a value that was set under a name the shader doesn't declare.
bool Material::HasProperty(std::string_view property) const {
    return shader_->FindProperty(property) || FindValue(colors_, property) != colors_.end() ||
           FindValue(floats_, property) != floats_.end() || FindValue(textures_, property) != textures_.end();
}

// The material's own value wins, then the shader's default, then white. The default counts only if
// its kind matches: asking for the colour of a property declared as a float gives white.
Color Material::GetColor(std::string_view property) const {
    if (auto it = FindValue(colors_, property); it != colors_.end()) return it->value;
    const ShaderProperty* p = shader_->FindProperty(property);
    return p && p->kind == PropertyKind::Color ? p->defaultColor : Color::White();
}

// Each kind has its own list, so the same name can hold a colour and a float side by side.
void Material::SetColor(std::string_view property, const Color& value) { Store(colors_, property, value); }

float Material::GetFloat(std::string_view property) const {
    if (auto it = FindValue(floats_, property); it != floats_.end()) return it->value;
    const ShaderProperty* p = shader_->FindProperty(property);
    // A name that is undeclared, or declared as another kind, gives 0.
    return p && p->kind == PropertyKind::Float ? p->defaultFloat : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) { Store(floats_, property, value); }

// Null both for a texture never set and for one set to null; the shader's declaration is not
// consulted.
std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    auto it = FindValue(textures_, property);
    return it != textures_.end() ? it->value : nullptr;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    Store(textures_, property, std::move(texture));
}

std::shared_ptr<Material> Material::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = fmt::format("{}: cannot be read", file.filename().string());
        return nullptr;
    }
    // The last argument turns off parse exceptions: bad JSON gives a discarded value, tested
    // below, so a syntax error needs no catch.
    const Json doc = Json::parse(in, nullptr, false);
    MaterialReadContext ctx;
    ctx.location = file.filename().string();
    if (doc.is_discarded()) {
        error = fmt::format("{}: not valid JSON", ctx.location);
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    // The name is the file name without its extension, so "apple.json" gives "apple", while errors
    // keep the full "apple.json".
    material->name = file.stem().string();
    try {
        ReadMaterial(doc, *material, ctx);
    } catch (const ContentError& e) {
        error = e.what();
        // The half-filled material is dropped here; a caller gets either a complete one or null.
        return nullptr;
    }
    return material;
}

} // namespace engine

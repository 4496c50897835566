/*
 * Holds the fixed table of built-in shaders and answers lookups by name. Each row joins a program
 * kind, a render queue and a blend mode with a view of a property array, and several rows share
 * one array. The arrays and the table live as long as the program, so the pointers and spans given
 * out stay valid.
 */
#include "engine/render/Shader.h"

#include <array>

namespace engine {
namespace {

using PK = PropertyKind;
// Emission names this default explicitly because ShaderProperty's own default is white, which
// would make lit materials with no emission colour glow.
constexpr Color BLACK{0, 0, 0, 1};

// In the Float rows, {} merely fills the colour position so that the number lands in defaultFloat.
constexpr ShaderProperty STANDARD_PROPS[] = {
    {ShaderProp::COLOR, PK::Color},
    {ShaderProp::MAIN_TEX, PK::Texture},
    {ShaderProp::GLOSSINESS, PK::Float, {}, 0.5f},
    {ShaderProp::EMISSION_COLOR, PK::Color, BLACK},
};
constexpr ShaderProperty UNLIT_PROPS[] = {
    {ShaderProp::COLOR, PK::Color},
    {ShaderProp::MAIN_TEX, PK::Texture},
};
constexpr ShaderProperty SKIN_OPAQUE_PROPS[] = {
    {ShaderProp::COLOR, PK::Color},
    {ShaderProp::MAIN_TEX, PK::Texture},
    {ShaderProp::GLOSSINESS, PK::Float, {}, 0.5f},
    {ShaderProp::FLESH_COLOR, PK::Color, {0.96f, 0.92f, 0.78f, 1.0f}},
    {ShaderProp::FLESH_TEX, PK::Texture},
    {ShaderProp::FLESH_GLOSSINESS, PK::Float, {}, 0.3f},
    {ShaderProp::EMISSION_COLOR, PK::Color, BLACK},
};
constexpr ShaderProperty SKIN_TRANSPARENT_PROPS[] = {
    {ShaderProp::COLOR, PK::Color},
    {ShaderProp::MAIN_TEX, PK::Texture},
    {ShaderProp::GLOSSINESS, PK::Float, {}, 0.5f},
    {ShaderProp::EMISSION_COLOR, PK::Color, BLACK},
};

constexpr int GEO = RenderQueue::GEOMETRY, TRANS = RenderQueue::TRANSPARENT;

// "Standard" must stay first, as Default() picks it by position. Rows may differ only in draw
// state: "Unlit/Texture" and "Unlit/Transparent" share kind and properties, but the first draws
// opaque in queue 2000 and the second alpha blended in 3000.
const std::array<Shader, 8> SHADERS = {{
    {"Standard", ShaderKind::Standard, GEO, BlendMode::Opaque, STANDARD_PROPS},
    {"Unlit/Color", ShaderKind::Unlit, GEO, BlendMode::Opaque, UNLIT_PROPS},
    {"Unlit/Texture", ShaderKind::Unlit, GEO, BlendMode::Opaque, UNLIT_PROPS},
    {"Unlit/Transparent", ShaderKind::Unlit, TRANS, BlendMode::Alpha, UNLIT_PROPS},
    {"Kandrel/VertexColorControl/AlphaBasedOpaque", ShaderKind::SkinOpaque, GEO, BlendMode::Opaque,
     SKIN_OPAQUE_PROPS},
    {"Kandrel/VertexColorControl/AlphaBasedTransparent", ShaderKind::SkinTransparent, TRANS,
     BlendMode::Alpha, SKIN_TRANSPARENT_PROPS},
    {"Particles/Unlit", ShaderKind::Particle, TRANS, BlendMode::Alpha, UNLIT_PROPS},
    {"UI/Default", ShaderKind::Interface, RenderQueue::OVERLAY, BlendMode::Alpha, UNLIT_PROPS},
}};

} // namespace

// Names must match exactly, including case and the leading underscore. Null means the shader does
// not declare the property, as with "_Glossiness" on "Unlit/Color".
const ShaderProperty* Shader::FindProperty(std::string_view propertyName) const {
    for (const ShaderProperty& p : properties)
        if (p.name == propertyName) return &p;
    return nullptr;
}

const Shader* Shader::Find(std::string_view shaderName) {
    for (const Shader& s : SHADERS)
        if (s.name == shaderName) return &s;
    return nullptr;
}

std::span<const Shader> Shader::All() { return SHADERS; }

const Shader& Shader::Default() { return SHADERS[0]; }

} // namespace engine

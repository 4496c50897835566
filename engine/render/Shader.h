// Shaders by name: what each built-in shader is called, which material properties it reads
// (with their defaults), where it draws in the frame (render queue) and how it blends. The
// GPU programs behind them belong to the backend; this table is what materials, content
// files and the draw order rely on.
#pragma once

#include "engine/math/Types.h"

#include <span>
#include <string_view>

namespace engine {

// The program a shader runs on the GPU.
enum class ShaderKind {
    Standard,        // lit: colour x texture x vertex colour, specular highlight, emission
    Unlit,           // colour x texture x vertex colour, no lighting
    SkinOpaque,      // lit; vertex alpha blends the skin look (1) into the flesh look (0)
    SkinTransparent, // lit skin whose opacity is the vertex alpha, over a flesh mesh below
    Particle,        // camera-facing quads, colour x texture, alpha blended, no lighting
    Interface,       // screen-space interface lists, alpha blended, no depth
};

enum class BlendMode { Opaque, Alpha };
enum class PropertyKind { Color, Float, Texture };

// Render queues: lower draws first. Opaque geometry up to ALPHA_TEST, transparent after.
namespace RenderQueue {
inline constexpr int BACKGROUND = 1000;
inline constexpr int GEOMETRY = 2000;
inline constexpr int ALPHA_TEST = 2450;
inline constexpr int TRANSPARENT = 3000;
inline constexpr int OVERLAY = 4000;
} // namespace RenderQueue

struct ShaderProperty {
    std::string_view name;
    PropertyKind kind = PropertyKind::Float;
    Color defaultColor{1, 1, 1, 1}; // colours; textures default to plain white
    float defaultFloat = 0.0f;
};

class Shader {
public:
    std::string_view name;
    ShaderKind kind = ShaderKind::Standard;
    int renderQueue = RenderQueue::GEOMETRY;
    BlendMode blend = BlendMode::Opaque;
    std::span<const ShaderProperty> properties;

    const ShaderProperty* FindProperty(std::string_view propertyName) const;
    bool transparent() const { return blend != BlendMode::Opaque; }

    // The built-in shader of that name, or null.
    static const Shader* Find(std::string_view shaderName);
    static std::span<const Shader> All();
    // "Standard": what a material without a valid shader falls back to.
    static const Shader& Default();
};

// Property names the built-in shaders share.
namespace ShaderProp {
inline constexpr std::string_view COLOR = "_Color";
inline constexpr std::string_view MAIN_TEX = "_MainTex";
inline constexpr std::string_view GLOSSINESS = "_Glossiness";
inline constexpr std::string_view EMISSION_COLOR = "_EmissionColor";
inline constexpr std::string_view FLESH_COLOR = "_FleshColor";
inline constexpr std::string_view FLESH_TEX = "_FleshTex";
inline constexpr std::string_view FLESH_GLOSSINESS = "_FleshGlossiness";
} // namespace ShaderProp

} // namespace engine

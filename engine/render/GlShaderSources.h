// GLSL ES 3.00 sources of the GL backend's programs. Private to the GL backend.
#pragma once

#include <string>

namespace engine::gl {

// The lit programs come twice: with the shadow lookup, and without it for what receives no
// shadow (a software rasteriser would pay for the lookup's set-up on every pixel even where
// it is switched off).
enum class Program {
    Standard,
    SkinOpaque,
    SkinTransparent,
    StandardUnshadowed,
    SkinOpaqueUnshadowed,
    SkinTransparentUnshadowed,
    Unlit,
    Interface,
    Sky,
    ShadowDepth,
    COUNT
};

// The lit programs, and their builds without the shadow lookup.
bool IsLit(Program program);
Program Unshadowed(Program lit);

// The vertex and fragment source of a program, each with its #version line and defines.
std::string VertexSource(Program program);
// `shadowTaps` (4 or 16) is the lit programs' taps per shadow lookup.
std::string FragmentSource(Program program, int shadowTaps);
const char* ProgramName(Program program);

// Attribute locations shared by every program.
inline constexpr unsigned ATTR_POSITION = 0;
inline constexpr unsigned ATTR_NORMAL = 1;
inline constexpr unsigned ATTR_COLOR = 2;
inline constexpr unsigned ATTR_UV = 3;

// Texture units.
inline constexpr int UNIT_MAIN = 0;
inline constexpr int UNIT_FLESH = 1;
inline constexpr int UNIT_SHADOW = 2;

} // namespace engine::gl

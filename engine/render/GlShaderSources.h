// GLSL ES 3.00 sources of the GL backend's programs. Private to the GL backend.
#pragma once

#include <string>

namespace engine::gl {

enum class Program { Standard, SkinOpaque, SkinTransparent, Unlit, Interface, Sky, ShadowDepth, COUNT };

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

/*
 * Builds the GLSL text of each program from a common header, the defines that select a variant,
 * and one of the shader bodies held here as raw strings. The vertex and fragment bodies are picked
 * separately, so for any Program the inputs of the second must match the outputs of the first.
 * Both stages take their switches from Defines, which keeps a variant's declarations in step. The
 * six lit programs share one pair of bodies and differ by defines alone. Nothing here calls GL or
 * keeps state between calls.
 */
#include "engine/render/GlShaderSources.h"

namespace engine::gl {
namespace {

// The #version line must come first in a GLSL ES 3.00 source, so the string starts with it
// directly and everything else is appended after it. The precision lines matter to the fragment
// stage, where the language gives float no default and int only mediump.
constexpr const char* HEADER = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Meshes and immediate geometry: world-space position, normal, colour and texture coordinate.
constexpr const char* MESH_VS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
#ifdef RECEIVES_SHADOWS
// The shadow map's clip space is linear in the world position: a vertex's is interpolated as
// exactly as the position, and the pixel adds only its normal's offset.
uniform mat4 uShadowMatrix;
out vec4 vShadowPosition;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUV = aUV;
#ifdef RECEIVES_SHADOWS
    vShadowPosition = uShadowMatrix * world;
#endif
    gl_Position = uViewProjection * world;
}
)";

// The lit look shared by every lit shader: a soft wrap-around diffuse from the key light, an
// ambient floor that is a little brighter on surfaces facing up, a Blinn-Phong highlight
// that only glossy surfaces show, and a faint rim that lifts silhouettes off the backdrop.
constexpr const char* LIT_FS = R"(
precision highp sampler2DShadow;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;

uniform vec3 uCameraPosition;
uniform vec3 uLightDirection; // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGlossiness;
uniform sampler2D uMainTex;
#if defined(SKIN_OPAQUE)
uniform vec4 uFleshColor;
uniform float uFleshGlossiness;
uniform sampler2D uFleshTex;
#endif
#ifdef RECEIVES_SHADOWS
in vec4 vShadowPosition;
uniform mat4 uShadowMatrix;
uniform float uShadowStrength;
uniform float uShadowNormalOffset;
uniform float uShadowSoftness;   // radius of the soft edge, in shadow-map coordinates
uniform float uShadowMapWorld;   // the shadow map's width in world units
uniform float uShadowDepthRange; // world units from the map's near plane to its far plane
uniform sampler2DShadow uShadowMap;
#endif

const float WRAP = 0.5;

#ifdef RECEIVES_SHADOWS
// SHADOW_TAPS taps of the hardware 2x2 comparison on a disk turned per pixel: a soft edge a
// little under a centimetre wide on a fruit-sized scene, with fine grain instead of banding.
#if SHADOW_TAPS == 4
// Four taps on a square turned per pixel: over a 4 x 4 tile they cover the disk with 64
// samples, so the edge keeps its width with a finer grain.
const vec2 DISK[4] = vec2[4](vec2(-0.7, -0.3), vec2(0.3, -0.7), vec2(0.7, 0.3), vec2(-0.3, 0.7));
#else
const vec2 DISK[16] = vec2[16](
    vec2(-0.815, -0.879), vec2(0.975, 0.756), vec2(-0.814, 0.914), vec2(0.946, -0.769),
    vec2(-0.942, -0.399), vec2(-0.094, -0.929), vec2(0.345, 0.294), vec2(-0.916, 0.458),
    vec2(-0.383, 0.277), vec2(0.443, -0.975), vec2(0.537, -0.474), vec2(-0.265, -0.419),
    vec2(0.792, 0.191), vec2(-0.242, 0.997), vec2(0.200, 0.787), vec2(0.144, -0.141));
#endif

// Sixteen turns of the disk (cos and sin of multiples of 22.5 degrees, in a dither order), one
// per pixel of a 4 x 4 tile: neighbouring pixels sample different texels, without trig.
const vec2 TURNS[16] = vec2[16](
    vec2(1.0, 0.0), vec2(-0.383, 0.924), vec2(0.924, 0.383), vec2(-0.924, -0.383),
    vec2(0.0, 1.0), vec2(0.383, -0.924), vec2(-0.707, 0.707), vec2(0.707, -0.707),
    vec2(0.707, 0.707), vec2(-0.707, -0.707), vec2(0.383, 0.924), vec2(-0.383, -0.924),
    vec2(-1.0, 0.0), vec2(0.924, -0.383), vec2(0.0, -1.0), vec2(-0.924, 0.383));

#if SHADOW_TAPS == 4
// Two opposite taps first: where both find full light or full shadow the other two would too,
// but at the thinnest shapes, so only the pixels along a shadow's edge take all four.
const int PROBES = 2;
#else
const int PROBES = SHADOW_TAPS;
#endif

float ShadowTap(vec3 centre, vec2 offset) {
    return textureLod(uShadowMap, vec3(centre.xy + offset, centre.z), 0.0);
}

float ShadowLight(vec3 n, float ndl) {
    // A surface turned away from the light is dark already; its own shadow must not draw a
    // hard line across the soft wrap-around.
    float facing = smoothstep(-0.1, 0.3, ndl);
    vec4 p = vShadowPosition + uShadowMatrix * vec4(n * uShadowNormalOffset, 0.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    bool inside = s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0;
    // A software rasteriser runs both sides of an if for every pixel; a loop ends as soon as
    // every pixel of a block has left it, so the pixels that need no taps count none, and the
    // taps' set-up sits in a loop of one turn for the same reason.
    int taps = facing > 0.0 && inside ? SHADOW_TAPS : 0;
    float lit = 0.0, taken = 1.0;
    for (int once = 0; once < min(taps, 1); ++once) {
        ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
        vec2 r = TURNS[cell.x + 4 * cell.y];
        mat2 turn = mat2(r.x, r.y, -r.y, r.x);
        // The taps reach across the surface: the more it slopes away from the light, the
        // deeper they must look to not find the surface itself.
        float slope = sqrt(max(1.0 - ndl * ndl, 0.0)) / max(ndl, 0.2);
        float bias = uShadowSoftness * uShadowMapWorld * min(slope, 5.0) / uShadowDepthRange;
        vec3 centre = vec3(s.xy, s.z - bias);
        int probes = min(taps, PROBES);
        for (int i = 0; i < probes; ++i) lit += ShadowTap(centre, turn * DISK[i * (SHADOW_TAPS / PROBES)] * uShadowSoftness);
        int rest = lit == 0.0 || lit == float(probes) ? 0 : taps - probes;
        for (int i = 0; i < rest; ++i) lit += ShadowTap(centre, turn * DISK[2 * i + 1] * uShadowSoftness);
        taken = float(probes + rest);
    }
    if (taps == 0) return 1.0;
    lit /= taken;
    return mix(1.0, mix(1.0, lit, uShadowStrength), facing);
}
#else
float ShadowLight(vec3 n, float ndl) { return 1.0; }
#endif

vec3 Shade(vec3 albedo, float glossiness) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    vec3 l = -uLightDirection;
    float ndl = dot(n, l);
    float diffuse = clamp((ndl + WRAP) / (1.0 + WRAP), 0.0, 1.0);
    diffuse = diffuse * diffuse * (3.0 - 2.0 * diffuse);
    float light = ShadowLight(n, ndl);
    vec3 h = normalize(l + v);
    float power = exp2(1.0 + 8.0 * glossiness);
    float specular = pow(max(dot(n, h), 0.0), power) * glossiness * glossiness * 0.6 * smoothstep(0.0, 0.2, ndl);
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = edge * edge * edge * 0.12;
    vec3 ambient = uAmbient * (0.88 + 0.12 * n.y);
    return albedo * (ambient + uLightColor * (diffuse * light)) + uLightColor * (specular * light)
         + rim * (uAmbient + uLightColor) * 0.5;
}

#if defined(SKIN_OPAQUE) || defined(SKIN_TRANSPARENT)
// The skin left at a vertex is interpolated across each triangle; drawn as a blend it would
// smear the cut over a whole triangle and show the vertex grid as stairs. The cut is instead a
// line of the interpolated alpha, about a pixel and a half soft at any zoom, and the last few
// pixels of the cut side darken a little like the freshly cut rim of a peel. Thin (see-through)
// skin has its cut where half the skin is left; thick (opaque) skin where the alpha crosses 0,
// since its peeler marks peeled vertices below 0 by how far inside the cut they lie.
const float RIM_PIXELS = 3.0;
const float RIM_DARKEN = 0.3;

// x: how much skin is drawn (0 cut, 1 skin); y: how much of the rim darkening applies.
vec2 SkinEdge(float a, float threshold, float below, float above) {
    float w = max(fwidth(a), 1e-4);
    float skin = smoothstep(threshold - below * w, threshold + above * w, a);
    float reach = min(RIM_PIXELS * w, 0.35);
    float rim = 1.0 - smoothstep(0.0, reach, abs(a - threshold));
    return vec2(skin, rim * RIM_DARKEN);
}
#endif

void main() {
    vec4 skin = uColor * texture(uMainTex, vUV) * vec4(vColor.rgb, 1.0);
#if defined(SKIN_OPAQUE)
    vec4 flesh = uFleshColor * texture(uFleshTex, vUV);
    // Alpha 0 itself is flesh: the step lies just above it.
    vec2 edge = SkinEdge(clamp(vColor.a, -1.0, 1.0), 0.0, 0.0, 1.5);
    vec3 albedo = mix(flesh.rgb * (1.0 - edge.y), skin.rgb, edge.x);
    fragColor = vec4(Shade(albedo, mix(uFleshGlossiness, uGlossiness, edge.x)) + uEmission * edge.x, 1.0);
#elif defined(SKIN_TRANSPARENT)
    vec2 edge = SkinEdge(clamp(vColor.a, 0.0, 1.0), 0.5, 0.75, 0.75);
    fragColor = vec4(Shade(skin.rgb * (1.0 - edge.y), uGlossiness) + uEmission, edge.x * skin.a);
#else
    fragColor = vec4(Shade(skin.rgb, uGlossiness) + uEmission, 1.0);
#endif
}
)";

// Paired with MESH_VS, whose outputs it redeclares though it reads only the colour and the texture
// coordinate. Vertex alpha is plain opacity here, unlike in LIT_FS, where it carries the amount of
// skin left and is replaced by 1 in the colour product.
constexpr const char* UNLIT_FS = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
void main() { fragColor = uColor * texture(uMainTex, vUV) * vColor; }
)";

// Screen-space interface: positions in pixels from the bottom-left.
constexpr const char* INTERFACE_VS = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform vec2 uScreenSize;
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor;
    vUV = aUV;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uAlphaOnly set, the texel's colour is ignored and only its alpha scales the vertex alpha:
// 0.5 at a vertex and 0.5 in the texture give 0.25. Otherwise all four channels are multiplied.
constexpr const char* INTERFACE_FS = R"(
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uMainTex;
uniform bool uAlphaOnly;
void main() {
    vec4 t = texture(uMainTex, vUV);
    fragColor = uAlphaOnly ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
}
)";

// The Skybox clear: one triangle over the screen with a vertical gradient.
constexpr const char* SKY_VS = R"(
out float vHeight;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Eases the gradient so that it flattens at the bottom and the top: a quarter of the way up, t =
// 0.25 gives 0.0625 * 2.5, about 0.16 of the way from uSkyBottom to uSkyTop.
constexpr const char* SKY_FS = R"(
in float vHeight;
out vec4 fragColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
void main() {
    float t = clamp(vHeight, 0.0, 1.0);
    fragColor = vec4(mix(uSkyBottom, uSkyTop, t * t * (3.0 - 2.0 * t)), 1.0);
}
)";

// Needs positions only. The matrix uniforms have the same names as in MESH_VS, so a caller can set
// them the same way; here uViewProjection has to be the view the depth is rendered from.
constexpr const char* SHADOW_VS = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

// Empty on purpose: the rasteriser writes the depth by itself, and no colour output is declared.
constexpr const char* SHADOW_FS = R"(
void main() {}
)";

// Used for both stages of a program. A switch given to one stage alone would break the link, for
// instance by leaving vShadowPosition read in the fragment shader but never written by the vertex
// shader.
std::string Defines(Program p) {
    std::string defines;
    // Opaque skin mixes flesh and skin in one pass and writes alpha 1. The step runs from alpha 0
    // to 1.5 times the alpha's change per pixel: with a change of 0.1, alpha 0 or less is all
    // flesh and 0.15 or more is all skin. Glossiness follows the same mix, and emission fades out
    // with the skin.
    if (p == Program::SkinOpaque || p == Program::SkinOpaqueUnshadowed) defines += "#define SKIN_OPAQUE 1\n";
    // Transparent skin has no flesh to mix in: the cut goes into the output alpha, so it shows
    // only when drawn with blending. With an alpha change of 0.1 per pixel the edge runs from
    // 0.425 to 0.575 around the threshold of 0.5.
    if (p == Program::SkinTransparent || p == Program::SkinTransparentUnshadowed)
        defines += "#define SKIN_TRANSPARENT 1\n";
    // Adds the shadow position to the vertex stage and the lookup to the fragment stage; without
    // it ShadowLight is a constant 1. Pixels outside the map, or facing away with ndl at -0.1 or
    // less, take no taps and count as fully lit. Shadow dims diffuse and highlight but not ambient
    // or rim: on a surface facing the light, full shadow at a strength of 0.55 leaves 0.45 of
    // them.
    if (p == Program::Standard || p == Program::SkinOpaque || p == Program::SkinTransparent)
        defines += "#define RECEIVES_SHADOWS 1\n";
    return defines;
}

} // namespace

// Depends on the enum's order: the lit programs must stay first and SkinTransparentUnshadowed last
// among them. A lit program added after it would be taken for an unlit one.
bool IsLit(Program p) { return p <= Program::SkinTransparentUnshadowed; }

// Programs that have no shadow lookup come back unchanged, so calling this twice, or on an unlit
// program, does no harm.
Program Unshadowed(Program lit) {
    switch (lit) {
    case Program::Standard: return Program::StandardUnshadowed;
    case Program::SkinOpaque: return Program::SkinOpaqueUnshadowed;
    case Program::SkinTransparent: return Program::SkinTransparentUnshadowed;
    default: return lit;
    }
}

std::string VertexSource(Program p) {
    // The mesh body is the default, used by the lit programs and Unlit; the three tests below
    // replace it for programs with other inputs.
    const char* body = MESH_VS;
    // Takes pixels, not world units: with a uScreenSize of 800 x 600, the point (400, 300) becomes
    // (0, 0) in clip space and (0, 0) becomes the corner (-1, -1). uScreenSize must be set and not
    // zero, since it is a divisor.
    if (p == Program::Interface) body = INTERFACE_VS;
    // Reads no vertex attributes: three vertices are placed by gl_VertexID at (-1, -1), (3, -1)
    // and (-1, 3), a triangle that covers the whole screen without a diagonal seam. vHeight
    // reaches 2 at the upper corner but is 0 to 1 on screen. Depth lands exactly on the far plane.
    if (p == Program::Sky) body = SKY_VS;
    if (p == Program::ShadowDepth) body = SHADOW_VS;
    // The defines must follow the header and precede the body, whose #ifdef lines test them.
    return std::string(HEADER) + Defines(p) + body;
}

std::string FragmentSource(Program p, int shadowTaps) {
    // LIT_FS serves all six lit programs. Its diffuse term wraps past the terminator: light square
    // to the normal (ndl = 0) gives 0.5 / 1.5 = 0.33, eased to about 0.26, and it reaches 0 only
    // at ndl = -0.5. The highlight's exponent grows from 2 at glossiness 0 to 512 at 1, while its
    // strength goes with the square of glossiness, so a matte surface shows none.
    const char* body = LIT_FS;
    if (p == Program::Unlit) body = UNLIT_FS;
    if (p == Program::Interface) body = INTERFACE_FS;
    if (p == Program::Sky) body = SKY_FS;
    if (p == Program::ShadowDepth) body = SHADOW_FS;
    // Any count but 4 becomes 16, as the shader has disks for these two only; 8 gives 16. With 4,
    // PROBES is 2 and the stride SHADOW_TAPS / PROBES is 2, so the probes take disk entries 0 and
    // 2 and the second loop takes 1 and 3 if the probes disagree. With 16 all the taps are probes
    // and the second loop has no turns. The define goes into unlit programs too, which don't read
    // it.
    return std::string(HEADER) + "#define SHADOW_TAPS " + std::to_string(shadowTaps == 4 ? 4 : 16) + "\n" +
           Defines(p) + body;
}

const char* ProgramName(Program p) {
    // Indexed by the enumerator's value, so the names must keep the order of Program and grow with
    // it. COUNT has no name and must not be passed.
    static constexpr const char* NAMES[] = {"Standard",           "SkinOpaque",           "SkinTransparent",
                                            "StandardUnshadowed", "SkinOpaqueUnshadowed", "SkinTransparentUnshadowed",
                                            "Unlit",              "Interface",            "Sky",
                                            "ShadowDepth"};
    return NAMES[int(p)];
}

} // namespace engine::gl

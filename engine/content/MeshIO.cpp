// glTF binary mesh reading and writing on top of tinygltf. The coordinate rules and the
// accepted encodings are documented in MeshIO.h.
//
//   1. errors and coordinate conversion
//   2. reading: file, container, accessors, primitives, meshes
//   3. writing: buffer views, accessors, meshes, the file
//   4. the public functions
#include "engine/content/MeshIO.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <tiny_gltf.h>

namespace engine {
namespace {

// ReadWord and LoadValue copy file bytes straight into numbers and AddView writes numbers out as
// raw bytes, so another byte order would garble every value of more than one byte.
static_assert(std::endian::native == std::endian::little,
              "glTF buffers are little-endian and are read in place");

constexpr const char* GENERATOR = "peelplate baker";
constexpr std::uint32_t GLB_MAGIC = 0x46546C67; // "glTF" read as a little-endian word
constexpr std::uint32_t GLB_VERSION = 2;
constexpr std::size_t GLB_HEADER_SIZE = 12;
// glTF forbids an index equal to its type's maximum (primitive restart), so unsigned short
// indices serve meshes of up to 65535 vertices (indices 0..65534).
constexpr int MAX_SHORT_INDEXED_VERTICES = 65535;

// ---- 1. errors and coordinate conversion ---------------------------------------------------

// Thrown inside this file only; the public functions turn it into "<file>: <message>", which
// keeps the many checks below one line each instead of threading an error through every call.
class MeshFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The format string is checked against the arguments at compile time. Being marked as not
// returning lets the code after a check rely on it without an else branch.
template <class... A> [[noreturn]] void Fail(fmt::format_string<A...> format, A&&... args) {
    throw MeshFileError(fmt::format(format, std::forward<A>(args)...));
}

// The index counts from 0 and appears only for a mesh without a name.
std::string MeshLabel(const std::string& name, std::size_t index) {
    return name.empty() ? fmt::format("mesh {}", index) : fmt::format("mesh '{}'", name);
}

// The conversions are their own inverse, so load and save use the same functions.
Vector3 MirrorX(const Vector3& v) {
    // Used for positions and normals alike; a change of sign keeps a normal's length.
    return {-v.x, v.y, v.z};
}
Vector2 FlipV(const Vector2& uv) {
    // A v of 0.25 becomes 0.75 and back again. Nothing is clamped, so a repeating coordinate such
    // as 1.5 becomes -0.5 and survives the round trip.
    return {uv.x, 1.0f - uv.y};
}

// glTF's counter-clockwise fronts become the engine's clockwise fronts. Swapping the last two
// corners is its own inverse, like the conversions above.
void SwapWinding(std::vector<std::uint32_t>& indices) {
    // The indices 0 1 2, 2 1 3 become 0 2 1, 2 3 1. Adding 2 to i, instead of subtracting 2 from
    // the size, keeps the test right for lists shorter than a triangle, where an unsigned
    // subtraction would wrap.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        std::swap(indices[i + 1], indices[i + 2]);
}

// ---- 2. reading ----------------------------------------------------------------------------

std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) Fail("no such file");
    // Opening a pipe or a device could block or never end, so only regular files go further.
    if (!std::filesystem::is_regular_file(file, ec)) Fail("not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) Fail("cannot read the file: {}", ec.message());
    // The container stores its length in 32 bits. ParseGlb also depends on this limit when it
    // narrows the size to an unsigned int for tinygltf.
    if (size > std::numeric_limits<std::uint32_t>::max()) Fail("larger than a glTF binary can be");
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A read that comes up short sets the fail state, so a file that shrank since its size was
    // taken is caught here.
    if (!in) Fail("cannot read the file");
    return bytes;
}

// The caller must make sure that four bytes exist at the offset. CheckGlbHeader does so by testing
// for the 12-byte header before it reads any word.
std::uint32_t ReadWord(const std::vector<unsigned char>& bytes, std::size_t offset) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
}

// tinygltf checks the chunks; the header is checked here first so that the common faults (not
// a glb at all, a cut-off copy) get plain messages.
void CheckGlbHeader(const std::vector<unsigned char>& bytes) {
    // The size test stands first so that the reads at offsets 0, 4 and 8 stay inside the data.
    if (bytes.size() < GLB_HEADER_SIZE || ReadWord(bytes, 0) != GLB_MAGIC)
        Fail("not a glTF binary file");
    const std::uint32_t version = ReadWord(bytes, 4);
    if (version != GLB_VERSION) Fail("glTF binary version {} is not supported, only 2", version);
    const std::uint32_t length = ReadWord(bytes, 8);
    // The stated length has to equal the file size exactly. With 1000 stated and 900 present the
    // message is "truncated: 900 of 1000 bytes"; with 1010 present, 10 bytes are reported as left
    // over.
    if (length > bytes.size()) Fail("truncated: {} of {} bytes", bytes.size(), length);
    if (length < bytes.size())
        Fail("{} bytes after the end of the glTF data", bytes.size() - length);
}

// Textures are not this reader's business: images are skipped, not decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    // Returning true tells tinygltf that the image was dealt with; false would make the whole
    // parse fail over a texture.
    return true;
}

std::string TrimmedEnd(std::string text) {
    // The cast is needed because isspace is undefined for negative values, which a plain char
    // holding a non-ASCII byte can have.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

tinygltf::Model ParseGlb(const std::vector<unsigned char>& bytes,
                         const std::filesystem::path& file, std::string* warnings) {
    CheckGlbHeader(bytes);
    tinygltf::TinyGLTF parser;
    parser.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // The parent folder is what tinygltf resolves relative file references against.
    const bool ok = parser.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                                static_cast<unsigned int>(bytes.size()),
                                                file.parent_path().string());
    if (!ok) Fail("{}", err.empty() ? std::string("invalid glTF data") : TrimmedEnd(err));
    // tinygltf reports some tolerated faults (chunk padding) through `err` on success.
    warn += err;
    if (!warn.empty()) {
        const std::string warning = fmt::format("{0}: {1}", file.string(), TrimmedEnd(warn));
        // A caller that passes a string gets the text in place of the log entry. The string is
        // written only when there is a warning, so it must be empty beforehand if the caller wants
        // to tell the cases apart.
        if (warnings)
            *warnings = warning;
        else
            Log::Warning("{0}", warning);
    }
    return model;
}

// One accessor's elements, checked to lie inside their buffer.
struct ElementSpan {
    // Points into the model's own buffer and owns nothing, so a span must not outlive the model.
    const unsigned char* data = nullptr;
    std::size_t count = 0;
    // Bytes from the start of one element to the start of the next. For interleaved attributes
    // this is more than the element's own size.
    std::size_t stride = 0;
    std::size_t componentSize = 0;
    int componentType = 0;
    int type = 0;
    int components = 0;
    bool normalized = false;
};

// Follows the chain from accessor to buffer view to buffer and checks each index before using it.
// Once it returns, element i can be read at data + i * stride for every i below count, which is
// why the readers below do no bounds checks of their own.
ElementSpan ResolveAccessor(const tinygltf::Model& model, int index, const std::string& where) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
        Fail("{}: accessor {} does not exist", where, index);
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(index)];
    // A sparse accessor patches single elements of its base data; reading only the base would give
    // wrong values without any sign of it.
    if (accessor.sparse.isSparse)
        Fail("{}: accessor {} is sparse, which is not supported", where, index);
    const int viewIndex = accessor.bufferView;
    if (viewIndex < 0 || static_cast<std::size_t>(viewIndex) >= model.bufferViews.size())
        Fail("{}: accessor {} has no valid buffer view", where, index);
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(viewIndex)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
        Fail("{}: buffer view {} has no valid buffer", where, viewIndex);
    const std::vector<unsigned char>& buffer =
        model.buffers[static_cast<std::size_t>(view.buffer)].data;
    // The offset is compared first so that the subtraction cannot wrap. An offset of 120 in a
    // buffer of 100 bytes stops at the first test.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
        Fail("{}: buffer view {} reaches past the end of its buffer", where, viewIndex);

    const int componentSize =
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const int components =
        tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    // This is the view's own stride if it states one, and otherwise the size of one packed
    // element. Invalid combinations come back as -1 and are caught below.
    const int stride = accessor.ByteStride(view);
    if (componentSize <= 0 || components <= 0 || stride <= 0)
        Fail("{}: accessor {} has an invalid component type, type or stride", where, index);
    // Besides being useless, a count of 0 would make the count - 1 below wrap to a huge number.
    if (accessor.count == 0) Fail("{}: accessor {} is empty", where, index);

    // The last element must end inside the view; written so that nothing can overflow.
    const std::size_t elementSize = static_cast<std::size_t>(componentSize * components);
    const std::size_t room = view.byteLength;
    // Take a view of 100 bytes, an offset of 4, and elements of 12 bytes with stride 12. Then (100
    // - 4 - 12) / 12 = 7, so count - 1 may be at most 7. Eight elements fit, and the last one ends
    // exactly at byte 100.
    if (accessor.byteOffset > room || elementSize > room - accessor.byteOffset ||
        accessor.count - 1 >
            (room - accessor.byteOffset - elementSize) / static_cast<std::size_t>(stride))
        Fail("{}: accessor {} reaches past the end of buffer view {}", where, index, viewIndex);

    return {buffer.data() + view.byteOffset + accessor.byteOffset,
            accessor.count,
            static_cast<std::size_t>(stride),
            static_cast<std::size_t>(componentSize),
            accessor.componentType,
            accessor.type,
            components,
            accessor.normalized};
}

// Copies the bytes instead of casting the pointer, because an element's address in the file data
// need not be aligned for T.
template <class T> T LoadValue(const unsigned char* bytes) {
    T value{};
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// How one vertex attribute may be stored, and what its elements are called in messages.
struct AttributeRule {
    const char* name;
    const char* noun;
    int minComponents;
    int maxComponents;
    bool quantisable; // normalised unsigned byte or short allowed besides float
    // Completes the sentence "accessor N that is not ..." in the message for a refused encoding.
    const char* encodings;
};

// clang-format off
constexpr AttributeRule POSITION_RULE{"POSITION", "positions", 3, 3, false, "VEC3 of float"};
constexpr AttributeRule NORMAL_RULE{"NORMAL", "normals", 3, 3, false, "VEC3 of float"};
constexpr AttributeRule COLOR_RULE{"COLOR_0", "colours", 3, 4, true,
                                   "VEC3 or VEC4 of float or normalised unsigned byte or short"};
constexpr AttributeRule UV_RULE{"TEXCOORD_0", "texture coordinates", 2, 2, true,
                                "VEC2 of float or normalised unsigned byte or short"};
// clang-format on
constexpr AttributeRule VERTEX_RULES[] = {POSITION_RULE, NORMAL_RULE, COLOR_RULE, UV_RULE};

// The component count alone is not enough: a 2x2 matrix also has four components and would pass
// for a VEC4 colour.
bool IsVectorType(int type) {
    return type == TINYGLTF_TYPE_VEC2 || type == TINYGLTF_TYPE_VEC3 || type == TINYGLTF_TYPE_VEC4;
}

bool IsQuantisedType(int componentType) {
    return componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
           componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
}

// A float attribute, `components` values per element; quantised values widened to [0, 1].
struct FloatStream {
    // Elements lie one after another without gaps, so element i starts at i * components and the
    // size is count * components.
    std::vector<float> values;
    std::size_t count = 0;
    int components = 0;
};

// Maps the full integer range onto 0 to 1: a byte of 255 gives 1.0 and 51 gives 0.2. The default
// branch may assume float because ReadFloatStream has already refused the other types.
float ReadFloatComponent(const ElementSpan& span, const unsigned char* bytes) {
    switch (span.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return static_cast<float>(LoadValue<std::uint8_t>(bytes)) / 255.0f;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return static_cast<float>(LoadValue<std::uint16_t>(bytes)) / 65535.0f;
    default:
        return LoadValue<float>(bytes);
    }
}

FloatStream ReadFloatStream(const tinygltf::Model& model, int accessor, const AttributeRule& rule,
                            const std::string& where) {
    const ElementSpan span = ResolveAccessor(model, accessor, where);
    // Integers are accepted only when the accessor is marked as normalised; without the mark a
    // byte of 255 means 255.0 and not 1.0.
    const bool encodingOk =
        span.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
        (rule.quantisable && span.normalized && IsQuantisedType(span.componentType));
    if (!IsVectorType(span.type) || span.components < rule.minComponents ||
        span.components > rule.maxComponents || !encodingOk)
        Fail("{} has {} accessor {} that is not {}", where, rule.name, accessor, rule.encodings);

    FloatStream stream{{}, span.count, span.components};
    const std::size_t total = span.count * static_cast<std::size_t>(span.components);
    // The single copy is right only if no other data lies between the elements. Three floats are
    // packed at stride 12; at stride 24 another attribute sits in between, and the loop below has
    // to pick the values out.
    if (span.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && span.stride == span.componentSize * std::size_t(span.components)) {
        // Packed floats, as the baker writes them: one copy, then the check.
        stream.values.resize(total);
        if (total > 0) std::memcpy(stream.values.data(), span.data, total * sizeof(float));
        // Infinities and NaN stop here, so they do not get into the bounds or any later
        // calculation on the mesh.
        for (const float value : stream.values)
            if (!std::isfinite(value)) Fail("{} has a non-finite value in {} accessor {}", where, rule.name, accessor);
        return stream;
    }
    stream.values.reserve(total);
    for (std::size_t i = 0; i < span.count; ++i) {
        // With stride 24 and 4-byte components, component 1 of element 2 is read at 2 * 24 + 1 * 4
        // = byte 52 of the span.
        const unsigned char* element = span.data + i * span.stride;
        for (int c = 0; c < span.components; ++c) {
            const float value = ReadFloatComponent(span, element + static_cast<std::size_t>(c) *
                                                                       span.componentSize);
            if (!std::isfinite(value))
                Fail("{} has a non-finite value in {} accessor {}", where, rule.name, accessor);
            stream.values.push_back(value);
        }
    }
    return stream;
}

std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& model, int accessor,
                                       const std::string& where) {
    const ElementSpan span = ResolveAccessor(model, accessor, where);
    const bool componentOk = span.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                             span.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                             span.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    // A normalised index would stand for a fraction, which makes no sense as a vertex number.
    if (span.type != TINYGLTF_TYPE_SCALAR || span.normalized || !componentOk)
        Fail("{} has index accessor {} that is not unsigned byte, short or int scalars", where,
             accessor);

    // All three widths are widened to 32 bits, so the code after this need not know how the file
    // stored them. The range check against the vertex count happens in ReadTriangles.
    std::vector<std::uint32_t> indices(span.count);
    for (std::size_t i = 0; i < span.count; ++i) {
        const unsigned char* element = span.data + i * span.stride;
        switch (span.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            indices[i] = LoadValue<std::uint8_t>(element);
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            indices[i] = LoadValue<std::uint16_t>(element);
            break;
        default:
            indices[i] = LoadValue<std::uint32_t>(element);
            break;
        }
    }
    return indices;
}

// The vertex attributes this reader understands, by name; others (tangents, skins) are ignored.
using AttributeMap = std::map<std::string, int>;

// Maps attribute names to accessor numbers. Since the result is also the key for sharing vertices
// in ReadMesh, primitives that differ only in an ignored attribute still share theirs.
AttributeMap VertexAttributes(const tinygltf::Primitive& primitive) {
    AttributeMap attributes;
    for (const AttributeRule& rule : VERTEX_RULES) {
        const auto found = primitive.attributes.find(rule.name);
        if (found != primitive.attributes.end()) attributes.emplace(found->first, found->second);
    }
    return attributes;
}

// Compares the names only, not the accessor numbers. A mesh has one vertex list, so if just some
// primitives had normals, the normals would no longer line up with the positions. The maps are
// sorted by name, which makes a comparison in step sufficient.
bool SameStreams(const AttributeMap& a, const AttributeMap& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.first == y.first; });
}

// The vertex streams of one mesh, gathered from its primitives, in engine coordinates.
struct VertexStreams {
    // The other streams are either empty or as long as this one; AppendVertices and the
    // SameStreams test in ReadMesh keep it so.
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
};

template <class T, class Convert>
void Append(std::vector<T>& out, const FloatStream& in, Convert convert) {
    // The converter receives a pointer to the element's first float and the component count, which
    // tells a colour with alpha from one without.
    const std::size_t n = static_cast<std::size_t>(in.components);
    out.reserve(out.size() + in.count);
    for (std::size_t i = 0; i < in.count; ++i)
        out.push_back(convert(&in.values[i * n], in.components));
}

// Reads one set of attribute accessors, checks that they agree in length and appends them.
// Returns the number of vertices appended.
std::size_t AppendVertices(const tinygltf::Model& model, const AttributeMap& attributes,
                           const std::string& where, VertexStreams& streams) {
    // Using at relies on ReadMesh having checked that POSITION is present.
    const FloatStream positions =
        ReadFloatStream(model, attributes.at(POSITION_RULE.name), POSITION_RULE, where);
    const std::size_t count = positions.count;
    // An absent attribute gives nullopt and its stream stays empty. One with another length than
    // the positions is refused, because it would shift the values of every vertex appended after
    // it.
    auto readOptional = [&](const AttributeRule& rule) -> std::optional<FloatStream> {
        const auto found = attributes.find(rule.name);
        if (found == attributes.end()) return std::nullopt;
        FloatStream stream = ReadFloatStream(model, found->second, rule, where);
        if (stream.count != count)
            Fail("{} has {} {} for {} vertices", where, stream.count, rule.noun, count);
        return stream;
    };

    Append(streams.positions, positions, [](const float* f, int) {
        return MirrorX({f[0], f[1], f[2]});
    });
    if (const auto normals = readOptional(NORMAL_RULE))
        Append(streams.normals, *normals, [](const float* f, int) {
            return MirrorX({f[0], f[1], f[2]});
        });
    // A three-component colour gets an alpha of 1, so it comes out opaque.
    if (const auto colors = readOptional(COLOR_RULE))
        Append(streams.colors, *colors,
               [](const float* f, int n) { return Color(f[0], f[1], f[2], n == 4 ? f[3] : 1.0f); });
    if (const auto uv = readOptional(UV_RULE))
        Append(streams.uv, *uv, [](const float* f, int) { return FlipV({f[0], f[1]}); });
    // This looks at the total over all primitives so far. ReadTriangles narrows the start of a
    // range to 32 bits and needs the limit to hold.
    if (streams.positions.size() > std::numeric_limits<std::uint32_t>::max())
        Fail("{} has more vertices than 32-bit indices can address", where);
    return count;
}

// A primitive's triangles as indices into the mesh's vertex list, whose vertices of this
// primitive start at `first` and number `count`.
std::vector<std::uint32_t> ReadTriangles(const tinygltf::Model& model,
                                         const tinygltf::Primitive& primitive, std::size_t first,
                                         std::size_t count, const std::string& where) {
    std::vector<std::uint32_t> indices;
    if (primitive.indices < 0) {
        // Without indices the vertices themselves are the triangle list.
        indices.resize(count);
        std::iota(indices.begin(), indices.end(), std::uint32_t{0});
    } else {
        indices = ReadIndices(model, primitive.indices, where);
    }
    // Leftover indices would form no triangle, and SwapWinding would pass over them unchanged.
    if (indices.size() % 3 != 0)
        Fail("{} has {} indices, not a multiple of 3", where, indices.size());
    for (std::uint32_t& index : indices) {
        // The test uses the primitive's own count and comes before the shift. With first 100 and
        // count 4, index 3 becomes 103, while index 4 is refused even if the mesh has a vertex 104
        // that belongs to another primitive.
        if (index >= count)
            Fail("{} has index {} out of range for {} vertices", where, index, count);
        index += static_cast<std::uint32_t>(first);
    }
    SwapWinding(indices);
    return indices;
}

// Makes one Mesh out of one glTF mesh, with one sub-mesh per primitive in file order. The vertices
// of all primitives go into common streams, and each primitive's indices are shifted to where its
// vertices begin.
std::shared_ptr<Mesh> ReadMesh(const tinygltf::Model& model, std::size_t meshIndex) {
    const tinygltf::Mesh& source = model.meshes[meshIndex];
    const std::string label = MeshLabel(source.name, meshIndex);
    if (source.primitives.empty()) Fail("{} has no primitives", label);

    struct VertexRange {
        std::size_t first;
        std::size_t count;
    };
    VertexStreams streams;
    std::map<AttributeMap, VertexRange> ranges; // primitives with the same accessors share vertices
    std::vector<std::vector<std::uint32_t>> subMeshes;
    AttributeMap firstAttributes;
    for (std::size_t p = 0; p < source.primitives.size(); ++p) {
        const tinygltf::Primitive& primitive = source.primitives[p];
        const std::string where =
            source.primitives.size() > 1 ? fmt::format("{} primitive {}", label, p) : label;
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES)
            Fail("{} is not a triangle list (mode {}); only triangles (mode 4) are supported",
                 where, primitive.mode);
        const AttributeMap attributes = VertexAttributes(primitive);
        if (!attributes.contains(POSITION_RULE.name)) Fail("{} has no POSITION", where);
        // Primitive 0 sets the pattern and so passes the comparison that follows.
        if (p == 0) firstAttributes = attributes;
        if (!SameStreams(attributes, firstAttributes))
            Fail("{} has other vertex streams than primitive 0", where);

        // The key holds names and accessor numbers, so primitives match only if they use the same
        // data. SaveMeshes writes all sub-meshes of a mesh with the same accessors; without this
        // lookup a mesh with three sub-meshes would come back with three times its vertices.
        auto range = ranges.find(attributes);
        if (range == ranges.end()) {
            const std::size_t first = streams.positions.size();
            const std::size_t count = AppendVertices(model, attributes, where, streams);
            range = ranges.emplace(attributes, VertexRange{first, count}).first;
        }
        subMeshes.push_back(
            ReadTriangles(model, primitive, range->second.first, range->second.count, where));
    }

    auto mesh = std::make_shared<Mesh>(source.name);
    mesh->SetVertices(std::move(streams.positions));
    mesh->SetNormals(std::move(streams.normals));
    mesh->SetColors(std::move(streams.colors));
    mesh->SetUVs(std::move(streams.uv));
    // The sub-meshes must exist before the loop fills them by index.
    mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (std::size_t s = 0; s < subMeshes.size(); ++s)
        mesh->SetTriangles(std::move(subMeshes[s]), static_cast<int>(s));
    // Validation waits until streams and triangles are all set, since it judges the finished mesh,
    // and the bounds are computed only for one that passed.
    if (const std::string problem = mesh->Validate(); !problem.empty())
        Fail("{} is invalid: {}", label, problem);
    mesh->RecalculateBounds();
    return mesh;
}

std::vector<std::shared_ptr<Mesh>> ReadMeshes(const tinygltf::Model& model) {
    // Because of this check a successful load has at least one mesh, and LoadMesh can take an
    // empty list to mean failure.
    if (model.meshes.empty()) Fail("contains no meshes");
    std::vector<std::shared_ptr<Mesh>> meshes;
    meshes.reserve(model.meshes.size());
    for (std::size_t m = 0; m < model.meshes.size(); ++m)
        meshes.push_back(ReadMesh(model, m));
    return meshes;
}

// ---- 3. writing ----------------------------------------------------------------------------

bool IsFinite(const Vector2& v) {
    // One overload per element type lets CheckFinite serve all the vertex streams.
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

template <class T>
void CheckFinite(const std::vector<T>& values, const std::string& label, const char* noun) {
    // An empty stream passes, so optional attributes need no special case.
    if (!std::all_of(values.begin(), values.end(), [](const T& v) { return IsFinite(v); }))
        Fail("{} has a non-finite value among its {}", label, noun);
}

// glTF has no way to say "no triangles" or "no vertices" (accessors hold at least one
// element, meshes at least one primitive), so such meshes are refused rather than dropped.
void CheckSavable(const Mesh& mesh, const std::string& label) {
    if (const std::string problem = mesh.Validate(); !problem.empty())
        Fail("{} is invalid: {}", label, problem);
    if (mesh.vertexCount() == 0) Fail("{} has no vertices", label);
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        if (mesh.GetTriangles(s).empty()) Fail("{} sub-mesh {} has no triangles", label, s);
    // ReadFloatStream refuses non-finite values, so a file written with them could not be loaded
    // again. Stopping here names the mesh while the old file is still in place.
    CheckFinite(mesh.vertices(), label, POSITION_RULE.noun);
    CheckFinite(mesh.normals(), label, NORMAL_RULE.noun);
    CheckFinite(mesh.colors(), label, COLOR_RULE.noun);
    CheckFinite(mesh.uv(), label, UV_RULE.noun);
}

// N is given by the caller and decides how many floats each value yields: two vectors with N = 3
// become x0 y0 z0 x1 y1 z1.
template <int N, class T, class Convert>
std::vector<float> Flatten(const std::vector<T>& values, Convert convert) {
    std::vector<float> flat;
    flat.reserve(values.size() * N);
    for (const T& value : values) {
        const glm::vec<N, float> v = convert(value);
        for (int c = 0; c < N; ++c)
            flat.push_back(v[c]);
    }
    return flat;
}

// Builds the tinygltf model of a set of meshes: one buffer, one tightly packed view per stream.
class GlbBuilder {
public:
    // The buffer and the scene created here both have index 0, which the other methods use without
    // checking.
    GlbBuilder() {
        model_.asset.version = "2.0";
        model_.asset.generator = GENERATOR;
        model_.buffers.emplace_back();
        model_.scenes.emplace_back();
        model_.defaultScene = 0;
    }

    // Writes the vertex streams once and lets every sub-mesh refer to them, so only the indices
    // are stored per sub-mesh.
    void AddMesh(const Mesh& mesh, const std::string& label) {
        CheckSavable(mesh, label);
        std::map<std::string, int> attributes;
        // Only positions ask for bounds, because glTF requires minimum and maximum on the POSITION
        // accessor. They are taken after the mirroring and so match the numbers in the file.
        attributes[POSITION_RULE.name] =
            AddFloats(Flatten<3>(mesh.vertices(), MirrorX), TINYGLTF_TYPE_VEC3, true);
        if (!mesh.normals().empty())
            attributes[NORMAL_RULE.name] =
                AddFloats(Flatten<3>(mesh.normals(), MirrorX), TINYGLTF_TYPE_VEC3);
        if (!mesh.colors().empty()) {
            auto rgba = [](const Color& c) { return Vector4(c.r, c.g, c.b, c.a); };
            attributes[COLOR_RULE.name] =
                AddFloats(Flatten<4>(mesh.colors(), rgba), TINYGLTF_TYPE_VEC4);
        }
        if (!mesh.uv().empty())
            attributes[UV_RULE.name] = AddFloats(Flatten<2>(mesh.uv(), FlipV), TINYGLTF_TYPE_VEC2);

        tinygltf::Mesh out;
        out.name = mesh.name;
        // Decided once for the whole mesh by its vertex count. With 65535 vertices the highest
        // index is 65534 and short indices do; one more vertex switches all sub-meshes to 32 bits.
        const bool wideIndices = mesh.vertexCount() > MAX_SHORT_INDEXED_VERTICES;
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            tinygltf::Primitive primitive;
            primitive.attributes = attributes;
            primitive.indices = AddIndices(mesh.GetTriangles(s), wideIndices);
            primitive.mode = TINYGLTF_MODE_TRIANGLES;
            out.primitives.push_back(std::move(primitive));
        }
        model_.meshes.push_back(std::move(out));

        // The node places the mesh in the scene, which other glTF programs go by. ReadMeshes goes
        // through the mesh list directly, so node transforms have no effect when a file is loaded
        // here.
        tinygltf::Node node;
        node.name = mesh.name;
        node.mesh = static_cast<int>(model_.meshes.size() - 1);
        model_.nodes.push_back(std::move(node));
        model_.scenes[0].nodes.push_back(static_cast<int>(model_.nodes.size() - 1));
    }

    std::string Finish() {
        // The container's lengths are 32-bit; leave room for the header and the JSON chunk.
        if (model_.buffers[0].data.size() > std::numeric_limits<std::uint32_t>::max() / 2)
            Fail("the meshes are too large for a glTF binary");
        tinygltf::TinyGLTF writer;
        std::ostringstream out;
        // The two flags turn pretty-printing off and the binary container on. The stream is tested
        // as well, since a failed write may show only there.
        if (!writer.WriteGltfSceneToStream(&model_, out, false, true) || !out)
            Fail("cannot encode the glTF data");
        // Calling str on the moved stream hands its buffer over instead of copying the whole file
        // image.
        return std::move(out).str();
    }

private:
    int AddView(const void* data, std::size_t size, int target) {
        std::vector<unsigned char>& bin = model_.buffers[0].data;
        tinygltf::BufferView view;
        view.buffer = 0;
        // Taken before the bytes are appended, so it is the place where they will start.
        view.byteOffset = bin.size();
        // The length leaves out the padding added below. Three short indices give a length of 6,
        // while the buffer grows by 8, since (6 + 3) / 4 * 4 = 8.
        view.byteLength = size;
        view.target = target;
        const auto* bytes = static_cast<const unsigned char*>(data);
        bin.insert(bin.end(), bytes, bytes + size);
        bin.resize((bin.size() + 3) / 4 * 4, 0); // every view starts 4-byte aligned
        model_.bufferViews.push_back(std::move(view));
        return static_cast<int>(model_.bufferViews.size() - 1);
    }

    int AddAccessor(int view, int componentType, int type, std::size_t count) {
        tinygltf::Accessor accessor;
        // The accessor's own offset stays at 0 because each stream has a view to itself.
        accessor.bufferView = view;
        accessor.componentType = componentType;
        accessor.type = type;
        accessor.count = count;
        model_.accessors.push_back(std::move(accessor));
        return static_cast<int>(model_.accessors.size() - 1);
    }

    // `type` is VEC2..VEC4, whose tinygltf values are their component counts.
    int AddFloats(const std::vector<float>& values, int type, bool withBounds = false) {
        const std::size_t components = static_cast<std::size_t>(type);
        const int view =
            AddView(values.data(), values.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
        const int index =
            AddAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, type, values.size() / components);
        if (withBounds) {
            // The accessor just added is the last one in the list. The reference is used only
            // inside this block, where nothing is added that could move it.
            tinygltf::Accessor& accessor = model_.accessors.back();
            // The first element seeds both bounds, so there must be at least one; CheckSavable has
            // refused meshes without vertices.
            accessor.minValues.assign(values.begin(),
                                      values.begin() + static_cast<std::ptrdiff_t>(components));
            accessor.maxValues = accessor.minValues;
            for (std::size_t i = 0; i < values.size(); ++i) {
                // The remainder picks the axis: with three components, value 4 is the y of the
                // second vertex and updates bound 1.
                double& lo = accessor.minValues[i % components];
                double& hi = accessor.maxValues[i % components];
                lo = std::min(lo, static_cast<double>(values[i]));
                hi = std::max(hi, static_cast<double>(values[i]));
            }
        }
        return index;
    }

    int AddIndices(std::vector<std::uint32_t> indices, bool wide) {
        // The list was passed by value, so the swap changes a copy and the mesh being saved keeps
        // its own winding.
        SwapWinding(indices);
        if (wide) {
            const int view = AddView(indices.data(), indices.size() * sizeof(std::uint32_t),
                                     TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            return AddAccessor(view, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                               indices.size());
        }
        // The caller asks for narrow indices only up to 65535 vertices, so an index that names a
        // vertex survives the cast unchanged.
        std::vector<std::uint16_t> narrow(indices.size());
        std::transform(indices.begin(), indices.end(), narrow.begin(),
                       [](std::uint32_t i) { return static_cast<std::uint16_t>(i); });
        const int view = AddView(narrow.data(), narrow.size() * sizeof(std::uint16_t),
                                 TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        return AddAccessor(view, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                           indices.size());
    }

    tinygltf::Model model_;
};

// Writes a temporary next to the file and renames it over the file, so that a failure at any
// point leaves the old file whole.
void WriteFileReplacing(const std::filesystem::path& file, const std::string& bytes) {
    // "fruit.glb" is written as "fruit.glb.tmp" in the same folder, which keeps the rename within
    // one file system. A temporary left over from an earlier run is overwritten.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) Fail("cannot open {} for writing", temporary.string());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing by hand flushes the last bytes while the result can still be tested; the
        // destructor would swallow an error such as a full disk. The file is also closed before it
        // is renamed.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            Fail("cannot write {}", temporary.string());
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // The text is saved first because the remove below reuses ec and would overwrite the
        // reason.
        const std::string reason = ec.message();
        std::filesystem::remove(temporary, ec);
        Fail("cannot replace the file: {}", reason);
    }
}

std::string FileError(const std::filesystem::path& file, std::string_view message) {
    return fmt::format("{}: {}", file.string(), message);
}

} // namespace

// ---- 4. the public functions ---------------------------------------------------------------

std::vector<std::shared_ptr<Mesh>> LoadMeshes(const std::filesystem::path& file,
                                              std::string& error, std::string* warnings) {
    error.clear();
    try {
        // The raw bytes and the parsed model live only for this statement, while the meshes hold
        // converted copies of their own.
        return ReadMeshes(ParseGlb(ReadBytes(file), file, warnings));
    } catch (const std::exception& e) {
        // Our own checks and also the library's (bad_alloc on absurd counts): never a crash.
        error = FileError(file, e.what());
        return {};
    }
}

std::shared_ptr<Mesh> LoadMesh(const std::filesystem::path& file, std::string& error,
                               std::string_view name) {
    // Reads and checks the whole file even if one mesh is wanted, so a fault in any other mesh
    // makes this fail too.
    const std::vector<std::shared_ptr<Mesh>> meshes = LoadMeshes(file, error);
    if (meshes.empty()) return nullptr;
    if (name.empty()) return meshes.front();
    // If several meshes have the same name, the first in file order is returned.
    const auto found = std::find_if(meshes.begin(), meshes.end(),
                                    [name](const auto& m) { return m->name == name; });
    if (found != meshes.end()) return *found;
    error = FileError(file, fmt::format("has no mesh named '{}'", name));
    return nullptr;
}

bool SaveMeshes(const std::vector<const Mesh*>& meshes, const std::filesystem::path& file,
                std::string& error) {
    error.clear();
    try {
        // LoadMeshes refuses a file without meshes, so one is not written either.
        if (meshes.empty()) Fail("no meshes to save");
        GlbBuilder builder;
        for (std::size_t m = 0; m < meshes.size(); ++m) {
            if (meshes[m] == nullptr) Fail("mesh {} is null", m);
            builder.AddMesh(*meshes[m], MeshLabel(meshes[m]->name, m));
        }
        // The complete file image is built in memory first. A mesh that fails its checks therefore
        // leaves the disk untouched, without even a temporary file.
        WriteFileReplacing(file, builder.Finish());
        return true;
    } catch (const std::exception& e) {
        error = FileError(file, e.what());
        return false;
    }
}

bool SaveMesh(const Mesh& mesh, const std::filesystem::path& file, std::string& error) {
    return SaveMeshes({&mesh}, file, error);
}

} // namespace engine

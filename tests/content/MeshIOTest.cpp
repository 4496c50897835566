// Tests of glTF binary mesh load and save: round trips, the coordinate rules at the file
// boundary (checked against the raw file read with tinygltf), byte-identical output, the
// encodings other writers use, and refusal of bad files and unsavable meshes.
#include "engine/content/MeshIO.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <sstream>
#include <tiny_gltf.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// ---- files and raw glTF ---------------------------------------------------------------------

std::vector<unsigned char> ReadBytes(const fs::path& file) {
    // A file that cannot be opened gives an empty vector rather than an error, so a comparison
    // with expected bytes fails on the size.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating first means that a shorter edited array leaves no tail of the old file behind. The
// stream closes on return, so the caller can read the file back at once.
void WriteBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Reads with tinygltf instead of LoadMesh, so that what the saver wrote can be judged without the
// engine's own conversions undoing it. The check is EXPECT because ASSERT cannot be used in a
// function that returns a value; after a failed parse the caller gets whatever the model holds by
// then.
tinygltf::Model ReadRaw(const fs::path& file) {
    tinygltf::TinyGLTF parser;
    tinygltf::Model model;
    std::string err, warn;
    EXPECT_TRUE(parser.LoadBinaryFromFile(&model, &err, &warn, file.string())) << err;
    return model;
}

// The two flags turn pretty printing off and binary output on. A failed ASSERT here leaves only
// this helper, so the calling test goes on and meets the bad file in its next step.
void WriteRaw(const tinygltf::Model& model, const fs::path& file) {
    tinygltf::TinyGLTF writer;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(writer.WriteGltfSceneToStream(&model, out, false, true));
}

// The values of a tightly packed accessor, as stored in the file.
template <class T> std::vector<T> RawValues(const tinygltf::Model& model, int accessorIndex) {
    // T has to match the accessor's component type, which is not checked here. The view's stride
    // is not looked at either, hence the need for tight packing.
    const tinygltf::Accessor& accessor =
        model.accessors.at(static_cast<std::size_t>(accessorIndex));
    const tinygltf::BufferView& view =
        model.bufferViews.at(static_cast<std::size_t>(accessor.bufferView));
    const tinygltf::Buffer& buffer = model.buffers.at(static_cast<std::size_t>(view.buffer));
    const std::size_t components = static_cast<std::size_t>(
        tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type)));
    // One entry per component, not per element: three VEC3 positions give nine floats, which the
    // tests compare as a flat list.
    std::vector<T> values(accessor.count * components);
    // The accessor's offset counts from the start of its view and the view's from the start of the
    // buffer, so both are added. Copying also avoids reading a T through a pointer that may not be
    // aligned for it.
    std::memcpy(values.data(), buffer.data.data() + view.byteOffset + accessor.byteOffset,
                values.size() * sizeof(T));
    return values;
}

// Copies the values in the machine's own byte order, which matches glTF's little-endian data only
// on a little-endian host. T must be trivially copyable.
template <class T> std::vector<unsigned char> AsBytes(const std::vector<T>& values) {
    std::vector<unsigned char> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Appends the values as a new buffer view with one accessor over it; returns the accessor.
template <class T>
int AddRawAccessor(tinygltf::Model& model, const std::vector<T>& values, int componentType,
                   int type, bool normalized = false) {
    std::vector<unsigned char>& bin = model.buffers.at(0).data;
    // Rounds the start up to a multiple of four, as glTF wants an accessor aligned to its
    // component size and four covers floats and 32-bit indices. With 13 bytes present, (13 + 3) /
    // 4 * 4 gives 16. Data is only ever appended, so the offsets of older views stay right.
    bin.resize((bin.size() + 3) / 4 * 4, 0);
    tinygltf::BufferView view;
    view.buffer = 0;
    // Taken after the padding and before the insert, so it is exactly where the new values will
    // start.
    view.byteOffset = bin.size();
    view.byteLength = values.size() * sizeof(T);
    const std::vector<unsigned char> bytes = AsBytes(values);
    bin.insert(bin.end(), bytes.begin(), bytes.end());
    // Pads the end too, but byteLength above still counts only the real data: three byte indices
    // make a view of 3 bytes in a buffer that grows by 4.
    bin.resize((bin.size() + 3) / 4 * 4, 0);
    model.bufferViews.push_back(view);

    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(model.bufferViews.size() - 1);
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.normalized = normalized;
    // The element count follows from the type: nine floats as VEC3 make 3 elements, twelve bytes
    // as VEC4 also make 3. A length that does not divide evenly is rounded down, so the caller
    // must pass whole elements.
    accessor.count = values.size() / static_cast<std::size_t>(tinygltf::GetNumComponentsInType(
                                         static_cast<std::uint32_t>(type)));
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size() - 1);
}

// Returns a reference to the accessor number, so a test can point the attribute at another
// accessor by assigning to it. The lookup throws if the attribute is absent, so it cannot add one.
// Adding accessors does not disturb the reference, because the number lives in the primitive's
// map.
int& Attribute(tinygltf::Model& model, const char* name, std::size_t primitive = 0) {
    return model.meshes.at(0).primitives.at(primitive).attributes.at(name);
}

// Looks at primitive 0 only. The reference points into the accessor vector, so it must not be kept
// across a call to AddRawAccessor, which may reallocate that vector.
tinygltf::Accessor& AccessorOf(tinygltf::Model& model, const char* attribute) {
    return model.accessors.at(static_cast<std::size_t>(Attribute(model, attribute)));
}

// A primitive without indices stores -1, which becomes a huge number in the cast and makes the
// lookup throw, so this is only for indexed primitives.
tinygltf::Accessor& IndexAccessor(tinygltf::Model& model, std::size_t primitive = 0) {
    return model.accessors.at(
        static_cast<std::size_t>(model.meshes.at(0).primitives.at(primitive).indices));
}

// Gives a writable pointer into buffer 0, for changing single values in place before the model is
// written back. It goes stale as soon as the buffer grows. The view is assumed to lie in buffer 0.
unsigned char* AccessorBytes(tinygltf::Model& model, const tinygltf::Accessor& accessor) {
    const tinygltf::BufferView& view =
        model.bufferViews.at(static_cast<std::size_t>(accessor.bufferView));
    return model.buffers.at(0).data.data() + view.byteOffset + accessor.byteOffset;
}

// ---- meshes ---------------------------------------------------------------------------------

// Every stream and two sub-meshes sharing vertices. Values are exact in float, so everything
// but v (whose flip rounds below 0.5) must come back exactly.
Mesh FullMesh(std::string name = "board") {
    Mesh mesh(std::move(name));
    // The last vertex has three different non-zero coordinates, so a swapped axis or a lost sign
    // cannot go unnoticed as it could among the unit vectors.
    mesh.SetVertices({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2.5f, 3, 0.25f}});
    mesh.SetNormals({{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0.6f, 0.8f, 0}});
    mesh.SetColors({{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 0}, {0.25f, 0.5f, 0.75f, 1}});
    mesh.SetUVs({{0, 0}, {1, 0}, {0, 1}, {0.3f, 0.1f}});
    mesh.SetSubMeshCount(2);
    mesh.SetTriangles({0, 1, 2}, 0);
    // Uses vertices 0 to 3, of which the first sub-mesh already uses 0 to 2. The file can
    // therefore hold one set of four vertices for two primitives, and the bad-file cases count on
    // that.
    mesh.SetTriangles({0, 2, 3, 1, 3, 2}, 1);
    return mesh;
}

// The smallest mesh that can be saved: no normals, colours or texture coordinates. It serves both
// to show that absent streams stay absent and as a base to which a test adds one stream.
Mesh PositionsOnlyMesh(std::string name = "tri") {
    Mesh mesh(std::move(name));
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh.SetTriangles({0, 1, 2});
    return mesh;
}

void ExpectSameMesh(const Mesh& expected, const Mesh& actual) {
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.vertices(), expected.vertices());
    EXPECT_EQ(actual.normals(), expected.normals());
    EXPECT_EQ(actual.colors(), expected.colors());
    // A fatal check, because the loop below indexes both arrays by the expected size.
    ASSERT_EQ(actual.uv().size(), expected.uv().size());
    for (std::size_t i = 0; i < expected.uv().size(); ++i) {
        EXPECT_EQ(actual.uv()[i].x, expected.uv()[i].x) << "uv " << i;
        // Saving stores 1 - v and loading takes 1 - v again. For v = 0.1f the stored value is near
        // 0.9, where floats are about 6e-8 apart, so the low bits of 0.1f are lost and the result
        // may be off by up to half that step. The tolerance of 1e-7 covers it.
        EXPECT_NEAR(actual.uv()[i].y, expected.uv()[i].y, 1e-7) << "uv " << i;
    }
    ASSERT_EQ(actual.subMeshCount(), expected.subMeshCount());
    for (int s = 0; s < expected.subMeshCount(); ++s)
        EXPECT_EQ(actual.GetTriangles(s), expected.GetTriangles(s)) << "sub-mesh " << s;
}

// A scratch folder per test, so that parallel test processes never share files.
class MeshIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            fmt::format("pp-meshio-{}-{}-{}", ::getpid(), info->test_suite_name(), info->name());
        // Parameterised tests have slashes in their suite and test names, which would otherwise
        // turn the one folder name into nested folders.
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() / name;
        // Process ids are reused, so a crashed earlier run may have left a folder of this name.
        // Starting empty matters to the test that counts the files in it.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed clean-up does not fail a
        // test that has passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path Path(const std::string& file) const { return dir_ / file; }

    fs::path Save(const Mesh& mesh, const std::string& file) {
        std::string error;
        EXPECT_TRUE(SaveMesh(mesh, Path(file), error)) << error;
        return Path(file);
    }

    // Saves `mesh`, edits the file's model with tinygltf and writes it back.
    fs::path SaveEdited(const Mesh& mesh, const std::function<void(tinygltf::Model&)>& edit) {
        // Starting from a file the saver made keeps everything valid except what the edit changes,
        // so a refusal or a changed value can be traced to that edit.
        const fs::path file = Save(mesh, "edited.glb");
        tinygltf::Model model = ReadRaw(file);
        edit(model);
        WriteRaw(model, file);
        return file;
    }

    fs::path dir_;
};

// ---- round trips ----------------------------------------------------------------------------

TEST_F(MeshIOTest, RoundTripKeepsEveryStreamAndSubMesh) {
    const Mesh original = FullMesh();
    const fs::path file = Save(original, "board.glb");

    // Filled beforehand to show that a successful load clears the message instead of leaving an
    // old one in place.
    std::string error = "stale";
    const std::shared_ptr<Mesh> loaded = LoadMesh(file, error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(error, "");
    ExpectSameMesh(original, *loaded);

    // The expected bounds are computed on a copy, while the loaded mesh is asked for its bounds
    // directly: the loader has to deliver them up to date without a call from the user.
    Mesh withBounds = original;
    withBounds.RecalculateBounds();
    EXPECT_EQ(loaded->bounds().center, withBounds.bounds().center);
    EXPECT_EQ(loaded->bounds().extents, withBounds.bounds().extents);
}

TEST_F(MeshIOTest, WritesOnlyTheStreamsTheMeshHas) {
    const Mesh original = PositionsOnlyMesh();
    const fs::path file = Save(original, "tri.glb");

    const tinygltf::Model raw = ReadRaw(file);
    ASSERT_EQ(raw.meshes.size(), 1u);
    const auto& attributes = raw.meshes[0].primitives.at(0).attributes;
    // The count and the name together show that POSITION is the sole attribute, so no stream is
    // filled in with default values.
    EXPECT_EQ(attributes.size(), 1u);
    EXPECT_TRUE(attributes.contains("POSITION"));

    std::string error;
    const std::shared_ptr<Mesh> loaded = LoadMesh(file, error);
    ASSERT_NE(loaded, nullptr) << error;
    ExpectSameMesh(original, *loaded);
}

TEST_F(MeshIOTest, EqualMeshesGiveByteIdenticalFiles) {
    // Built separately, so that nothing but the values can make the files agree.
    const Mesh first = FullMesh(), second = FullMesh();
    const Mesh tri1 = PositionsOnlyMesh(), tri2 = PositionsOnlyMesh();
    std::string error;
    ASSERT_TRUE(SaveMeshes({&first, &tri1}, Path("a.glb"), error)) << error;
    ASSERT_TRUE(SaveMeshes({&second, &tri2}, Path("b.glb"), error)) << error;
    const std::vector<unsigned char> a = ReadBytes(Path("a.glb"));
    EXPECT_EQ(a, ReadBytes(Path("b.glb")));

    // Saving over an existing file gives the same bytes and leaves no temporary behind.
    ASSERT_TRUE(SaveMeshes({&second, &tri2}, Path("a.glb"), error)) << error;
    EXPECT_EQ(ReadBytes(Path("a.glb")), a);
    // The two entries are a.glb and b.glb; a temporary left by any of the three saves would make
    // it more.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

    EXPECT_EQ(ReadRaw(Path("a.glb")).asset.generator, "peelplate baker");
}

TEST_F(MeshIOTest, LoadsMeshesInFileOrderAndByName) {
    const Mesh apple = PositionsOnlyMesh("apple"), skin = FullMesh("skin");
    const fs::path file = Path("fruit.glb");
    std::string error;
    ASSERT_TRUE(SaveMeshes({&apple, &skin}, file, error)) << error;

    const auto all = LoadMeshes(file, error);
    ASSERT_EQ(all.size(), 2u) << error;
    EXPECT_EQ(all[0]->name, "apple");
    EXPECT_EQ(all[1]->name, "skin");

    // The wanted mesh is second in the file, so a loader that ignored the name would return
    // 'apple' and fail the comparison.
    const auto named = LoadMesh(file, error, "skin");
    ASSERT_NE(named, nullptr) << error;
    ExpectSameMesh(skin, *named);

    // Without a name the first mesh in the file is returned.
    const auto first = LoadMesh(file, error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(first->name, "apple");

    EXPECT_EQ(LoadMesh(file, error, "pear"), nullptr);
    EXPECT_EQ(error, file.string() + ": has no mesh named 'pear'");
}

TEST_F(MeshIOTest, IndexWidthFollowsVertexCount) {
    // 65535 is the largest vertex count whose indices stay below the reserved 0xFFFF.
    struct Case {
        int vertexCount;
        int componentType;
    };
    // With 65535 vertices the highest index is 65534, which fits 16 bits below the reserved value.
    // One more vertex makes the highest index 65535, which is 0xFFFF itself, so the whole index
    // buffer has to become 32 bits wide.
    for (const Case& c : {Case{65535, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                          Case{65536, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT}}) {
        SCOPED_TRACE(c.vertexCount);
        Mesh mesh("strip");
        std::vector<Vector3> vertices(static_cast<std::size_t>(c.vertexCount));
        for (std::size_t i = 0; i < vertices.size(); ++i)
            vertices[i] = {static_cast<float>(i), static_cast<float>(i % 2), 0};
        mesh.SetVertices(std::move(vertices));
        const std::uint32_t last = static_cast<std::uint32_t>(c.vertexCount - 1);
        // Uses the last vertex, so the highest index really passes through the file: one cut to
        // too few bits would come back as a different number.
        mesh.SetTriangles({0, last, last - 1, last - 2, 1, last});
        const fs::path file = Save(mesh, "strip.glb");

        tinygltf::Model raw = ReadRaw(file);
        EXPECT_EQ(IndexAccessor(raw).componentType, c.componentType);
        std::string error;
        const auto loaded = LoadMesh(file, error);
        ASSERT_NE(loaded, nullptr) << error;
        EXPECT_EQ(loaded->GetTriangles(0), mesh.GetTriangles(0));
    }
}

// ---- coordinate rules -----------------------------------------------------------------------

TEST_F(MeshIOTest, FileHoldsMirroredXFlippedVAndSwappedWinding) {
    // No coordinate repeats in size and the x values have mixed signs, so each rule shows up
    // separately in the numbers below.
    Mesh mesh("tri");
    mesh.SetVertices({{1, 2, 3}, {4, 5, 6}, {-7, 8, 9}});
    mesh.SetNormals({{0.6f, 0, 0.8f}, {0, 1, 0}, {-1, 0, 0}});
    mesh.SetUVs({{0.25f, 0.125f}, {0.5f, 1}, {1, 0}});
    mesh.SetTriangles({0, 1, 2});
    tinygltf::Model raw = ReadRaw(Save(mesh, "tri.glb"));

    // Only x changes sign. The third vertex goes from -7 to 7, which tells mirroring apart from
    // simply making x negative.
    EXPECT_EQ(RawValues<float>(raw, Attribute(raw, "POSITION")),
              (std::vector<float>{-1, 2, 3, -4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(RawValues<float>(raw, Attribute(raw, "NORMAL")),
              (std::vector<float>{-0.6f, 0, 0.8f, 0, 1, 0, 1, 0, 0}));
    // v becomes 1 - v: 0.125 to 0.875, 1 to 0 and 0 to 1. These values are exact in binary, so the
    // comparison can be exact too.
    EXPECT_EQ(RawValues<float>(raw, Attribute(raw, "TEXCOORD_0")),
              (std::vector<float>{0.25f, 0.875f, 0.5f, 0, 1, 1}));
    // Mirroring one axis turns a triangle's winding round, so two of its corners are exchanged to
    // keep the same side in front.
    EXPECT_EQ(RawValues<std::uint16_t>(raw, raw.meshes[0].primitives[0].indices),
              (std::vector<std::uint16_t>{0, 2, 1}));
    // The limits must describe the stored values, not the engine's. Stored x is -1, -4 and 7,
    // giving -4 to 7; limits taken before mirroring would run from -7 to 4.
    EXPECT_EQ(AccessorOf(raw, "POSITION").minValues, (std::vector<double>{-4, 2, 3}));
    EXPECT_EQ(AccessorOf(raw, "POSITION").maxValues, (std::vector<double>{7, 8, 9}));
}

// The face a viewer sees must stay the face the normals point out of, in both directions.
TEST_F(MeshIOTest, TrianglesKeepTheirFrontSideAcrossTheFile) {
    // Engine to file: an engine triangle with the engine's own normals.
    Mesh engineTri = PositionsOnlyMesh();
    // Lets the engine derive the normals from its own winding, so the test depends on the engine's
    // idea of the front and not on one written down here.
    engineTri.RecalculateNormals();
    tinygltf::Model raw = ReadRaw(Save(engineTri, "out.glb"));
    const std::vector<float> p = RawValues<float>(raw, Attribute(raw, "POSITION"));
    const std::vector<float> n = RawValues<float>(raw, Attribute(raw, "NORMAL"));
    const std::vector<std::uint16_t> i =
        RawValues<std::uint16_t>(raw, raw.meshes[0].primitives[0].indices);
    // Fetches corners through the index buffer, so the stored winding and the stored positions are
    // tested together. Here the corners are (0, 0, 0), (-1, 0, 0) and (0, 1, 0), whose cross
    // product is (0, 0, -1).
    auto corner = [&](std::size_t k) {
        return Vector3(p[3 * i[k]], p[3 * i[k] + 1], p[3 * i[k] + 2]);
    };
    // glTF's front is counter-clockwise: the right-handed cross product points out of it.
    const Vector3 gltfFront = glm::cross(corner(1) - corner(0), corner(2) - corner(0));
    // The normal of vertex 0 is enough, since the triangle is flat. Only the sign matters: a
    // positive dot product means that front and normal agree.
    EXPECT_GT(glm::dot(gltfFront, Vector3(n[0], n[1], n[2])), 0.0f);

    // File to engine: a counter-clockwise glTF triangle facing +Z, normals +Z.
    raw.accessors.clear();
    // Views and bytes go together with the accessors, so that the new ones start from zero and
    // nothing refers to removed data. The buffer itself stays, because AddRawAccessor appends to
    // buffer 0, and the mesh stays so that the scene still has something to refer to.
    raw.bufferViews.clear();
    raw.buffers.at(0).data.clear();
    // Stays valid during the calls below, as AddRawAccessor changes buffers, views and accessors
    // but not meshes.
    auto& primitive = raw.meshes.at(0).primitives.at(0);
    primitive.attributes["POSITION"] =
        AddRawAccessor(raw, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0},
                       TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    primitive.attributes["NORMAL"] =
        AddRawAccessor(raw, std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1},
                       TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    primitive.indices =
        AddRawAccessor(raw, std::vector<std::uint16_t>{0, 1, 2},
                       TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR);
    WriteRaw(raw, Path("in.glb"));
    std::string error;
    const auto loaded = LoadMesh(Path("in.glb"), error);
    ASSERT_NE(loaded, nullptr) << error;
    // The copy gets normals from the loaded winding, while the loaded mesh keeps those read from
    // the file. If loading mirrored x without swapping the winding, the two would point opposite
    // ways and the dot product would be near -1.
    Mesh recalculated = *loaded;
    recalculated.RecalculateNormals();
    for (int v = 0; v < 3; ++v)
        EXPECT_GT(glm::dot(recalculated.normals()[v], loaded->normals()[v]), 0.99f) << v;
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique within a suite. It works for any case type with a `name` member.
template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// ---- encodings other writers use ------------------------------------------------------------

struct EncodingCase {
    // One way of storing a mesh that the saver itself need not use: `edit` changes the saved file
    // to that form, and `check` looks at the mesh loaded from it.
    const char* name;
    std::function<void(tinygltf::Model&)> edit;
    std::function<void(const Mesh&)> check;
};

// GoogleTest finds this by argument lookup and uses it in its messages; without it a case would be
// printed as raw bytes.
void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshEncodingTest : public MeshIOTest, public ::testing::WithParamInterface<EncodingCase> {};

// Holds colour and texture streams so that Attribute finds them to replace. All colours are white
// and all coordinates zero, unlike what the cases expect, so a loader that read the old data would
// fail.
Mesh ColouredTriangle() {
    Mesh mesh = PositionsOnlyMesh();
    mesh.SetColors({Color::White(), Color::White(), Color::White()});
    mesh.SetUVs({{0, 0}, {0, 0}, {0, 0}});
    return mesh;
}

TEST_P(MeshEncodingTest, Reads) {
    const fs::path file = SaveEdited(ColouredTriangle(), GetParam().edit);
    std::string error;
    const auto loaded = LoadMesh(file, error);
    ASSERT_NE(loaded, nullptr) << error;
    GetParam().check(*loaded);
}

// Compares with a tolerance because integer colours are divided on loading, and a quotient such as
// 51 / 255 is not exactly 0.2 in float.
void ExpectColors(const Mesh& mesh, const std::vector<Color>& expected) {
    ASSERT_EQ(mesh.colors().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(mesh.colors()[i].r, expected[i].r, 1e-6) << i;
        EXPECT_NEAR(mesh.colors()[i].g, expected[i].g, 1e-6) << i;
        EXPECT_NEAR(mesh.colors()[i].b, expected[i].b, 1e-6) << i;
        EXPECT_NEAR(mesh.colors()[i].a, expected[i].a, 1e-6) << i;
    }
}

// An accessor of -1 removes the indices; the vertices are then used in the order they are stored.
void SetIndices(tinygltf::Model& model, int accessor) {
    model.meshes[0].primitives[0].indices = accessor;
}

// The unedited file would load as 0, 1, 2, so this order also proves that the replaced indices
// were the ones read.
const std::vector<std::uint32_t> SWAPPED_TRIANGLE{0, 2, 1}; // the file's 0, 1, 2 in engine winding

INSTANTIATE_TEST_SUITE_P(
    MeshIO, MeshEncodingTest,
    ::testing::Values(
        EncodingCase{"ColourVec3Float",
                     [](tinygltf::Model& m) {
                         // Nine floats are three colours without alpha, and the check expects
                         // alpha 1 for each.
                         Attribute(m, "COLOR_0") =
                             AddRawAccessor(m, std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 0.5f},
                                            TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
                     },
                     [](const Mesh& mesh) {
                         ExpectColors(mesh, {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 0.5f, 1}});
                     }},
        EncodingCase{"ColourVec4NormalisedByte",
                     [](tinygltf::Model& m) {
                         // Normalised bytes are divided by 255, so 51 becomes 0.2 and 102 becomes
                         // 0.4. The alphas 255, 0 and 102 show that a stored alpha is read and not
                         // replaced by 1.
                         Attribute(m, "COLOR_0") = AddRawAccessor(
                             m,
                             std::vector<std::uint8_t>{255, 0, 51, 255, 0, 255, 0, 0, 0, 0, 0, 102},
                             TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, true);
                     },
                     [](const Mesh& mesh) {
                         ExpectColors(mesh, {{1, 0, 0.2f, 1}, {0, 1, 0, 0}, {0, 0, 0, 0.4f}});
                     }},
        EncodingCase{"ColourVec3NormalisedShort",
                     [](tinygltf::Model& m) {
                         // Normalised shorts are divided by 65535, so 13107 becomes 0.2. Each
                         // colour takes 6 bytes, which also tests stepping by a size that is not a
                         // multiple of four.
                         Attribute(m, "COLOR_0") = AddRawAccessor(
                             m, std::vector<std::uint16_t>{65535, 0, 0, 0, 65535, 0, 0, 0, 13107},
                             TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC3, true);
                     },
                     [](const Mesh& mesh) {
                         ExpectColors(mesh, {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 0.2f, 1}});
                     }},
        EncodingCase{"TexcoordNormalisedByte",
                     [](tinygltf::Model& m) {
                         // The division by 255 has to come before the flip of v: the stored pair
                         // 0, 255 becomes (0, 1) and then (0, 0) in the engine, and 51, 51 becomes
                         // (0.2, 0.8).
                         Attribute(m, "TEXCOORD_0") = AddRawAccessor(
                             m, std::vector<std::uint8_t>{0, 255, 255, 0, 51, 51},
                             TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC2, true);
                     },
                     [](const Mesh& mesh) {
                         ASSERT_EQ(mesh.uv().size(), 3u);
                         EXPECT_EQ(mesh.uv()[0], Vector2(0, 0));
                         EXPECT_EQ(mesh.uv()[1], Vector2(1, 1));
                         EXPECT_NEAR(mesh.uv()[2].y, 0.8f, 1e-6);
                     }},
        EncodingCase{"IndicesUnsignedByte",
                     [](tinygltf::Model& m) {
                         SetIndices(m, AddRawAccessor(m, std::vector<std::uint8_t>{0, 1, 2},
                                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                                      TINYGLTF_TYPE_SCALAR));
                     },
                     [](const Mesh& mesh) { EXPECT_EQ(mesh.GetTriangles(0), SWAPPED_TRIANGLE); }},
        EncodingCase{"IndicesUnsignedInt",
                     [](tinygltf::Model& m) {
                         SetIndices(m, AddRawAccessor(m, std::vector<std::uint32_t>{0, 1, 2},
                                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                                      TINYGLTF_TYPE_SCALAR));
                     },
                     [](const Mesh& mesh) { EXPECT_EQ(mesh.GetTriangles(0), SWAPPED_TRIANGLE); }},
        EncodingCase{"NoIndices", [](tinygltf::Model& m) { SetIndices(m, -1); },
                     [](const Mesh& mesh) { EXPECT_EQ(mesh.GetTriangles(0), SWAPPED_TRIANGLE); }},
        EncodingCase{
            "PrimitivesWithTheirOwnAccessors",
            [](tinygltf::Model& m) {
                // A second primitive over copies of the accessors: its vertices are
                // appended and its indices offset past the first primitive's.
                tinygltf::Primitive second = m.meshes[0].primitives[0];
                // Each copied accessor covers the same bytes but has a number of its own, which is
                // what sets the second primitive's vertices apart. The index accessor is left
                // shared, so both primitives store the same local indices.
                for (auto& [name, accessor] : second.attributes) {
                    m.accessors.push_back(m.accessors.at(static_cast<std::size_t>(accessor)));
                    accessor = static_cast<int>(m.accessors.size() - 1);
                }
                m.meshes[0].primitives.push_back(second);
            },
            [](const Mesh& mesh) {
                // Three vertices for each primitive, although their values are equal: vertices are
                // shared by accessor number, not by content.
                ASSERT_EQ(mesh.vertexCount(), 6);
                EXPECT_TRUE(std::equal(mesh.vertices().begin(), mesh.vertices().begin() + 3,
                                       mesh.vertices().begin() + 3));
                ASSERT_EQ(mesh.subMeshCount(), 2);
                EXPECT_EQ(mesh.GetTriangles(0), (std::vector<std::uint32_t>{0, 1, 2}));
                // The stored 0, 2, 1 is swapped back to 0, 1, 2 and then moved up by the three
                // vertices of the first primitive.
                EXPECT_EQ(mesh.GetTriangles(1), (std::vector<std::uint32_t>{3, 4, 5}));
            }}),
    CaseName<EncodingCase>);

// ---- bad files ------------------------------------------------------------------------------

struct BadFileCase {
    // Describes one file the loader must refuse, with the part of the message that tells this
    // refusal from the others.
    const char* name;
    // Writes the bad file at the path (or nothing, for a missing file).
    std::function<void(const fs::path&)> make;
    const char* expected; // a fragment of the message after "<file>: "
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class BadMeshFileTest : public MeshIOTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadMeshFileTest, IsRefusedWithAMessageNamingTheFile) {
    const fs::path file = Path("bad.glb");
    GetParam().make(file);
    std::string error;
    EXPECT_TRUE(LoadMeshes(file, error).empty());
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the file's path.
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    // The single-mesh loader must refuse the same file, with a null pointer where the other
    // returns an empty list.
    EXPECT_EQ(LoadMesh(file, error), nullptr);
}

// A good file of FullMesh ("board": two primitives over four vertices), edited in raw bytes.
std::function<void(const fs::path&)>
EditBytes(std::function<void(std::vector<unsigned char>&)> edit) {
    // The edit is captured by copy, because the returned function runs inside a test, long after
    // this call has ended.
    return [edit](const fs::path& file) {
        std::string error;
        ASSERT_TRUE(SaveMesh(FullMesh(), file, error)) << error;
        std::vector<unsigned char> bytes = ReadBytes(file);
        edit(bytes);
        WriteBytes(file, bytes);
    };
}

// The same good file, edited as a glTF model.
std::function<void(const fs::path&)> EditModel(std::function<void(tinygltf::Model&)> edit) {
    // The edited model is written by tinygltf, so the container around it is sound and the loader
    // gets as far as the fault in the model. Faults in the header or in the JSON text itself need
    // EditBytes.
    return [edit](const fs::path& file) {
        std::string error;
        ASSERT_TRUE(SaveMesh(FullMesh(), file, error)) << error;
        tinygltf::Model model = ReadRaw(file);
        edit(model);
        WriteRaw(model, file);
    };
}

void WriteText(const fs::path& file, const std::string& text) {
    WriteBytes(file, std::vector<unsigned char>(text.begin(), text.end()));
}

// The first JSON byte is the opening brace, so overwriting it spoils the text while all lengths
// stay right. Within the header the version starts at byte 4. The byte edits leave the total
// length stored in the header alone, which is why a shortened or extended file no longer agrees
// with it.
constexpr std::size_t JSON_START = 20; // header (12) and the JSON chunk's length and type (8)

INSTANTIATE_TEST_SUITE_P(
    MeshIO, BadMeshFileTest,
    ::testing::Values(
        BadFileCase{"Missing", [](const fs::path&) {}, "no such file"},
        BadFileCase{"Empty", [](const fs::path& f) { WriteText(f, ""); }, "not a glTF binary file"},
        BadFileCase{"JsonGltf",
                    [](const fs::path& f) { WriteText(f, R"({"asset":{"version":"2.0"}})"); },
                    "not a glTF binary file"},
        BadFileCase{"Truncated", EditBytes([](auto& b) { b.resize(b.size() - 10); }), "truncated"},
        BadFileCase{"TrailingBytes", EditBytes([](auto& b) { b.insert(b.end(), 4, 0); }),
                    "4 bytes after the end"},
        BadFileCase{"Version1", EditBytes([](auto& b) { b[4] = 1; }), "version 1 is not supported"},
        BadFileCase{"BrokenJson", EditBytes([](auto& b) { b[JSON_START] = '#'; }), "parse error"},
        BadFileCase{"NoMeshes", EditModel([](tinygltf::Model& m) {
                        // Nodes refer to meshes and scenes to nodes, so they go as well; the
                        // absence of meshes is then the only thing wrong with the file.
                        m.meshes.clear();
                        m.nodes.clear();
                        m.scenes.clear();
                        m.defaultScene = -1;
                    }),
                    "contains no meshes"},
        BadFileCase{"IndexOutOfRange", EditModel([](tinygltf::Model& m) {
                        // FullMesh has four vertices, numbered 0 to 3, so 4 is the smallest index
                        // out of range.
                        const std::uint16_t justPastTheEnd = 4;
                        // An offset of two bytes is the second index, as so small a mesh is saved
                        // with 16-bit indices.
                        std::memcpy(AccessorBytes(m, IndexAccessor(m, 1)) + 2, &justPastTheEnd,
                                    sizeof justPastTheEnd);
                    }),
                    "mesh 'board' primitive 1 has index 4 out of range for 4 vertices"},
        BadFileCase{"NormalCountMismatch",
                    EditModel([](tinygltf::Model& m) { AccessorOf(m, "NORMAL").count = 2; }),
                    "mesh 'board' primitive 0 has 2 normals for 4 vertices"},
        BadFileCase{"IndicesNotWholeTriangles",
                    EditModel([](tinygltf::Model& m) { IndexAccessor(m, 1).count = 4; }),
                    "mesh 'board' primitive 1 has 4 indices, not a multiple of 3"},
        BadFileCase{"NotTriangles",
                    EditModel([](tinygltf::Model& m) { m.meshes[0].primitives[1].mode = 1; }),
                    "mesh 'board' primitive 1 is not a triangle list (mode 1)"},
        BadFileCase{"AccessorPastItsView",
                    EditModel([](tinygltf::Model& m) { AccessorOf(m, "COLOR_0").count = 5; }),
                    "reaches past the end of buffer view"},
        BadFileCase{"ViewPastItsBuffer",
                    EditModel([](tinygltf::Model& m) { m.bufferViews.at(0).byteLength = 1 << 20; }),
                    "buffer view 0 reaches past the end of its buffer"},
        BadFileCase{"MissingAccessor",
                    EditModel([](tinygltf::Model& m) { Attribute(m, "NORMAL") = 99; }),
                    "accessor 99 does not exist"},
        BadFileCase{"PositionNotVec3", EditModel([](tinygltf::Model& m) {
                        AccessorOf(m, "POSITION").type = TINYGLTF_TYPE_VEC2;
                    }),
                    "has POSITION accessor 0 that is not VEC3 of float"},
        BadFileCase{"ColourBytesNotNormalised", EditModel([](tinygltf::Model& m) {
                        // Sixteen bytes make four VEC4 colours, the right number for four
                        // vertices. The normalised flag is left at its default of false, and that
                        // is the only fault.
                        const int bytes = AddRawAccessor(m, std::vector<std::uint8_t>(16, 255),
                                                         TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                                         TINYGLTF_TYPE_VEC4);
                        // Both primitives get the same accessor, so they still agree with each
                        // other on their streams.
                        Attribute(m, "COLOR_0", 0) = bytes;
                        Attribute(m, "COLOR_0", 1) = bytes;
                    }),
                    "COLOR_0 accessor"},
        BadFileCase{"NoPosition", EditModel([](tinygltf::Model& m) {
                        m.meshes[0].primitives[0].attributes.erase("POSITION");
                    }),
                    "mesh 'board' primitive 0 has no POSITION"},
        BadFileCase{"PrimitivesWithOtherStreams", EditModel([](tinygltf::Model& m) {
                        // Removed from one primitive only, so each would be readable alone and the
                        // difference between them is the error.
                        m.meshes[0].primitives[1].attributes.erase("NORMAL");
                    }),
                    "mesh 'board' primitive 1 has other vertex streams than primitive 0"},
        BadFileCase{"NonFinitePosition", EditModel([](tinygltf::Model& m) {
                        const float nan = std::numeric_limits<float>::quiet_NaN();
                        // Overwrites x of the first vertex in the binary data, as JSON has no way
                        // to write NaN.
                        std::memcpy(AccessorBytes(m, AccessorOf(m, "POSITION")), &nan, sizeof nan);
                    }),
                    "non-finite value in POSITION"}),
    CaseName<BadFileCase>);

// ---- meshes that cannot be saved ------------------------------------------------------------

TEST_F(MeshIOTest, RefusesUnsavableMeshesAndKeepsTheOldFile) {
    Mesh empty("empty");
    Mesh emptySubMesh = FullMesh();
    // The third sub-mesh is never given triangles, so the message names sub-mesh 2, counting from
    // 0.
    emptySubMesh.SetSubMeshCount(3);
    Mesh badIndex = PositionsOnlyMesh("bad");
    badIndex.SetTriangles({0, 1, 7});
    Mesh fewNormals = PositionsOnlyMesh("few");
    fewNormals.SetNormals({{0, 0, 1}, {0, 0, 1}});
    Mesh nanUv = FullMesh("nan");
    nanUv.SetUVs({{0, 0}, {0, 0}, {0, std::numeric_limits<float>::infinity()}, {0, 0}});
    const Mesh good = FullMesh();

    struct Case {
        const char* name;
        // The pointers refer to the meshes declared above, which must outlive the list of cases.
        std::vector<const Mesh*> meshes;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"none", {}, "no meshes to save"},
        {"null", {&good, nullptr}, "mesh 1 is null"},
        {"no vertices", {&empty}, "mesh 'empty' has no vertices"},
        {"empty sub-mesh", {&emptySubMesh}, "mesh 'board' sub-mesh 2 has no triangles"},
        {"index out of range", {&badIndex}, "mesh 'bad' is invalid: sub-mesh 0 uses vertex 7 of 3"},
        {"stream length", {&fewNormals}, "mesh 'few' is invalid: 2 normals for 3 vertices"},
        {"non-finite",
         {&good, &nanUv},
         "mesh 'nan' has a non-finite value among its texture coordinates"},
    };
    const fs::path file = Save(PositionsOnlyMesh(), "kept.glb");
    // The bytes of a good file already at the target path, which each refused save below must
    // leave as they are.
    const std::vector<unsigned char> before = ReadBytes(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(SaveMeshes(c.meshes, file, error));
        // Compares the whole message, so both the wording and the numbers in it are fixed by this
        // test. Where a good mesh comes first in a case, one bad mesh later in the list is enough
        // to refuse the whole save.
        EXPECT_EQ(error, file.string() + ": " + c.expected);
        EXPECT_EQ(ReadBytes(file), before);
    }

    std::string error;
    // The folder does not exist, so this fails on opening the output although the mesh itself can
    // be saved.
    const fs::path nowhere = Path("missing-folder/out.glb");
    EXPECT_FALSE(SaveMesh(good, nowhere, error));
    EXPECT_EQ(error.rfind(nowhere.string() + ": cannot open", 0), 0u) << error;
    // A failed save must not create the missing folder on the way.
    EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

} // namespace
} // namespace engine

// XML storage: a record of every field kind round-trips bit for bit, xmllint accepts every file
// written, file names that would leave the storage folder are refused, replacement is atomic,
// and malformed or mistyped XML reads as none with the file and line in the message.
#include "drav/GXMLSerializer.h"

#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/math/Types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

namespace dravtest {

struct Inner {
    std::string label;
    std::vector<float> weights;
    static void Reflect(engine::TypeBuilder<Inner>& t) { t.Field<&Inner::label>("label").Field<&Inner::weights>("weights"); }
};

// The value 7 is neither zero nor the enumerator's position, so a lost value or one stored by
// position would show up.
enum class Mood : std::int32_t { Calm = 0, Busy = 7 };

// Holds one field of each kind to be stored, including a list of records and a single nested
// record. The names given in Reflect become the XML element names, and the tests below spell some
// of them out, such as level and speed, so renaming a field there breaks them.
struct SaveGame {
    std::int32_t level = 0;
    std::int64_t ticks = 0;
    float speed = 0.0f;
    double exact = 0.0;
    bool sound = false;
    std::string title;
    Mood mood = Mood::Calm;
    engine::Vector3 where{0.0f};
    std::vector<std::int32_t> scores;
    std::vector<Inner> pieces;
    Inner favourite;

    static void Reflect(engine::TypeBuilder<SaveGame>& t) {
        t.Field<&SaveGame::level>("level")
            .Field<&SaveGame::ticks>("ticks")
            .Field<&SaveGame::speed>("speed")
            .Field<&SaveGame::exact>("exact")
            .Field<&SaveGame::sound>("sound")
            .Field<&SaveGame::title>("title")
            .Field<&SaveGame::mood>("mood")
            .Field<&SaveGame::where>("where")
            .Field<&SaveGame::scores>("scores")
            .Field<&SaveGame::pieces>("pieces")
            .Field<&SaveGame::favourite>("favourite");
    }
};

// It has no Reflect function. The serializer's templates must still compile for it and refuse it
// at run time.
struct NotReflected {
    int x = 0;
};

namespace {

namespace fs = std::filesystem;
using DRAV::GXMLSerializer;
using engine::LogType;

// Compares the bytes because == treats -0.0f and 0.0f as equal and would hide a lost sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class GXMLSerializerTest : public ::testing::Test {
protected:
    // The folder is emptied first, since an earlier process with the same id may have left files
    // there. The data path is set before the serializer is reset, so the root asked for afterwards
    // lies under this test's folder.
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        data = fs::temp_directory_path() / ("pp_xml_" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        engine::Application::SetPersistentDataPath(data);
        GXMLSerializer::ResetForTests();
    }
    void TearDown() override {
        GXMLSerializer::ResetForTests();
        engine::Application::Reset();
        fs::remove_all(data);
        engine::Log::SetConsoleEnabled(true);
    }

    // Every file under the data folder, relative to it.
    std::vector<std::string> FilesUnderData() const {
        std::vector<std::string> files;
        // Folders are not counted, so an empty SerializedStorage folder still gives an empty list.
        for (const auto& e : fs::recursive_directory_iterator(data))
            if (e.is_regular_file()) files.push_back(fs::relative(e.path(), data).string());
        return files;
    }

    // Needs xmllint on the search path. Its exit status is 0 only for a well-formed file, which
    // gives a judgement independent of the serializer's own reader.
    static void ExpectXmllintAccepts(const fs::path& file) {
        const std::string command = "xmllint --noout '" + file.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << file;
    }

    static SaveGame Sample() {
        SaveGame g;
        // Written as a subtraction because 2147483648 does not fit in a 32-bit int, so the literal
        // with a minus sign in front would have a wider type.
        g.level = -2147483647 - 1;
        // Too large for a double to hold exactly: the nearest one ends in 128 instead of 123, so a
        // detour through double would fail the test.
        g.ticks = 638400000000000123;
        g.speed = 0.1f;
        g.exact = 1.0 / 3.0;
        g.sound = true;
        // Markup characters and both kinds of quote, followed by UTF-8 characters of two, three
        // and four bytes.
        g.title = "Tom & Jerry <b>\"quoted\"</b> 'single' \xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8D\x8E";
        g.mood = Mood::Busy;
        // Negative zero and the smallest positive float are lost by code that drops the sign or
        // flushes tiny values to zero.
        g.where = {1.5f, -0.0f, std::numeric_limits<float>::denorm_min()};
        g.scores = {3, -1, 2147483647};
        // An XML reader turns CR LF into a single LF, and XML 1.0 allows neither the byte 01 nor
        // invalid UTF-8 such as FF, so these labels cannot be stored as plain text. The padded
        // label would reveal trimming. The weights are the float just above 1 and one below the
        // smallest normal float.
        g.pieces = {{"peel\r\nline", {std::nextafter(1.0f, 2.0f), 1e-38f}}, {"\x01\xFF raw", {}}, {"  padded  ", {}}};
        g.favourite = {"kiwi\tgreen\nline", {std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()}};
        return g;
    }

    fs::path data;
    engine::LogCapture log;
};

TEST_F(GXMLSerializerTest, EveryFieldKindRoundTripsExactly) {
    const SaveGame g = Sample();
    ASSERT_TRUE(GXMLSerializer::Save(g, "save" + GXMLSerializer::pDataFileExt));
    const fs::path file = GXMLSerializer::root() / "save.xml";
    EXPECT_EQ(file.parent_path(), data / "SerializedStorage");
    ExpectXmllintAccepts(file);
    const std::optional<SaveGame> back = GXMLSerializer::Load<SaveGame>("save.xml");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->level, g.level);
    EXPECT_EQ(back->ticks, g.ticks);
    EXPECT_TRUE(SameBits(back->speed, g.speed));
    EXPECT_EQ(back->exact, g.exact);
    EXPECT_EQ(back->sound, true);
    EXPECT_EQ(back->title, g.title);
    EXPECT_EQ(back->mood, Mood::Busy);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameBits(back->where[i], g.where[i])) << i;
    EXPECT_EQ(back->scores, g.scores);
    ASSERT_EQ(back->pieces.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back->pieces[i].label, g.pieces[i].label) << i;
        ASSERT_EQ(back->pieces[i].weights.size(), g.pieces[i].weights.size());
        for (std::size_t k = 0; k < g.pieces[i].weights.size(); ++k)
            EXPECT_TRUE(SameBits(back->pieces[i].weights[k], g.pieces[i].weights[k]));
    }
    EXPECT_EQ(back->favourite.label, g.favourite.label);
    // Plain equality is enough here: the list has the largest float and infinity, which equals
    // itself, but no zero or NaN.
    EXPECT_EQ(back->favourite.weights, g.favourite.weights);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(GXMLSerializerTest, TextIsMarkupEscapedXml) {
    const std::optional<std::string> xml = GXMLSerializer::GetXMLString(Sample());
    ASSERT_TRUE(xml.has_value());
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix without scanning the whole text.
    EXPECT_EQ(xml->rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_NE(xml->find("Tom &amp; Jerry &lt;b&gt;"), std::string::npos);
    EXPECT_NE(xml->find("<level kind=\"int\">-2147483648</level>"), std::string::npos);
    EXPECT_NE(xml->find("kind=\"hex\""), std::string::npos); // the CR LF and the raw bytes
}

TEST_F(GXMLSerializerTest, FileNamesThatLeaveTheFolderAreRefused) {
    // A name must be a single plain component. Even a/b, which would stay inside the storage
    // folder, is refused, and so is a backslash on systems where it is an ordinary character.
    const char* names[] = {"../x", "a/b", "/abs", "..", "", ".", "a\\b", "sub/../../y"};
    for (const char* name : names) {
        log.Clear();
        EXPECT_FALSE(GXMLSerializer::Save(Sample(), name)) << name;
        EXPECT_TRUE(log.Contains(LogType::Error, "Refused the file name")) << name;
        EXPECT_FALSE(GXMLSerializer::Load<SaveGame>(name).has_value()) << name;
        EXPECT_FALSE(GXMLSerializer::FileExistsInGXMLRoot(name)) << name;
    }
    EXPECT_TRUE(FilesUnderData().empty());
    EXPECT_FALSE(fs::exists("/abs"));
    // The root is the SerializedStorage folder inside data, so ../x would have landed here.
    EXPECT_FALSE(fs::exists(data / "x"));
}

TEST_F(GXMLSerializerTest, SavingReplacesTheFileAtomically) {
    SaveGame g = Sample();
    ASSERT_TRUE(GXMLSerializer::Save(g, "slot"));
    g.level = 42;
    // Unlike Save_FullPath without its overwrite flag, Save replaces an existing file without
    // being asked.
    ASSERT_TRUE(GXMLSerializer::Save(g, "slot"));
    EXPECT_EQ(GXMLSerializer::Load<SaveGame>("slot")->level, 42);
    // No temporary file is left beside it.
    const std::vector<std::string> files = FilesUnderData();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], "SerializedStorage/slot");
    EXPECT_TRUE(GXMLSerializer::FileExistsInGXMLRoot("slot"));
}

TEST_F(GXMLSerializerTest, FullPathRefusesToOverwriteUnlessAsked) {
    const fs::path file = data / "full.xml";
    ASSERT_TRUE(GXMLSerializer::Save_FullPath(Sample(), file, false));
    ExpectXmllintAccepts(file);
    SaveGame other;
    other.level = 5;
    EXPECT_FALSE(GXMLSerializer::Save_FullPath(other, file, false));
    EXPECT_TRUE(log.Contains(LogType::Error, "File already exists"));
    ASSERT_TRUE(GXMLSerializer::Save_FullPath(other, file, true));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The level tells the two objects apart: the sample has -2147483648 and the replacement has 5.
    EXPECT_EQ(GXMLSerializer::GetObjectFromXML<SaveGame>(text.str())->level, 5);
}

TEST_F(GXMLSerializerTest, MalformedXmlNamesTheFileAndTheLine) {
    // The wrong closing tag stands on the third line, which is the number expected in the message.
    // An output stream creates no folders, so the storage folder has to exist by the time root()
    // returns.
    std::ofstream(GXMLSerializer::root() / "broken.xml") << "<?xml version=\"1.0\"?>\n<SaveGame kind=\"record\">\n<level kind=\"int\">3</lev>\n";
    EXPECT_FALSE(GXMLSerializer::Load<SaveGame>("broken.xml").has_value());
    EXPECT_TRUE(log.Contains(LogType::Error, "broken.xml:3: malformed XML")) << (log.lines().empty() ? "" : log.lines().back().text);
}

TEST_F(GXMLSerializerTest, WellFormedXmlOfTheWrongShapeReadsAsNone) {
    struct Case {
        const char* xml;
        const char* message;
    };
    const Case cases[] = {
        {"<R kind=\"record\">\n<level kind=\"int\">many</level></R>", "doc:2: not a whole number: many"},
        {"<R kind=\"record\">\n\n<speed kind=\"float\">fast</speed></R>", "doc:3: not a number: fast"},
        {"<R kind=\"record\"><level>3</level></R>", "doc:1: element <level> has no known kind"},
        {"<R kind=\"record\"><level kind=\"string\">3</level></R>", "level"},
        {"<R kind=\"record\"><nothing kind=\"int\">3</nothing></R>", "nothing"},
        {"<R kind=\"record\"><title kind=\"hex\">zz</title></R>", "doc:1: bad hex text"},
        {"<R kind=\"int\">3</R>", "the root element is not a record"},
        {"", "malformed XML"},
    };
    for (const Case& c : cases) {
        // Clearing the log ties the expected message to this case, since an earlier one could
        // otherwise satisfy the check.
        log.Clear();
        EXPECT_FALSE(GXMLSerializer::GetObjectFromXML<SaveGame>(c.xml, "doc").has_value()) << c.xml;
        EXPECT_TRUE(log.Contains(LogType::Error, c.message)) << c.xml << " -> "
                                                              << (log.lines().empty() ? "" : log.lines().back().text);
    }
}

TEST_F(GXMLSerializerTest, MissingFilesAndUnserialisableTypesAreRefused) {
    EXPECT_FALSE(GXMLSerializer::Load<SaveGame>("absent.xml").has_value());
    EXPECT_TRUE(log.Contains(LogType::Error, "File wasn't found!!"));
    EXPECT_FALSE(GXMLSerializer::Save(NotReflected{}, "n.xml"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Data Object passed on GXMLSerializer is not serializable"));
    EXPECT_FALSE(GXMLSerializer::GetXMLString(NotReflected{}).has_value());
    // The file n.xml was never written, yet the message expected is the one about the type.
    EXPECT_FALSE(GXMLSerializer::Load<NotReflected>("n.xml").has_value());
    EXPECT_TRUE(log.Contains(LogType::Error, "Loading Failed, cause the type is not serializble!!"));
    EXPECT_FALSE(GXMLSerializer::FileExistsInGXMLRoot("n.xml"));
}

} // namespace
} // namespace dravtest

namespace dravtest {
namespace {

TEST_F(GXMLSerializerTest, AWorkerThreadSavesOnceTheRootIsKnown) {
    // The root is settled on the main thread first, so the worker only has to use it.
    GXMLSerializer::InitializeRootForThreading();
    bool saved = false;
    std::thread worker([&] { saved = GXMLSerializer::Save(Sample(), "worker.xml"); });
    // Joining before the flag is read makes the worker's write visible here and keeps the captured
    // reference valid.
    worker.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(GXMLSerializer::Load<SaveGame>("worker.xml")->title, Sample().title);
}

} // namespace
} // namespace dravtest

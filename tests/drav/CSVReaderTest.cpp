// The CSV reader: splitting, the substitute comma, the keyed table, record filling by column
// name, and malformed text that is skipped with a message instead of stopping the reader.
#include "drav/CSVDownloadBox.h"
#include "drav/CSVReader.h"
#include "drav/DravTypes.h"

#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace dravtest {

enum class Flavour : std::int32_t { Sweet = 0, Sour = 1 };

} // namespace dravtest

// A specialization cannot be declared inside dravtest, so that namespace is closed before this
// point and opened again after it. It has to come before the first use that parses a Flavour.
template <>
struct DRAV::EnumInfo<dravtest::Flavour> {
    // This name appears in the warning for a cell that matches none of the values.
    static constexpr const char* typeName = "Flavour";
    static constexpr std::array values{EnumEntry<dravtest::Flavour>{dravtest::Flavour::Sweet, "Sweet"},
                                       EnumEntry<dravtest::Flavour>{dravtest::Flavour::Sour, "Sour"}};
};

namespace dravtest {
namespace {

using DRAV::CSVReader;
using DRAV::CSVRow;
using engine::LogType;
using ::testing::ElementsAre;

// The defaults differ from what a cell would give, so a test can tell a field left alone (-1) from
// one that failed to parse (0).
struct FruitRow {
    std::string title = "none";
    std::int32_t score = -1;
    Flavour flavour = Flavour::Sweet;

    template <class B>
    static void Reflect(B& t) {
        // Columns are matched to members by these strings and not by position. The word template
        // is needed because B is not known here.
        t.template Field<&FruitRow::title>("title")
            .template Field<&FruitRow::score>("score")
            .template Field<&FruitRow::flavour>("flavour");
    }
};

struct BadRow {
    // A float is a field kind the parser does not handle, which is what the last record test
    // relies on.
    float weight = 0.0f;
    template <class B>
    static void Reflect(B& t) {
        t.template Field<&BadRow::weight>("weight");
    }
};

class CSVReaderTest : public ::testing::Test {
protected:
    // Only the console goes quiet; log still records the messages that the tests look for. The
    // switch is global, so TearDown turns it back on for other tests.
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    engine::LogCapture log;
};

std::vector<std::vector<std::string>> Fields(const std::vector<CSVRow>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const CSVRow& r : rows) out.push_back(r.fields);
    return out;
}

TEST_F(CSVReaderTest, AFinalLineFeedGivesARowWithOneEmptyField) {
    // The text splits into three lines: the header, which is dropped, "x,y", and an empty line
    // after the last line feed. An empty line still counts as one empty field.
    const auto rows = CSVReader::ReadCSVAsset("h1,h2\nx,y\n", u',', false);
    EXPECT_THAT(Fields(rows), ElementsAre(ElementsAre("x", "y"), ElementsAre("")));
}

TEST_F(CSVReaderTest, SplitsEveryCommaAndKeepsTheHeaderWhenAsked) {
    // A line has one field more than it has commas, so "1,,3" gives three and a lone comma gives
    // two empty ones.
    const auto rows = CSVReader::ReadCSVAsset("a,b\n1,,3\n,", u',', true);
    EXPECT_THAT(Fields(rows), ElementsAre(ElementsAre("a", "b"), ElementsAre("1", "", "3"), ElementsAre("", "")));
}

TEST_F(CSVReaderTest, TheSubstituteBecomesAComma) {
    // The exchange happens after the splitting, so "a|b" stays one field and can carry a comma.
    // Passing the comma itself as the substitute leaves the text unchanged.
    EXPECT_THAT(CSVReader::ReadCSVAsset("h\na|b", u'|', false)[0].fields, ElementsAre("a,b"));
    EXPECT_THAT(CSVReader::ReadCSVAsset("h\na|b", u',', false)[0].fields, ElementsAre("a|b"));
    // A substitute outside ASCII cannot stand for a byte of the text: nothing changes.
    EXPECT_THAT(CSVReader::ReadCSVAsset("h\na|b", u'\u00A6', false)[0].fields, ElementsAre("a|b"));
}

TEST_F(CSVReaderTest, CarriageReturnsOfWindowsLineEndsAreNoPartOfTheFields) {
    const auto rows = CSVReader::ReadCSVAsset("k,v\r\napple,1\r\nkiwi,2", u',', false);
    EXPECT_THAT(Fields(rows), ElementsAre(ElementsAre("apple", "1"), ElementsAre("kiwi", "2")));
}

TEST_F(CSVReaderTest, EmptyTextAndBytesThatAreNotUtf8DoNotStopTheReader) {
    // An empty text counts as one empty line, which is taken as the header: dropped it leaves no
    // rows, kept it leaves one.
    EXPECT_TRUE(CSVReader::ReadCSVAsset("", u',', false).empty());
    EXPECT_EQ(CSVReader::ReadCSVAsset("", u',', true).size(), 1u);
    // FF and FE occur nowhere in UTF-8, and C3 needs a byte after it. They pass through unchanged,
    // with the comma still splitting between them.
    const auto rows = CSVReader::ReadCSVAsset("h\n\xFF\xFE,\xC3", u',', false);
    EXPECT_THAT(Fields(rows), ElementsAre(ElementsAre("\xFF\xFE", "\xC3")));
}

TEST_F(CSVReaderTest, KeyedTableSkipsRowsWithoutTheKeyAndRepeatedKeys) {
    const auto table = CSVReader::ReadCSVAsset("id,name,level\nA,apple,1\nB,kiwi\nA,again,3\nC,cherry,2\n", 2, u',');
    ASSERT_EQ(table.size(), 3u);
    EXPECT_THAT(table.at("1").fields, ElementsAre("A", "apple", "1"));
    EXPECT_THAT(table.at("3").fields, ElementsAre("A", "again", "3"));
    EXPECT_THAT(table.at("2").fields, ElementsAre("C", "cherry", "2"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "csv: line 3: no key column 2"));
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    // With the id as key the second A collides; the first row is kept and the later one is
    // reported.
    const auto byId = CSVReader::ReadCSVAsset("id,name\nA,apple\nA,again\n", 0, u',');
    EXPECT_THAT(byId.at("A").fields, ElementsAre("A", "apple"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "line 3: key \"A\" repeated"));
    // A negative key column gives an empty table instead of reading before the first field.
    EXPECT_TRUE(CSVReader::ReadCSVAsset("id\nA", -1, u',').empty());
}

TEST_F(CSVReaderTest, RecordsAreFilledByColumnName) {
    // The four records are replaced and not added to: two data lines leave two records, and the
    // final line feed makes no third.
    std::vector<FruitRow> rows{FruitRow{}, FruitRow{}, FruitRow{}, FruitRow{}};
    // The columns stand in another order than the members, and the unknown one is passed over. No
    // substitute is given, so the default one turns "lemon|lime" into "lemon,lime".
    CSVReader::Parse_toClassWithBasicConstructor(rows, "flavour,unknown,title,score\nSour,x,lemon|lime,12\nSweet,y,fig,twelve\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "lemon,lime");
    EXPECT_EQ(rows[0].score, 12);
    EXPECT_EQ(rows[0].flavour, Flavour::Sour);
    EXPECT_EQ(rows[1].title, "fig");
    EXPECT_EQ(rows[1].score, 0); // does not parse
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

TEST_F(CSVReaderTest, RecordFieldsWithoutAColumnOrCellKeepTheirDefaults) {
    std::vector<FruitRow> rows;
    // The last argument names the source in the messages. "Bitter" is no Flavour value and the
    // kiwi line ends before its second cell, so both keep their default and leave a warning; score
    // has no column at all and stays at -1.
    CSVReader::Parse_toClassWithBasicConstructor(rows, "title,flavour\nplum,Bitter\nkiwi", "fruit.csv");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].score, -1);
    EXPECT_EQ(rows[0].flavour, Flavour::Sweet);
    EXPECT_EQ(rows[1].title, "kiwi");
    EXPECT_TRUE(log.Contains(LogType::Warning, "fruit.csv: line 2: column \"flavour\": \"Bitter\" is no Flavour"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "fruit.csv: line 3: no cell for column \"flavour\""));
}

TEST_F(CSVReaderTest, AnEmptyTextGivesNoRecords) {
    std::vector<FruitRow> rows{FruitRow{}};
    // Even without a header the old record is cleared away.
    CSVReader::Parse_toClassWithBasicConstructor(rows, "");
    EXPECT_TRUE(rows.empty());
    CSVReader::Parse_toClassWithBasicConstructor(rows, "title,score\n");
    EXPECT_TRUE(rows.empty());
}

TEST_F(CSVReaderTest, AFieldKindOtherThanIntEnumOrTextFails) {
    std::vector<BadRow> rows;
    EXPECT_THROW(
        {
            try {
                CSVReader::Parse_toClassWithBasicConstructor(rows, "weight\n1.5\n");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "unsupported format in parser!");
                // The inner catch checks the text and throws again, so that EXPECT_THROW can still
                // check the type.
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(CSVReaderTest, ResourcesComeFromTheContentFolderOnly) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pp_csv_resources";
    std::filesystem::create_directories(dir / "resources");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(dir / "resources" / "t.csv") << "k,v\na,1\nb,2\n";
    engine::Application::SetContentPath(dir);
    // The header is dropped, and the empty line after the last line feed counts as a row, which
    // makes three. The keyed table below leaves that line out and holds two.
    EXPECT_EQ(CSVReader::ReadFromResource("t.csv", u',').size(), 3u);
    EXPECT_EQ(CSVReader::ReadFromResource("t.csv", 0, u',').size(), 2u);
    // Going up from the resources folder is refused with its own message, different from that of a
    // file that is merely missing.
    EXPECT_TRUE(CSVReader::ReadFromResource("../t.csv", u',').empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "is not inside the content folder"));
    EXPECT_TRUE(CSVReader::ReadFromResource("missing.csv", u',').empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "missing resource \"missing.csv\""));
    // The content path is global, so it is reset before the folder it points to is removed.
    engine::Application::Reset();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace dravtest

namespace dravtest {
namespace {

TEST(CSVDownloadBoxTest, ReadsItsListAndRefusesUnknownFields) {
    std::string error;
    auto box = DRAV::CSVDownloadBox::FromJson(
        nlohmann::json::parse(R"({"baseDirectory": "tables", "dataList": [{"title": "fruit", "googleID": "1AbC"}]})"),
        "box.json", error);
    ASSERT_TRUE(box) << error;
    ASSERT_EQ(box->dataList.size(), 1u);
    // The entry gives no sheet id, so the default "0" stands.
    EXPECT_EQ(box->dataList[0].sheetID, "0");
    EXPECT_EQ(box->dataList[0].googleID, "1AbC");
    // One letter too many in the field name makes the whole box be refused: the result is null and
    // the error names the source.
    EXPECT_FALSE(DRAV::CSVDownloadBox::FromJson(nlohmann::json::parse(R"({"dataLists": []})"), "bad.json", error));
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
}

} // namespace
} // namespace dravtest

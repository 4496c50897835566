// The writer thread's line: jobs in the order posted, a keyed job replacing a queued one of
// the same key in its place (never one already running), and nothing posted lost when the
// writer goes.
#include "engine/prefs/DurableWriter.h"
#include "tests/prefs/WriterTestSupport.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace engine::test {
namespace {

using ::testing::ElementsAre;

struct LineCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> posts; // key, name of the job
    std::vector<std::string> ran;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class DurableWriterLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(DurableWriterLineTest, RunsJobsInTheirOrderWithReplacementsInPlace) {
    const LineCase& c = GetParam();
    std::vector<std::string> ran; // written by the writer thread only, read after Drain
    DurableWriter writer;
    {
        WriterGate gate(writer);
        for (const auto& [key, name] : c.posts)
            writer.Post(key, [&ran, name = name] { ran.push_back(name); });
    }
    writer.Drain();
    EXPECT_EQ(ran, c.ran);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DurableWriterLineTest,
    ::testing::Values(
        LineCase{"Unkeyed", {{"", "a"}, {"", "b"}, {"", "c"}}, {"a", "b", "c"}},
        // The newer snapshot takes the older one's place: what came after it stays after it.
        LineCase{"KeyedKeepsItsPlace", {{"", "a"}, {"prefs", "old"}, {"", "call"}, {"prefs", "new"}},
                 {"a", "new", "call"}},
        LineCase{"OtherKeysStay", {{"prefs", "p1"}, {"other", "o1"}, {"prefs", "p2"}, {"other", "o2"}},
                 {"p2", "o2"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DurableWriterTest, AJobAlreadyRunningIsNotReplaced) {
    DurableWriter writer;
    std::vector<std::string> ran;
    {
        WriterGate running(writer, "prefs");
        running.WaitUntilEntered();
        writer.Post("prefs", [&ran] { ran.push_back("newer"); });
        EXPECT_EQ(writer.Pending(), 2u);
    }
    writer.Drain();
    EXPECT_THAT(ran, ElementsAre("newer"));
}

TEST(DurableWriterTest, GoingAwayRunsWhatIsStillQueued) {
    std::vector<int> ran;
    {
        DurableWriter writer;
        WriterGate gate(writer);
        for (int i = 0; i < 3; ++i)
            writer.Post({}, [&ran, i] { ran.push_back(i); });
        gate.Open();
    } // the writer's destructor, with the jobs most likely still queued
    EXPECT_THAT(ran, ElementsAre(0, 1, 2));
}

TEST(DurableWriterTest, DrainWaitsForEveryJobPostedBefore) {
    DurableWriter writer;
    int done = 0;
    WriterGate gate(writer);
    writer.Post({}, [&done] { ++done; });
    writer.Post("prefs", [&done] { ++done; });
    gate.Open();
    writer.Drain();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(writer.Pending(), 0u);
}

} // namespace
} // namespace engine::test

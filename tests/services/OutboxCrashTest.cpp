// Durability: a call is in the file as soon as Flush returns, even if the process ends at
// once without closing anything or is killed. Child processes do the recording; the parent
// reads what they left behind.
#include "tests/services/ServicesTestSupport.h"

#include <csignal>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::test {
namespace {

using ::testing::HasSubstr;

enum class Ending { Exit, Kill };

const char* EndingName(Ending ending) {
    return ending == Ending::Exit ? "Exit" : "Kill";
}

void PrintTo(Ending ending, std::ostream* os) {
    *os << EndingName(ending);
}

class OutboxCrashTest : public OutboxFolderTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(OutboxCrashTest, ACallIsInTheFileAsSoonAsFlushReturns) {
    const Ending ending = GetParam();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Outbox outbox(file);
        outbox.Record("attribution", "Start", Args{{"appToken", "tok"}});
        if (!outbox.Flush()) ::_exit(2);
        if (ending == Ending::Kill) ::raise(SIGKILL);
        ::_exit(0); // no destructors: the connection is never closed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (ending == Ending::Exit)
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    else
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // Printed first: the reader sees the files exactly as the dead writer left them.
    const std::vector<std::string> lines = PrintedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0],
                HasSubstr(R"("service":"attribution","call":"Start","args":{"appToken":"tok"}})"));

    Outbox reopened(file);
    EXPECT_THAT(Calls(reopened.Events()), ::testing::ElementsAre("Start"));
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, OutboxCrashTest, ::testing::Values(Ending::Exit, Ending::Kill),
                         [](const auto& test) { return std::string(EndingName(test.param)); });

// The child records numbered calls and reports each one on a pipe once Flush has returned;
// the parent kills it after a chosen number of reports, wherever it happens to be (often in
// the middle of the next transaction, trimming included). Every reported call must survive
// within the bound, with nothing torn or out of order.
[[noreturn]] void RecordUntilKilled(const fs::path& file, int capacity, int reportFd) {
    Outbox outbox(file, capacity);
    for (int index = 0;; ++index) {
        outbox.Record("analytics", "NewDesignEvent", Args{{"index", index}});
        if (!outbox.Flush()) ::_exit(2);
        if (::write(reportFd, &index, sizeof index) != sizeof index) ::_exit(3);
    }
}

// Reads reports until the pipe ends; returns the last one, or -1.
int LastReport(int fd, int stopAfter, pid_t child) {
    int last = -1;
    int reports = 0;
    for (int index = 0; ::read(fd, &index, sizeof index) == sizeof index;) {
        last = index;
        if (++reports == stopAfter) ::kill(child, SIGKILL);
    }
    return last;
}

TEST_F(OutboxFolderTest, AWriterKilledAtAnyMomentKeepsEveryReportedCall) {
    constexpr int CAPACITY = 8;
    for (const int stopAfter : {1, 5, 9, 17, 30}) {
        SCOPED_TRACE(stopAfter);
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(WithSuffix(file, suffix));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RecordUntilKilled(file, CAPACITY, fds[1]);
        }
        ::close(fds[1]);
        const int lastReported = LastReport(fds[0], stopAfter, child);
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        ASSERT_GE(lastReported, stopAfter - 1);

        Outbox reopened(file, CAPACITY);
        const std::vector<OutboxEvent> events = reopened.Events();
        ASSERT_FALSE(events.empty());
        const int newest = nlohmann::json::parse(events.back().args)["index"].get<int>();
        EXPECT_GE(newest, lastReported);
        ASSERT_EQ(events.size(), static_cast<std::size_t>(std::min(newest + 1, CAPACITY)));
        for (std::size_t k = 0; k < events.size(); ++k) {
            const int expected = newest - static_cast<int>(events.size() - 1 - k);
            EXPECT_EQ(nlohmann::json::parse(events[k].args)["index"], expected);
        }
        EXPECT_EQ(log.Count(LogType::Warning), 0);
    }
}

} // namespace
} // namespace engine::test

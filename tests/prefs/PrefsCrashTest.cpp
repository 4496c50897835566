// Crash safety of the settings file: a child process writes and flushes changing values in a
// loop and is killed with SIGKILL at varied moments; every time, the file left behind must
// load cleanly and hold one whole set of values the child wrote. The random delays only vary
// where the kill lands; nothing here depends on how long a write takes.
#include "tests/prefs/PrefsTestSupport.h"

#include <chrono>
#include <csignal>
#include <fmt/format.h>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine::test {
namespace {

constexpr int ROUNDS = 200;
constexpr int GENERATIONS_PER_ROUND = 100000; // far more than a child writes before its kill
constexpr int TEXT_COUNT = 4;
// Large, so that writing the temporary file spans a while and kills land in the middle of it.
constexpr std::size_t TEXT_BYTES = 6 * 1024;

std::string Text(int generation, int index) {
    std::string text = fmt::format("{0}/{1}:", generation, index);
    text.resize(TEXT_BYTES, static_cast<char>('a' + (generation + index) % 26));
    return text;
}

float Fraction(int generation) {
    return static_cast<float>(generation % 4096) + 0.25f;
}

// Every value is derived from the generation, so a loaded store shows whether it holds one
// complete set or pieces of several.
void StoreSet(int generation) {
    Prefs::SetInt("generation", generation);
    Prefs::SetFloat("fraction", Fraction(generation));
    for (int i = 0; i < TEXT_COUNT; ++i)
        Prefs::SetString(fmt::format("text{0}", i), Text(generation, i));
}

// The generation of the complete set in the store, or nothing when the store holds anything else.
std::optional<int> CompleteSetGeneration() {
    const int generation = Prefs::GetInt("generation", -1);
    if (Prefs::Entries().size() != TEXT_COUNT + 2) return std::nullopt;
    if (Prefs::GetFloat("fraction") != Fraction(generation)) return std::nullopt;
    for (int i = 0; i < TEXT_COUNT; ++i)
        if (Prefs::GetString(fmt::format("text{0}", i)) != Text(generation, i)) return std::nullopt;
    return generation;
}

[[noreturn]] void WriteUntilKilled(int firstGeneration) {
    for (int generation = firstGeneration;; ++generation) {
        StoreSet(generation);
        if (!Prefs::Flush()) ::_exit(1);
    }
}

TEST_F(PrefsFolderTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    ASSERT_TRUE(Prefs::Open(file));
    StoreSet(0);
    ASSERT_TRUE(Prefs::Flush());
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int lastGeneration = 0;

    for (int round = 1; round <= ROUNDS; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteUntilKilled(round * GENERATIONS_PER_ROUND);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        Prefs::Reset();
        ASSERT_TRUE(Prefs::Open(file)) << "round " << round;
        const std::optional<int> generation = CompleteSetGeneration();
        ASSERT_TRUE(generation) << "round " << round << ": not one complete set";
        // The set is the last one known or one this round's child wrote: never an older one.
        ASSERT_GE(*generation, lastGeneration) << "round " << round;
        ASSERT_LT(*generation, (round + 1) * GENERATIONS_PER_ROUND) << "round " << round;
        lastGeneration = *generation;
    }

    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0);
    fs::path aside = file;
    aside += ".corrupt-1";
    EXPECT_FALSE(fs::exists(aside));
}

} // namespace
} // namespace engine::test

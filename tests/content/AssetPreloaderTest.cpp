// The loader thread: a result is handed over once, by key; a job still queued is run by the
// one who waits for it, a running one is waited for; jobs may queue jobs; Clear() forgets what
// nobody claimed but not a claimed ticket; a ticket outlives the preloader. Runs under
// ThreadSanitizer in CI (scripts/run-tests). Jobs that must wait are held by a gate the test
// opens, never by sleeping.
#include "engine/content/AssetPreloader.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace engine {
namespace {

using Result = AssetPreloader::Result;

Result Value(int v) { return {std::make_shared<int>(v), {}}; }
int ValueOf(const Result& r) { return r.asset ? *std::static_pointer_cast<int>(r.asset) : -1; }

// Holds the loader thread in a job until Open(): everything queued after it waits.
class Gate {
public:
    AssetPreloader::Work Job(int value) {
        return [this, value] {
            entered_.set_value();
            opened_.wait();
            return Value(value);
        };
    }
    void WaitEntered() { entered_.get_future().wait(); }
    void Open() { open_.set_value(); }

private:
    std::promise<void> entered_;
    std::promise<void> open_;
    std::shared_future<void> opened_ = open_.get_future().share();
};

TEST(AssetPreloaderTest, HandsAResultOverOnceByItsKey) {
    AssetPreloader preloader;
    EXPECT_TRUE(preloader.Queue("a", [] { return Value(7); }));
    EXPECT_FALSE(preloader.Queue("a", [] { return Value(8); })) << "a known key is not queued twice";
    EXPECT_TRUE(preloader.Has("a"));
    EXPECT_FALSE(preloader.Take("unknown"));
    const auto result = preloader.Take("a");
    ASSERT_TRUE(result);
    EXPECT_EQ(ValueOf(*result), 7);
    EXPECT_FALSE(preloader.Has("a"));
    EXPECT_FALSE(preloader.Take("a")) << "handed over once";
}

TEST(AssetPreloaderTest, AJobNotStartedRunsWhereItIsWaitedFor) {
    Gate gate; // outlives the preloader's thread, which may still be leaving its job
    AssetPreloader preloader;
    preloader.Queue("busy", gate.Job(1));
    gate.WaitEntered();
    std::thread::id ranOn;
    preloader.Queue("next", [&ranOn] {
        ranOn = std::this_thread::get_id();
        return Value(2);
    });
    const auto next = preloader.Take("next");
    ASSERT_TRUE(next);
    EXPECT_EQ(ValueOf(*next), 2);
    EXPECT_EQ(ranOn, std::this_thread::get_id()) << "the thread was busy: the taker ran it";
    gate.Open();
    EXPECT_EQ(ValueOf(*preloader.Take("busy")), 1);
}

TEST(AssetPreloaderTest, ARunningJobIsWaitedForAndRunsOnTheLoaderThread) {
    Gate gate; // outlives the preloader's thread, which may still be leaving its job
    AssetPreloader preloader;
    preloader.Queue("busy", gate.Job(3));
    gate.WaitEntered();
    // Opened from another thread while this one waits in Take (in whichever order they come).
    std::jthread opener([&gate] { gate.Open(); });
    const auto busy = preloader.Take("busy");
    ASSERT_TRUE(busy);
    EXPECT_EQ(ValueOf(*busy), 3);
}

TEST(AssetPreloaderTest, AJobMayQueueMoreJobs) {
    AssetPreloader preloader;
    preloader.Queue("scene", [&preloader] {
        for (int i = 0; i < 3; ++i) preloader.Queue("part" + std::to_string(i), [i] { return Value(10 + i); });
        return Value(0);
    });
    ASSERT_TRUE(preloader.Take("scene"));
    for (int i = 0; i < 3; ++i) {
        const auto part = preloader.Take("part" + std::to_string(i));
        ASSERT_TRUE(part) << i;
        EXPECT_EQ(ValueOf(*part), 10 + i);
    }
}

TEST(AssetPreloaderTest, AFailureCarriesItsMessage) {
    AssetPreloader preloader;
    preloader.Queue("refused", [] { return Result{nullptr, "not a PNG file"}; });
    preloader.Queue("thrown", []() -> Result { throw std::runtime_error("out of memory"); });
    const auto refused = preloader.Take("refused");
    const auto thrown = preloader.Take("thrown");
    ASSERT_TRUE(refused && thrown);
    EXPECT_FALSE(refused->asset);
    EXPECT_EQ(refused->error, "not a PNG file");
    EXPECT_FALSE(thrown->asset);
    EXPECT_EQ(thrown->error, "out of memory");
}

TEST(AssetPreloaderTest, ClearForgetsWhatNobodyClaimedButKeepsAClaimedTicket) {
    Gate gate; // outlives the preloader's thread, which may still be leaving its job
    AssetPreloader preloader;
    preloader.Queue("busy", gate.Job(1));
    gate.WaitEntered();
    bool droppedRan = false;
    preloader.Queue("dropped", [&droppedRan] {
        droppedRan = true;
        return Value(2);
    });
    preloader.Queue("claimed", [] { return Value(3); });
    auto ticket = preloader.Claim("claimed");
    ASSERT_TRUE(ticket);
    EXPECT_FALSE(ticket->Ready());
    preloader.Clear();
    EXPECT_FALSE(preloader.Has("dropped"));
    EXPECT_FALSE(preloader.Has("busy")) << "a running job is forgotten too; its thread ends it";
    EXPECT_EQ(preloader.Pending(), 0u);
    gate.Open();
    EXPECT_EQ(ValueOf(ticket->Wait()), 3);
    EXPECT_FALSE(preloader.Take("dropped"));
    // Whoever runs it, a job queued afterwards is the next to run: the dropped one never ran.
    preloader.Queue("after", [] { return Value(4); });
    EXPECT_EQ(ValueOf(*preloader.Take("after")), 4);
    EXPECT_FALSE(preloader.Take("busy").has_value());
    EXPECT_FALSE(droppedRan);
}

TEST(AssetPreloaderTest, ATicketOutlivesThePreloader) {
    std::optional<AssetPreloader::Ticket> ticket;
    {
        Gate gate;
        AssetPreloader preloader;
        preloader.Queue("busy", gate.Job(1));
        gate.WaitEntered();
        preloader.Queue("late", [] { return Value(5); });
        ticket = preloader.Claim("late");
        gate.Open();
        // The preloader goes now: its thread ends the running job and stops.
    }
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ValueOf(ticket->Wait()), 5) << "run by the thread before it stopped, or else by the waiter";
}

TEST(AssetPreloaderTest, ManyJobsFromTwoThreadsAllArrive) {
    AssetPreloader preloader;
    constexpr int COUNT = 200;
    for (int i = 0; i < COUNT; ++i) preloader.Queue(std::to_string(i), [i] { return Value(i); });
    int sum = 0;
    for (int i = COUNT - 1; i >= 0; --i) sum += ValueOf(*preloader.Take(std::to_string(i)));
    EXPECT_EQ(sum, COUNT * (COUNT - 1) / 2);
}

} // namespace
} // namespace engine

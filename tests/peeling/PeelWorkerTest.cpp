// The long-lived strip mesh worker: every job on the same thread of its own, a wake during a
// job not lost, an idle worker stopping without another run, and a worker destroyed right
// after a wake still running its job before it goes.
#include "peeling/PeelWorker.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

std::atomic<int> runs{0};
std::thread::id runThread; // written by the job before it counts its run

void CountRun() {
    runThread = std::this_thread::get_id();
    runs.fetch_add(1, std::memory_order_release);
    runs.notify_all();
}

// Blocks until the job has run `count` times in all.
void AwaitRuns(int count) {
    for (int seen = runs.load(std::memory_order_acquire); seen < count;
         seen = runs.load(std::memory_order_acquire))
        runs.wait(seen, std::memory_order_acquire);
}

class PeelWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { runs.store(0); }
};

TEST_F(PeelWorkerTest, EveryJobRunsOnTheSameThreadOfItsOwn) {
    PeelWorker worker(&CountRun);
    EXPECT_FALSE(worker.Started()) << "no thread before the first job";
    worker.Wake();
    AwaitRuns(1);
    const std::thread::id first = runThread;
    EXPECT_NE(first, std::this_thread::get_id());
    for (int job = 2; job <= 5; ++job) {
        worker.Wake();
        AwaitRuns(job);
        EXPECT_EQ(runThread, first) << "job " << job << " ran on another thread";
    }
    EXPECT_TRUE(worker.Started());
}

TEST_F(PeelWorkerTest, AWakeDuringAJobRunsTheJobAgain) {
    PeelWorker worker(&CountRun);
    for (int job = 0; job < 200; ++job) worker.Wake(); // most come while the job runs
    AwaitRuns(1);
    const int before = runs.load(std::memory_order_acquire);
    worker.Wake();
    AwaitRuns(before + 1);
    EXPECT_LE(runs.load(), 201) << "the job never runs more often than it was asked";
}

TEST_F(PeelWorkerTest, AnIdleWorkerStopsWithoutRunningTheJobAgain) {
    {
        PeelWorker worker(&CountRun);
        worker.Wake();
        AwaitRuns(1);
    } // the stop request must not pass for one more wake
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(PeelWorkerTest, AWorkerDestroyedRightAfterAWakeRunsTheJobFirst) {
    {
        PeelWorker worker(&CountRun);
        worker.Wake();
    }
    EXPECT_EQ(runs.load(), 1);
}

} // namespace

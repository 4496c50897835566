// The picture writer: every picture posted reaches its file with its own pixels, however many
// are asked for at once; outcomes come back only to the thread that asks for them; a file
// posted twice ends with the later picture; the frames it holds are bounded.
#include "engine/platform/PictureWriter.h"

#include "engine/render/Texture2D.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

using namespace engine;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// The folder name carries the process id, so test processes running side by side do not touch each
// other's files. Tests of one process share the name, which is why the folder is cleared both
// before and after each.
class PictureWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("pp-pictures-" + std::to_string(getpid()));
        // Only removed, not created: the tests post into a missing folder, so the writer has to
        // make it. Removing a path that does not exist is no error.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A frame of `width` x 3 pixels whose every pixel is (n, 255 - n, n / 2).
    static void Fill(Texture2D& frame, int n, int width = 7) {
        // A frame from TakeFrame may have been used before at another size, so it is sized anew
        // and every pixel is overwritten.
        frame.Reinitialize(width, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) frame.SetPixel(x, y, Color(n / 255.0f, (255 - n) / 255.0f, (n / 2) / 255.0f));
    }
    // Samples the single pixel (2, 1), so a picture must be at least three pixels wide. The ASSERT
    // leaves only this helper; the calling test goes on.
    static void ExpectPicture(const fs::path& file, int n) {
        std::string error;
        const auto picture = Texture2D::LoadPNG(file, error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->GetPixel(2, 1), Color(n / 255.0f, (255 - n) / 255.0f, (n / 2) / 255.0f)) << file;
    }
    void PostPicture(PictureWriter& writer, const fs::path& file, int n, PictureWriter::Done done = nullptr) {
        // TakeFrame waits while all frames are out, so posting faster than the writer works slows
        // the caller down here.
        std::unique_ptr<Texture2D> frame = writer.TakeFrame();
        Fill(*frame, n);
        writer.Post(file, std::move(frame), std::move(done));
    }

    fs::path folder;
};

TEST_F(PictureWriterTest, WritesManyMorePicturesThanItHoldsEachWithItsPixelsAndReportsOnTheAskingThread) {
    // Twenty pictures go through three frames, so the loop below can end only if at least
    // seventeen frames have come back by the last TakeFrame.
    PictureWriter writer(2, 3);
    const std::thread::id self = std::this_thread::get_id();
    std::vector<std::string> reported;
    bool otherThread = false;
    // n * 12 runs from 0 to 228: within a byte and different for each picture, so swapped pixels
    // would show.
    for (int n = 0; n < 20; ++n)
        PostPicture(writer, folder / fmt::format("p{}.png", n), n * 12, [&](const fs::path& file, const std::string& error) {
            otherThread |= std::this_thread::get_id() != self;
            // An error is appended to the name, so a failed picture no longer matches its plain
            // file name below.
            reported.push_back(file.filename().string() + (error.empty() ? "" : " " + error));
        });
    EXPECT_TRUE(reported.empty()) << "outcomes wait for Report or Finish";
    writer.Finish();
    EXPECT_FALSE(otherThread);
    ASSERT_EQ(reported.size(), 20u);
    for (int n = 0; n < 20; ++n) {
        // Matched without regard to order, since pictures may finish in another order than posted.
        // Together with the count of 20, each name was reported exactly once.
        EXPECT_THAT(reported, ::testing::Contains(fmt::format("p{}.png", n)));
        ExpectPicture(folder / fmt::format("p{}.png", n), n * 12);
    }
    const PictureWriter::Totals totals = writer.TakeTotals();
    EXPECT_EQ(totals.pictures, 20);
    // A loose floor: signature 8, IHDR 25, IEND 12 and the framing of one IDAT chunk 12 already
    // make 57 bytes before any pixel data.
    EXPECT_GT(totals.bytes, 20u * 50u);
    EXPECT_EQ(writer.TakeTotals().pictures, 0) << "taken totals start again";
}

TEST_F(PictureWriterTest, AFailedWriteComesBackWithThePathAndTheOthersAreStillWritten) {
    fs::create_directories(folder);
    std::ofstream(folder / "blocker") << "x";
    PictureWriter writer(2, 2);
    std::string failure;
    int written = 0;
    // Plain variables need no lock here, because outcomes are delivered on the thread that calls
    // Finish.
    const auto done = [&](const fs::path&, const std::string& error) {
        if (error.empty()) ++written;
        else failure = error;
    };
    PostPicture(writer, folder / "a.png", 10, done);
    PostPicture(writer, folder / "blocker" / "b.png", 20, done);
    PostPicture(writer, folder / "c.png", 30, done);
    writer.Finish();
    EXPECT_EQ(written, 2);
    EXPECT_THAT(failure, HasSubstr((folder / "blocker").string() + ": cannot create the folder"));
    ExpectPicture(folder / "c.png", 30);
}

TEST_F(PictureWriterTest, AFilePostedAgainEndsWithTheLaterPicture) {
    PictureWriter writer(2, 4);
    for (int n = 1; n <= 12; ++n) {
        // Big frames first, so that a later small one would overtake them on another thread.
        std::unique_ptr<Texture2D> frame = writer.TakeFrame();
        // Odd n gives 900 x 3 pixels, even n 3 x 3. The last post, n = 12, is a small one right
        // behind a big one and must leave (240, 15, 120) in the file.
        Fill(*frame, n * 20, n % 2 ? 900 : 3);
        writer.Post(folder / "same.png", std::move(frame), nullptr);
        writer.Report();
    }
    writer.Finish();
    ExpectPicture(folder / "same.png", 12 * 20);
}

TEST_F(PictureWriterTest, HoldsAtMostItsFramesAndWaitsForOneToComeBack) {
    PictureWriter writer(1, 2);
    std::unique_ptr<Texture2D> a = writer.TakeFrame(), b = writer.TakeFrame();
    // The async policy forces a real thread; a deferred call would never start by itself, and
    // wait_for would return deferred instead of timeout.
    std::future<std::unique_ptr<Texture2D>> third = std::async(std::launch::async, [&] { return writer.TakeFrame(); });
    // A slow machine can only make this wait time out as expected, never fail it.
    EXPECT_EQ(third.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // Noted before the move, which leaves `a` null.
    Texture2D* given = a.get();
    writer.GiveBack(std::move(a));
    ASSERT_EQ(third.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(third.get().get(), given) << "the frame given back is used again";
    writer.GiveBack(std::move(b));
}

TEST_F(PictureWriterTest, GoingAwayWritesWhatIsStillQueued) {
    {
        // Neither Finish nor Report is called: the destructor at the end of this scope must write
        // what is left and return only when the files are complete, as they are read straight
        // after.
        PictureWriter writer(1, 2);
        for (int n = 0; n < 4; ++n) PostPicture(writer, folder / fmt::format("q{}.png", n), 100 + n);
    }
    for (int n = 0; n < 4; ++n) ExpectPicture(folder / fmt::format("q{}.png", n), 100 + n);
}

} // namespace

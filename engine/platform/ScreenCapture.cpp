/*
 * Reads back the last drawn frame and returns it as a texture, writes it at once, or posts it to a
 * shared PictureWriter. Posted pictures are reported later, when ReportPictures or FinishPictures
 * runs their callbacks on the calling thread. The folder and the writer are held in function-local
 * statics, so they are shared by every World in the process.
 */
#include "engine/platform/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PngEncoder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

#include <unistd.h>

namespace engine {
namespace {

// Two writers keep up with pictures asked for every frame at 1080 x 1920 on a software
// rasteriser; four frames (8 MB each at that size) bound what waits.
constexpr int WRITER_THREADS = 2;
constexpr int WRITER_FRAMES = 4;

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

// An absolute path ignores the folder; with no folder set, a relative one stays relative to the
// working directory.
std::filesystem::path Resolve(const std::filesystem::path& file) {
    return file.is_absolute() || Folder().empty() ? file : Folder() / file;
}

std::unique_ptr<PictureWriter>& WriterSlot() {
    static std::unique_ptr<PictureWriter> writer;
    static pid_t owner = 0;
    if (writer && owner != ::getpid()) {
        // A forked child has the parent's writer without its threads: it can neither write nor
        // be joined, so it is let go without being destroyed.
        [[maybe_unused]] PictureWriter* forgotten = writer.release();
    }
    // Whoever fills the empty slot does so in this process, so its id is noted now. After a fork
    // the child drops the inherited pointer, records its own id and can start a fresh writer.
    if (!writer) owner = ::getpid();
    return writer;
}

// Made on the first picture: a run without pictures starts no thread.
PictureWriter& Writer() {
    std::unique_ptr<PictureWriter>& writer = WriterSlot();
    if (!writer) writer = std::make_unique<PictureWriter>(WRITER_THREADS, WRITER_FRAMES);
    return *writer;
}

constexpr const char* NO_FRAME = "no frame to capture: the renderer is not drawing (the null backend)";

} // namespace

void ScreenCapture::SetScreenshotFolder(std::filesystem::path folder) { Folder() = std::move(folder); }
const std::filesystem::path& ScreenCapture::screenshotFolder() { return Folder(); }

void ScreenCapture::Reset() {
    Folder().clear();
    // Destroying the writer waits for its queued pictures. Their paths were resolved when posted,
    // so clearing the folder first does not redirect them.
    WriterSlot().reset();
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!World::Current().GetService<RenderSystem>().ReadPixels(*texture)) return nullptr;
    texture->name = "Screen";
    return texture;
}

// Encodes and writes on the calling thread, so the result is known on return, at the cost of
// holding up the caller.
bool ScreenCapture::WriteLastFrame(World& world, const std::filesystem::path& file, std::string& error) {
    Texture2D frame(1, 1);
    if (!world.GetService<RenderSystem>().ReadPixels(frame)) {
        error = NO_FRAME;
        return false;
    }
    PngEncoder encoder;
    return encoder.Write(Resolve(file), frame.pixels().data(), frame.width(), frame.height(), RowOrder::BottomFirst,
                         error);
}

bool ScreenCapture::PostLastFrame(World& world, const std::filesystem::path& file, PictureWriter::Done done,
                                  std::string& error) {
    PictureWriter& writer = Writer();
    // May block until a writer returns a buffer, when all of them are in use.
    std::unique_ptr<Texture2D> frame = writer.TakeFrame();
    if (!world.GetService<RenderSystem>().ReadPixels(*frame)) {
        // Without this the pool would lose a buffer with each failed read.
        writer.GiveBack(std::move(frame));
        error = NO_FRAME;
        return false;
    }
    writer.Post(Resolve(file), std::move(frame), std::move(done));
    return true;
}

void ScreenCapture::CaptureScreenshot(const std::string& file) {
    World& world = World::Current();
    // The read is put off until the next frame has been drawn. The callback holds `world` by
    // reference, so that world must still exist when it runs.
    world.GetService<RenderSystem>().AfterNextFrame([&world, file] {
        const auto report = [file](const std::filesystem::path& written, const std::string& error) {
            if (error.empty())
                Log::Info("Screenshot written to {0}", written.string());
            else
                Log::Warning("Screenshot {0} not written: {1}", file, error);
        };
        std::string error;
        // A failed post never reaches the writer, so `done` would not be called; the same report
        // is made directly, with an empty path, as the warning uses the requested name.
        if (!PostLastFrame(world, file, report, error)) report({}, error);
    });
}

void ScreenCapture::ReportPictures() {
    // Looks at the slot itself rather than calling Writer, which would start threads just to find
    // nothing to report.
    if (PictureWriter* writer = WriterSlot().get()) writer->Report();
}

void ScreenCapture::FinishPictures() {
    PictureWriter* writer = WriterSlot().get();
    if (!writer) return;
    writer->Finish();
    // Taken after Finish, so every posted picture is included; taking them also resets the count
    // for the next call.
    const PictureWriter::Totals totals = writer->TakeTotals();
    // Nothing encoded means no averages, and no division by zero.
    if (totals.pictures == 0) return;
    const double n = double(totals.pictures);
    Log::Info("Pictures encoded: {0}, {1:.1f} ms and {2:.0f} KB each on average", totals.pictures,
              totals.encodeMs / n, double(totals.bytes) / n / 1024.0);
}

} // namespace engine

// The process-wide settings store: a sorted map in memory, bound to one file that the writer
// thread replaces durably and Open loads strictly (a corrupt file is set aside, never
// overwritten).
#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/DurableWriter.h"
#include "engine/prefs/PrefsFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// What the writer thread hands back: the newest write that ended. Snapshots end in the order
// of their generations, so the newest one says all there is to know.
struct WriteOutcome {
    std::mutex mutex;
    bool ended = false;
    std::uint64_t generation = 0;
    std::string error; // empty on success
};

struct PrefsState {
    PrefMap entries;
    std::filesystem::path file;
    // Every change counts one generation up; the store is dirty until a snapshot of the
    // current generation is on disk.
    std::uint64_t generation = 0;
    std::uint64_t savedGeneration = 0;
    // A snapshot handed to the writer whose outcome has not come back yet.
    bool writing = false;
    std::uint64_t postedGeneration = 0;
    std::shared_ptr<WriteOutcome> outcome = std::make_shared<WriteOutcome>();
    // The file is never written in this run: it could not be read (its content is unknown,
    // so writing would lose it), or the store was opened only to look.
    bool handsOff = false;
    // The last write error logged: the frame loop retries every frame while a write fails,
    // and the same line sixty times a second would bury everything else in the log.
    std::string reportedWriteError;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Bitwise for floats: writing -0 over 0 (or one NaN over another) is a change worth keeping.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    const float* fa = std::get_if<float>(&a);
    const float* fb = std::get_if<float>(&b);
    if (fa && fb) return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(*fb);
    return a == b;
}

void Store(const std::string& key, PrefValue value) {
    PrefsState& s = State();
    const auto [it, inserted] = s.entries.try_emplace(key, value);
    if (!inserted) {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    }
    ++s.generation;
}

template <class T> T Get(const std::string& key, const T& fallback) {
    const PrefMap& entries = State().entries;
    const auto it = entries.find(key);
    if (it == entries.end()) return fallback;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

void SetAside(const std::filesystem::path& file, const std::string& reason) {
    const AsideResult moved = MoveAside(file, ".corrupt-");
    if (moved.status.ok()) {
        Log::Warning("The stored settings file \"{0}\" is corrupt ({1}); moved it to \"{2}\" and "
                     "started with "
                     "empty settings",
                     file.string(), reason, moved.aside.string());
    } else {
        Log::Warning(
            "The stored settings file \"{0}\" is corrupt ({1}) and could not be moved aside ({2}); "
            "started with empty settings",
            file.string(), reason, moved.status.error);
    }
}

constexpr const char* WRITE_KEY = "prefs";

// Takes in the outcome of the newest write that ended (main thread: the log is not
// thread-safe). A failure repeating with the same reason is logged once.
void TakeOutcome(PrefsState& s) {
    std::uint64_t generation = 0;
    std::string error;
    {
        std::lock_guard lock(s.outcome->mutex);
        if (!s.outcome->ended) return;
        s.outcome->ended = false;
        generation = s.outcome->generation;
        error = std::move(s.outcome->error);
    }
    if (generation == s.postedGeneration) s.writing = false;
    if (error.empty()) {
        s.savedGeneration = std::max(s.savedGeneration, generation);
        s.reportedWriteError.clear();
        return;
    }
    if (error != s.reportedWriteError)
        Log::Error("Could not write the stored settings to \"{0}\": {1}", s.file.string(), error);
    s.reportedWriteError = error;
}

} // namespace

const char* PrefKindName(PrefKind kind) {
    switch (kind) {
    case PrefKind::Int:
        return "int";
    case PrefKind::Float:
        return "float";
    case PrefKind::String:
        return "string";
    }
    return "?";
}

void Prefs::SetInt(const std::string& key, int value) {
    Store(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Store(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Store(key, value);
}

int Prefs::GetInt(const std::string& key, int fallback) {
    return Get(key, fallback);
}
float Prefs::GetFloat(const std::string& key, float fallback) {
    return Get(key, fallback);
}
std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    return Get(key, fallback);
}

bool Prefs::HasKey(const std::string& key) {
    return State().entries.contains(key);
}

std::optional<PrefKind> Prefs::KindOf(const std::string& key) {
    const PrefMap& entries = State().entries;
    const auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return PrefKind(it->second.index());
}

void Prefs::DeleteKey(const std::string& key) {
    if (State().entries.erase(key) > 0) ++State().generation;
}

void Prefs::DeleteAll() {
    PrefsState& s = State();
    if (s.entries.empty()) return;
    s.entries.clear();
    ++s.generation;
}

std::vector<PrefEntry> Prefs::Entries() {
    std::vector<PrefEntry> entries;
    for (const auto& [key, value] : State().entries)
        entries.push_back({key, value});
    return entries;
}

bool Prefs::Open(const std::filesystem::path& file, OpenMode mode) {
    Reset();
    PrefsState& s = State();
    s.file = file;
    s.handsOff = mode == OpenMode::ReadOnly;
    const FileContent content = ReadWholeFile(file);
    if (content.missing) return true;
    if (!content.status.ok()) {
        // Not read is not corrupt: the file may hold the player's progress.
        s.handsOff = true;
        Log::Warning("The stored settings file \"{0}\" cannot be read ({1}); playing on with empty "
                     "settings in memory and leaving the file as it is",
                     file.string(), content.status.error);
        return false;
    }
    PrefsFileParse parsed = ParsePrefsFile(content.bytes);
    if (parsed.entries) {
        s.entries = std::move(*parsed.entries);
        return true;
    }
    if (mode == OpenMode::ReadOnly) {
        Log::Warning("The stored settings file \"{0}\" is corrupt ({1}); left as it is", file.string(),
                     parsed.error);
        return false;
    }
    // Not dirty: an empty file written now would say nothing the missing file does not.
    SetAside(file, parsed.error);
    return false;
}

bool Prefs::FlushInBackground() {
    PrefsState& s = State();
    TakeOutcome(s);
    if (!dirty() || s.file.empty()) return true;
    if (s.handsOff) return false;
    if (s.writing && s.postedGeneration == s.generation) return true;
    // The snapshot is taken here, on the main thread; only the disk work goes to the writer.
    auto job = [file = s.file, bytes = FormatPrefsFile(s.entries), generation = s.generation,
                outcome = s.outcome] {
        const FileStatus status = WriteFileDurably(file, bytes);
        std::lock_guard lock(outcome->mutex);
        outcome->ended = true;
        outcome->generation = generation;
        outcome->error = status.error;
    };
    DurableWriter::Shared()->Post(WRITE_KEY, std::move(job));
    s.writing = true;
    s.postedGeneration = s.generation;
    return true;
}

bool Prefs::Flush() {
    PrefsState& s = State();
    if (!s.file.empty() && !s.handsOff) FlushInBackground();
    // Also what the outbox queued: a flush is the moment before the process may be gone.
    DurableWriter::Shared()->Drain();
    TakeOutcome(s);
    if (s.file.empty()) return true;
    return !dirty();
}

bool Prefs::dirty() {
    const PrefsState& s = State();
    return s.generation != s.savedGeneration;
}

const std::filesystem::path& Prefs::file() {
    return State().file;
}

void Prefs::Reset() {
    // A write still queued for the old binding must not report into the new one.
    DurableWriter::Shared()->Drain();
    State() = PrefsState{};
}

} // namespace engine

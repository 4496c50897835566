// The process-wide settings store: a sorted map in memory, bound to one file that Flush
// replaces durably and Open loads strictly (a corrupt file is set aside, never overwritten).
#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/PrefsFile.h"

#include <bit>
#include <cstdint>

namespace engine {
namespace {

struct PrefsState {
    PrefMap entries;
    std::filesystem::path file;
    bool dirty = false;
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
    s.dirty = true;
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
    if (State().entries.erase(key) > 0) State().dirty = true;
}

void Prefs::DeleteAll() {
    PrefsState& s = State();
    if (s.entries.empty()) return;
    s.entries.clear();
    s.dirty = true;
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

bool Prefs::Flush() {
    PrefsState& s = State();
    if (!s.dirty || s.file.empty()) return true;
    if (s.handsOff) return false;
    const FileStatus status = WriteFileDurably(s.file, FormatPrefsFile(s.entries));
    if (!status.ok()) {
        if (status.error != s.reportedWriteError)
            Log::Error("Could not write the stored settings to \"{0}\": {1}", s.file.string(),
                       status.error);
        s.reportedWriteError = status.error;
        return false;
    }
    s.dirty = false;
    s.reportedWriteError.clear();
    return true;
}

bool Prefs::dirty() {
    return State().dirty;
}

const std::filesystem::path& Prefs::file() {
    return State().file;
}

void Prefs::Reset() {
    State() = PrefsState{};
}

} // namespace engine

// The stored settings: int, float and string entries per key, kept in memory and flushed to
// one file in the data folder. The last write of a key decides its kind. A flush writes a
// temporary file, syncs it and renames it over the old one, so a crash at any moment leaves
// either the old or the new file. A corrupt file is moved aside, never deleted. The writing
// itself runs on the durable writer thread (DurableWriter.h): the main thread formats the
// bytes and hands them over, so the frame that stores player data does not wait for the disk.
//
// Process-wide, main thread only. Reset() returns to an empty in-memory store for tests.
// The file format is described in PrefsFile.h.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class PrefKind { Int, Float, String };

const char* PrefKindName(PrefKind kind);

struct PrefEntry {
    std::string key;
    std::variant<int, float, std::string> value;
    PrefKind kind() const { return PrefKind(value.index()); }
};

class Prefs {
public:
    // Writing the value a key already holds (same kind, same bits) changes nothing and does
    // not make the store dirty.
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    // A missing key, or a key of another kind, yields the fallback.
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = {});

    static bool HasKey(const std::string& key);
    static std::optional<PrefKind> KindOf(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Every entry, sorted by key.
    static std::vector<PrefEntry> Entries();

    enum class OpenMode { ReadWrite, ReadOnly };
    // Binds the store to a file and loads it, replacing whatever was in memory (pending changes
    // of a previous file are dropped: flush first). A missing file gives an empty store; a
    // corrupt one (read, but not valid) is renamed aside ("<name>.corrupt-<n>", the first free
    // n), a warning is logged, and the store starts empty and clean. A file that cannot be read
    // (permission, I/O error, not a regular file) is left untouched: one warning, an empty
    // store, and no flush of this run writes it. ReadOnly never moves or writes the file.
    // A leftover "<name>.tmp" is ignored. Returns false only when the file was unreadable or
    // corrupt.
    static bool Open(const std::filesystem::path& file, OpenMode mode = OpenMode::ReadWrite);
    // Hands a snapshot of the store to the writer thread if it changed since the last one
    // handed over, and takes in the outcome of the writes that ended since the last call: a
    // failed write keeps the changes pending (the next call hands them over again) and is
    // logged here, on the calling thread, once per reason. Returns at once; false only for a
    // store bound read-only or to a file that could not be read (changes stay in memory).
    // The frame loop calls it at the end of every frame while the store is dirty.
    static bool FlushInBackground();
    // Hands over the changes, then waits until the writer has run everything posted to it (the
    // outbox's calls too). Returns false (and logs an error) when the write failed; the changes
    // stay pending for the next flush and the file keeps its old content (or already the new
    // one, if only the final folder sync failed). A failure repeating with the same reason is
    // logged once. An unbound store (before Open) keeps its changes in memory and returns
    // true. A store bound read-only, or to a file that could not be read, keeps them in memory
    // and returns false.
    static bool Flush();
    // True until the write of the newest change succeeded (and its outcome was taken in).
    static bool dirty();
    static const std::filesystem::path& file();

    // Empty, in memory, not bound to a file; waits for the writes still queued first.
    static void Reset();
};

} // namespace engine

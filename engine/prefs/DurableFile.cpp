// POSIX implementation of the durable file operations: raw descriptors so that every step's
// errno is seen, and fsync of the file before the rename and of the folder after it.
#include "engine/prefs/DurableFile.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

FileStatus Failure(std::string_view step, const fs::path& path, int err) {
    return {
        fmt::format("{0} \"{1}\": {2}", step, path.string(), std::generic_category().message(err))};
}

// Owns a descriptor; Close() reports the error that the destructor would swallow.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Returns 0 or the errno of close.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

FileStatus WriteAll(const FileDescriptor& fd, const fs::path& path, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failure("write", path, errno);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

FileStatus WriteAndSync(const fs::path& path, std::string_view bytes) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.valid()) return Failure("open", path, errno);
    if (FileStatus s = WriteAll(fd, path, bytes); !s.ok()) return s;
    if (::fsync(fd.get()) != 0) return Failure("fsync", path, errno);
    if (const int err = fd.Close(); err != 0) return Failure("close", path, err);
    return {};
}

// Makes the rename itself durable. Filesystems that cannot sync a folder say EINVAL; the
// rename is still atomic there, so that is not a failure.
FileStatus SyncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return Failure("open folder", folder, errno);
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return Failure("fsync folder", folder, errno);
    return {};
}

fs::path FolderOf(const fs::path& path) {
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

} // namespace

FileContent ReadWholeFile(const fs::path& path) {
    FileContent content;
    // Non-blocking, so that opening a named pipe returns at once; only regular files are read.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno == ENOENT || errno == ENOTDIR)
            content.missing = true;
        else
            content.status = Failure("open", path, errno);
        return content;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        content.status = Failure("inspect", path, errno);
        return content;
    }
    if (!S_ISREG(info.st_mode)) {
        content.status = {fmt::format("\"{0}\" is not a regular file", path.string())};
        return content;
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            content.status = Failure("read", path, errno);
            break;
        }
        content.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return content;
}

FileStatus WriteFileDurably(const fs::path& path, std::string_view bytes) {
    const fs::path folder = FolderOf(path);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Failure("create folder", folder, ec.value());

    fs::path temp = path;
    temp += ".tmp";
    if (FileStatus s = WriteAndSync(temp, bytes); !s.ok()) {
        ::unlink(temp.c_str());
        return s;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Failure(fmt::format("rename \"{0}\" to", temp.string()), path, err);
    }
    return SyncFolder(folder);
}

AsideResult MoveAside(const fs::path& path, std::string_view suffix) {
    for (int n = 1;; ++n) {
        fs::path aside = path;
        aside += fmt::format("{0}{1}", suffix, n);
        // symlink_status, so that even a dangling link counts as taken.
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(aside, ec);
        if (ec && status.type() != fs::file_type::not_found)
            return {aside, Failure("inspect", aside, ec.value())};
        if (fs::exists(status)) continue;
        if (::rename(path.c_str(), aside.c_str()) != 0)
            return {aside, Failure("rename", path, errno)};
        return {aside, {}};
    }
}

} // namespace engine

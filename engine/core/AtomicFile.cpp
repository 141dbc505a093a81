/*
 * Writes files through a temporary sibling and a rename, and reads files under a size cap, both on
 * raw POSIX descriptors. The writer's order is fixed: clear the old temporary, create, write,
 * fsync, callback, rename, then fsync of the folder. The flush has to precede the rename, or a
 * crash could leave the target's name on incomplete content. Before writing, it asks the
 * process-wide fault state whether to fail instead, so simulated errors take the same cleanup path
 * as real ones.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

namespace {
[[noreturn]] void Fail(int error, const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

// The atomic flag lets ErrorFor skip the lock while no fault is set; the mutex guards folder and
// error.
struct FaultState {
    std::mutex mutex;
    std::atomic<bool> on{false};
    std::string folder;
    int error = 0;
};

FaultState& Faults() {
    static FaultState state;
    return state;
}
}  // namespace

// ErrorFor compares plain text, so the prefix is stored absolute and normalized, the form the
// writer passes in. An error of 0 leaves faults off.
void FileWriteFaults::Set(const std::filesystem::path& folder, int error) {
    auto& f = Faults();
    std::lock_guard lock(f.mutex);
    f.folder = std::filesystem::absolute(folder).lexically_normal().string();
    f.error = error;
    f.on = error != 0;
}

void FileWriteFaults::Clear() {
    auto& f = Faults();
    std::lock_guard lock(f.mutex);
    f.on = false;
    f.error = 0;
    f.folder.clear();
}

int FileWriteFaults::ErrorFor(std::string_view path) {
    auto& f = Faults();
    if (!f.on) return 0;
    // A Clear between the flag test and this lock leaves an empty folder, which matches any path,
    // but error is then 0 too, so the result is still 0.
    std::lock_guard lock(f.mutex);
    return path.substr(0, f.folder.size()) == f.folder ? f.error : 0;
}

void WriteFileAtomically(const std::filesystem::path& path, const void* data, size_t size,
                         std::string_view temporarySuffix, const std::function<void()>& beforeReplace) {
    std::filesystem::path temporary = path;
    temporary += std::string(temporarySuffix);
    // A leftover of a killed run (or anything planted there, a link included) goes first; the
    // new file is then made by this call alone and never through a link.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) Fail(errno, "cannot remove", temporary);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) Fail(errno, "cannot create", temporary);
    auto abandon = [&](const char* what) {
        // close and unlink may overwrite errno, so the cause is saved first.
        int saved = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        Fail(saved, what, temporary);
    };
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t written = 0;
    const std::string absolute = std::filesystem::absolute(temporary).lexically_normal().string();
    while (written < size) {
        if (int injected = FileWriteFaults::ErrorFor(absolute)) {
            errno = injected;
            abandon("cannot write");
        }
        ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon("cannot write");
        }
        // write may take fewer bytes than asked for; the next pass resumes at the first unwritten
        // one.
        written += static_cast<size_t>(n);
    }
    // An empty file never enters the loop above, so the fault is checked here as well.
    if (size == 0) {
        if (int injected = FileWriteFaults::ErrorFor(absolute)) {
            errno = injected;
            abandon("cannot write");
        }
    }
    if (::fsync(fd) != 0) abandon("cannot flush");
    ::close(fd);
    if (beforeReplace) beforeReplace();
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temporary.c_str());
        Fail(saved, "cannot replace", path);
    }
    // Make the rename itself durable.
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced at this point, so failing to open its folder is not reported
    // as an error.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::vector<uint8_t> ReadFileLimited(const std::filesystem::path& path, size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(errno, "cannot open", path);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int saved = errno;
        ::close(fd);
        Fail(saved, "cannot read", path);
    }
    // Pipes and devices give no dependable st_size, so the limit check below needs a regular file.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw std::runtime_error("not a regular file: " + path.string());
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        throw std::runtime_error(path.string() + " holds " + std::to_string(info.st_size) +
                                 " bytes, more than the limit of " + std::to_string(maxBytes));
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            Fail(saved, "cannot read", path);
        }
        if (n == 0) break;
        // The file may grow while it is read: the limit holds for what is read, too.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            throw std::runtime_error(path.string() + " grew past the limit of " + std::to_string(maxBytes) +
                                     " bytes while it was read");
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

}  // namespace engine

#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

namespace engine {

namespace {
[[noreturn]] void Fail(int error, const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}
}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, const void* data, size_t size,
                         std::string_view temporarySuffix, const std::function<void()>& beforeReplace) {
    std::filesystem::path temporary = path;
    temporary += std::string(temporarySuffix);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail(errno, "cannot create", temporary);
    auto abandon = [&](const char* what) {
        int saved = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        Fail(saved, what, temporary);
    };
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t written = 0;
    while (written < size) {
        ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon("cannot write");
        }
        written += static_cast<size_t>(n);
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
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace engine

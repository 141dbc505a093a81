#include "persistence/save/SaveFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/core/Clock.h"

namespace Voredude::SaveService {

namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

}  // namespace

void SaveFiles::WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".partial";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno(errno, "cannot create", temporary);
    auto fail = [&](const char* what) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        ThrowErrno(error, what, temporary);
    };
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write");
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) fail("cannot flush");
    ::close(fd);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        ThrowErrno(error, "cannot replace", path);
    }
}

void SaveFiles::RemoveJournalFiles(const std::filesystem::path& databaseFile) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side = databaseFile;
        side += suffix;
        std::error_code ignored;
        std::filesystem::remove(side, ignored);
    }
}

std::filesystem::path SaveFiles::OutdatedCopyPath(const std::filesystem::path& databaseFile) {
    const std::string stamp = engine::Clock::Current().UtcNow().ToString("yyyyMMdd'T'HHmmss'Z'");
    const std::string base = databaseFile.stem().string() + ".outdated-" + stamp;
    const auto folder = databaseFile.parent_path();
    auto candidate = folder / (base + ".db");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) {
        candidate = folder / (base + "-" + std::to_string(n) + ".db");
    }
    return candidate;
}

}  // namespace Voredude::SaveService

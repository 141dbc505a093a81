/*
 * Holds an exclusive flock on a file in the data folder for as long as the returned object lives,
 * so a second process that asks for the folder is turned away at once. The destructor closes the
 * descriptor and the lock goes with it; the file stays behind.
 */
#include "persistence/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ZizivodiVuruv::Database {

std::unique_ptr<DataFolderLock> DataFolderLock::TryAcquire(const std::filesystem::path& folder,
                                                           Result& result, std::string& error) {
    const auto path = folder / FileName;
    // There is no O_TRUNC because the lock is not yet held and the file may carry the holder's
    // process id. O_CLOEXEC keeps a program started with exec from inheriting the lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        result = Result::Failed;
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno, so it is saved first.
        const int saved = errno;
        ::close(fd);
        result = saved == EWOULDBLOCK ? Result::HeldByAnotherProcess : Result::Failed;
        error = saved == EWOULDBLOCK ? "the game is already running with the data folder " + folder.string()
                                     : "cannot lock " + path.string() + ": " + std::strerror(saved);
        return nullptr;
    }
    // The holder's process id, for a person looking at the folder.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] auto written = ::write(fd, pid.data(), pid.size());
    }
    result = Result::Acquired;
    error.clear();
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    ::close(fd_);
}

}  // namespace ZizivodiVuruv::Database

#pragma once
// One running game per data folder: two processes writing one save would fight over its
// locks and each would overwrite the other's progress. The lock is the file "petshop.lock" in
// the data folder, held (flock) for the life of this object; a killed process drops it at once.
#include <filesystem>
#include <memory>
#include <string>

namespace ZizivodiVuruv::Database {

class DataFolderLock {
public:
    static constexpr const char* FileName = "petshop.lock";

    enum class Result { Acquired, HeldByAnotherProcess, Failed };

    // Takes the folder's lock; `error` says why when it was not taken.
    static std::unique_ptr<DataFolderLock> TryAcquire(const std::filesystem::path& folder, Result& result,
                                                      std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace ZizivodiVuruv::Database

#pragma once
// Replaces a file's content so that a crash at any moment leaves either the old file or the
// new one: the bytes go to a temporary file beside it, are flushed to the disk, and the
// temporary file is renamed over the target.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

// Throws std::system_error (naming the file) when any step fails; the temporary file is removed
// then. `beforeReplace` runs after the flush, just before the rename (for files with side files
// that must not outlive the old content). The temporary file is created afresh (a leftover of a
// killed run is removed first) and never through a symbolic link.
void WriteFileAtomically(const std::filesystem::path& path, const void* data, size_t size,
                         std::string_view temporarySuffix = ".tmp",
                         const std::function<void()>& beforeReplace = {});

// Reads a whole file, refusing one larger than `maxBytes` (std::runtime_error naming the file
// and its size) before anything is read.
std::vector<uint8_t> ReadFileLimited(const std::filesystem::path& path, size_t maxBytes);

// Writes that fail as a full disk or a broken medium would, for the game's own files below a
// folder: the atomic writes above and every SQLite file write honour it. Off unless a test
// turns it on.
class FileWriteFaults {
public:
    // Every write to a file whose absolute path starts with `prefix` fails with `error` (ENOSPC:
    // a full disk) until cleared: a folder, or a file with its side files ("x.db" covers
    // "x.db-wal" and "x.db.rewrite" too).
    static void Set(const std::filesystem::path& prefix, int error);
    static void Clear();
    // The error a write to `path` must fail with, or 0.
    static int ErrorFor(std::string_view path);
};

class ScopedFileWriteFault {
public:
    ScopedFileWriteFault(const std::filesystem::path& folder, int error) {
        FileWriteFaults::Set(folder, error);
    }
    ~ScopedFileWriteFault() { FileWriteFaults::Clear(); }
    ScopedFileWriteFault(const ScopedFileWriteFault&) = delete;
    ScopedFileWriteFault& operator=(const ScopedFileWriteFault&) = delete;
};

}  // namespace engine

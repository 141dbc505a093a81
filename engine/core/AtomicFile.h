#pragma once
// Replaces a file's content so that a crash at any moment leaves either the old file or the
// new one: the bytes go to a temporary file beside it, are flushed to the disk, and the
// temporary file is renamed over the target.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

// Throws std::system_error (naming the file) when any step fails; the temporary file is removed
// then. `beforeReplace` runs after the flush, just before the rename (for files with side files
// that must not outlive the old content).
void WriteFileAtomically(const std::filesystem::path& path, const void* data, size_t size,
                         std::string_view temporarySuffix = ".tmp",
                         const std::function<void()>& beforeReplace = {});

}  // namespace engine

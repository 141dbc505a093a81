#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Voredude::SaveService {

// File steps of the save that must survive a crash at any moment.
class SaveFiles {
public:
    // Writes the bytes to a temporary file beside `path`, flushes it and renames it over `path`:
    // a crash leaves the old file or the new one. Throws std::system_error on failure.
    static void WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
    // Removes the journal files SQLite keeps beside a database file.
    static void RemoveJournalFiles(const std::filesystem::path& databaseFile);
    // "<stem>.outdated-<yyyyMMddTHHmmssZ>.db" beside the file (with "-2", "-3"... when taken).
    static std::filesystem::path OutdatedCopyPath(const std::filesystem::path& databaseFile);
};

}  // namespace Voredude::SaveService

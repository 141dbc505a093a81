/*
 * Carries out the file steps around a save database: replacing a file whole, deleting SQLite's
 * side files and naming the copy of an outdated save.
 */
#include "persistence/save/SaveFiles.h"

#include <system_error>

#include "engine/core/AtomicFile.h"
#include "persistence/DatabaseFiles.h"

namespace Voredude::SaveService {

void SaveFiles::WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    engine::WriteFileAtomically(path, bytes.data(), bytes.size(), ".partial");
}

void SaveFiles::RemoveJournalFiles(const std::filesystem::path& databaseFile) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side = databaseFile;
        // Appending with += keeps the full file name, so "a.db" becomes "a.db-wal"; the error code
        // overload below does not throw when a side file is absent.
        side += suffix;
        std::error_code ignored;
        std::filesystem::remove(side, ignored);
    }
}

std::filesystem::path SaveFiles::OutdatedCopyPath(const std::filesystem::path& databaseFile) {
    return ZizivodiVuruv::Database::DatabaseFiles::AsidePath(databaseFile, "outdated");
}

}  // namespace Voredude::SaveService

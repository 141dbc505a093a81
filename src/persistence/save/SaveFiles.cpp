#include "persistence/save/SaveFiles.h"

#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Clock.h"

namespace Voredude::SaveService {

void SaveFiles::WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    engine::WriteFileAtomically(path, bytes.data(), bytes.size(), ".partial");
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

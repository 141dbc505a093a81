#include "persistence/DatabaseFiles.h"

#include <system_error>

#include "engine/core/Clock.h"
#include "engine/db/Sqlite.h"

namespace ZizivodiVuruv::Database {

namespace fs = std::filesystem;

fs::path DatabaseFiles::AsidePath(const fs::path& databaseFile, const std::string& kind) {
    const std::string stamp = engine::Clock::Current().UtcNow().ToString("yyyyMMdd'T'HHmmss'Z'");
    const std::string base = databaseFile.stem().string() + "." + kind + "-" + stamp;
    const auto folder = databaseFile.parent_path();
    auto candidate = folder / (base + ".db");
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        candidate = folder / (base + "-" + std::to_string(n) + ".db");
    }
    return candidate;
}

std::optional<std::string> DatabaseFiles::Problem(const fs::path& databaseFile) {
    std::error_code ec;
    const auto status = fs::symlink_status(databaseFile, ec);
    if (!fs::exists(status)) return std::nullopt;
    if (!fs::is_regular_file(status)) return std::string("it is not a regular file");
    try {
        // Not created when missing, and nothing is written (a WAL left by a kill is recovered,
        // as any connection would).
        engine::SqliteConnection check(databaseFile.string(), engine::SqliteConnection::ReadWrite);
        std::string result = check.IntegrityCheck();
        if (result != "ok") return "it fails the integrity check: " + result;
    } catch (const engine::SqliteException& e) {
        // Only a file SQLite opened and found to be no database, or damaged, is set aside. One it
        // cannot open at all (no permission, no file descriptor left, a path too long) may be a
        // healthy save: the open itself reports it and the start stops.
        const int code = e.ResultCode();
        if (code == 11 /* SQLITE_CORRUPT */ || code == 26 /* SQLITE_NOTADB */) return std::string(e.what());
        return std::nullopt;
    }
    return std::nullopt;
}

fs::path DatabaseFiles::MoveAside(const fs::path& databaseFile) {
    const auto aside = AsidePath(databaseFile, "damaged");
    std::error_code ec;
    fs::rename(databaseFile, aside, ec);
    if (ec) {
        throw std::system_error(ec, "cannot move " + databaseFile.string() + " aside to " + aside.string());
    }
    // The journal files belong to the damaged content: they go with it, never onto a new file.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = databaseFile;
        side += suffix;
        if (!fs::exists(fs::symlink_status(side, ec))) continue;
        fs::path sideAside = aside;
        sideAside += suffix;
        fs::rename(side, sideAside, ec);
        if (ec) fs::remove_all(side, ec);
    }
    return aside;
}

}  // namespace ZizivodiVuruv::Database

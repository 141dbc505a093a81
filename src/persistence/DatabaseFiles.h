#pragma once
// File steps around a database file: where a copy set aside goes, and the check a file passes
// before the game opens it.
#include <filesystem>
#include <optional>
#include <string>

namespace ZizivodiVuruv::Database {

class DatabaseFiles {
public:
    // "<stem>.<kind>-<yyyyMMddTHHmmssZ>.db" beside the file, in UTC ("-2", "-3"... when taken).
    static std::filesystem::path AsidePath(const std::filesystem::path& databaseFile,
                                           const std::string& kind);
    // Why SQLite cannot use the file (it cannot be opened, is not a database, or fails the
    // integrity check), or nothing when it can. A missing file is fine: it is made on first use.
    static std::optional<std::string> Problem(const std::filesystem::path& databaseFile);
    // Moves the file, with its journal files, to AsidePath(file, "damaged") and returns where it
    // went. Throws std::system_error naming both paths when it cannot be moved.
    static std::filesystem::path MoveAside(const std::filesystem::path& databaseFile);
};

}  // namespace ZizivodiVuruv::Database

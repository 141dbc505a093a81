#pragma once
// Fresh folders and scoped settings for database tests.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Folders.h"
#include "persistence/DataMigration.h"

namespace persistence_test {

// Makes a fresh folder "<prefix>-XXXXXX" under the system's temporary folder. Throws when it
// could not be made, so no test runs against a folder that is not there.
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("could not make a temporary folder from '" + pattern + "'");
    return pattern;
}

// A fresh temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "petshop-db") : path_(MakeTempFolder(prefix)) {}
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Points the persistent data folder at a fresh temporary folder for the scope.
class ScopedDataFolder {
public:
    ScopedDataFolder() { engine::Folders::SetPersistentDataPath(folder_.Path()); }
    ~ScopedDataFolder() { engine::Folders::SetPersistentDataPath({}); }
    const std::filesystem::path& Path() const { return folder_.Path(); }
    std::string File(const std::string& name) const { return folder_.File(name); }

private:
    TempFolder folder_;
};

class ScopedVersions {
public:
    explicit ScopedVersions(ZizivodiVuruv::Database::PackageVersions versions) {
        ZizivodiVuruv::Database::DataMigration::SetVersionSource([versions] { return versions; });
    }
    ~ScopedVersions() { ZizivodiVuruv::Database::DataMigration::SetVersionSource(nullptr); }
};

class ScopedMigrationMethod {
public:
    explicit ScopedMigrationMethod(ZizivodiVuruv::Database::DataMigrationMethod method)
        : id_(ZizivodiVuruv::Database::DataMigrationMethods::Add(std::move(method))) {}
    ~ScopedMigrationMethod() { ZizivodiVuruv::Database::DataMigrationMethods::Remove(id_); }
    ScopedMigrationMethod(const ScopedMigrationMethod&) = delete;
    ScopedMigrationMethod& operator=(const ScopedMigrationMethod&) = delete;

private:
    int id_;
};

}  // namespace persistence_test

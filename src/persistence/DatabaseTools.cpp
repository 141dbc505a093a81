/*
 * Deletes, copies and restores the contents of the persistent data folder directly on disk. Saving
 * mirrors the folder tree into a numbered slot below that same folder, and loading clears the live
 * data and mirrors the slot back. Both directions translate each path by taking it relative to one
 * root and appending it to the other. Because the slots live inside the folder being copied and
 * cleared, the snapshot folder has to be left out at the top level. Nothing here closes a database
 * connection, so callers do that first.
 */
#include "persistence/DatabaseTools.h"

#include <stdexcept>

#include "engine/core/Folders.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "persistence/SQLDatabase.h"

namespace fs = std::filesystem;

namespace ZizivodiVuruv::Database {

namespace {

constexpr const char* SnapshotsFolder = "Snapshots";

// Whether a direct subfolder of the data folder is the snapshot folder. Only its own name
// counts, so a data folder whose path happens to contain the word is still copied and cleared.
bool IsSnapshotsFolder(const fs::path& folder) {
    return folder.filename() == SnapshotsFolder;
}

// Works on the path text alone, without touching the disk. With root /data, /data/a/b.db gives
// a/b.db, while /other/x gives ../other/x and is refused, so a translated path can't climb out of
// its target root.
fs::path Below(const fs::path& path, const fs::path& root) {
    fs::path relative = path.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") {
        throw std::invalid_argument(path.string() + " is not inside " + root.string());
    }
    return relative;
}

}  // namespace

std::vector<SQLDatabase*> DatabaseTools::InstancedDatabases() {
    return SQLDatabase::InstancedDatabases();
}

// Looks at direct children only and compares just the last extension: game.db is deleted, while
// game.db.bak and anything in a subfolder stay.
void DatabaseTools::ClearDB() {
    for (const auto& entry : fs::directory_iterator(engine::Folders::PersistentDataPath())) {
        if (entry.is_regular_file() && entry.path().extension() == ".db") {
            engine::Log::Info(entry.path().string());
            fs::remove(entry.path());
        }
    }
}

void DatabaseTools::ClearPreferences() {
    engine::Preferences::Instance().DeleteAll();
}

void DatabaseTools::ClearPersistentFiles() {
    const fs::path root = engine::Folders::PersistentDataPath();
    // Entries are gathered before the first deletion, so the folder isn't changed while it is
    // being iterated.
    std::vector<fs::path> folders, files;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.is_directory()) {
            if (!IsSnapshotsFolder(entry.path())) folders.push_back(entry.path());
        } else {
            files.push_back(entry.path());
        }
    }
    for (const auto& folder : folders) fs::remove_all(folder);
    for (const auto& file : files) fs::remove(file);
    engine::Log::Info("Cleared all data with success!");
}

fs::path DatabaseTools::GetSnapshotPath(int snapshotIndex) {
    return engine::Folders::PersistentDataPath() / SnapshotsFolder /
           engine::Format("Snapshot_{0}", snapshotIndex);
}

void DatabaseTools::SaveSnapshot(int snapshotIndex) {
    const fs::path slot = GetSnapshotPath(snapshotIndex);
    fs::create_directories(slot);
    // The slot must start empty: copy_file without options throws when its target exists, and
    // files from an earlier save would otherwise mix with the new ones.
    fs::remove_all(slot);
    fs::create_directories(slot);
    const fs::path root = engine::Folders::PersistentDataPath();
    for (const auto& entry : fs::directory_iterator(root)) {
        // Without this exclusion the copy would descend into the slot it is filling.
        if (!entry.is_directory() || IsSnapshotsFolder(entry.path())) continue;
        fs::create_directories(PathInSnapshot(entry.path(), snapshotIndex));
        CopyRecursivelyToSnapshot(snapshotIndex, entry.path());
    }
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.is_regular_file()) fs::copy_file(entry.path(), PathInSnapshot(entry.path(), snapshotIndex));
    }
}

// An empty slot is no error, since remove_all does nothing for a missing path.
void DatabaseTools::ClearSnapshot(int snapshotIndex) {
    fs::remove_all(GetSnapshotPath(snapshotIndex));
}

void DatabaseTools::LoadSnapshot(int snapshotIndex) {
    const fs::path slot = GetSnapshotPath(snapshotIndex);
    // Checked first: clearing the data and then finding no snapshot would lose the save.
    if (!fs::is_directory(slot)) {
        throw fs::filesystem_error("no snapshot in this slot", slot,
                                   std::make_error_code(std::errc::no_such_file_or_directory));
    }
    // This spares the snapshot folder, so the slot survives, and it removes the files that
    // copy_file would otherwise refuse to overwrite.
    ClearPersistentFiles();
    CopyRecursivelyFromSnapshot(snapshotIndex, slot);
}

// For slot 2, a/b.db below the data folder maps to Snapshots/Snapshot_2/a/b.db; PathInDataPath is
// the inverse.
fs::path DatabaseTools::PathInSnapshot(const fs::path& path, int snapshotIndex) {
    return GetSnapshotPath(snapshotIndex) / Below(path, engine::Folders::PersistentDataPath());
}

fs::path DatabaseTools::PathInDataPath(const fs::path& path, int snapshotIndex) {
    return engine::Folders::PersistentDataPath() / Below(path, GetSnapshotPath(snapshotIndex));
}

void DatabaseTools::CopyRecursivelyToSnapshot(int snapshotIndex, const fs::path& sourceDirectory) {
    for (const auto& entry : fs::directory_iterator(sourceDirectory)) {
        if (!entry.is_directory()) continue;
        // The target folder is made before descending because copy_file doesn't create missing
        // parents. This also preserves empty folders.
        fs::create_directories(PathInSnapshot(entry.path(), snapshotIndex));
        CopyRecursivelyToSnapshot(snapshotIndex, entry.path());
    }
    for (const auto& entry : fs::directory_iterator(sourceDirectory)) {
        if (entry.is_regular_file()) fs::copy_file(entry.path(), PathInSnapshot(entry.path(), snapshotIndex));
    }
}

// The first call passes the slot itself, so its direct files land at the top of the data folder.
void DatabaseTools::CopyRecursivelyFromSnapshot(int snapshotIndex, const fs::path& sourceDirectory) {
    for (const auto& entry : fs::directory_iterator(sourceDirectory)) {
        if (!entry.is_directory()) continue;
        fs::create_directories(PathInDataPath(entry.path(), snapshotIndex));
        CopyRecursivelyFromSnapshot(snapshotIndex, entry.path());
    }
    for (const auto& entry : fs::directory_iterator(sourceDirectory)) {
        if (entry.is_regular_file()) fs::copy_file(entry.path(), PathInDataPath(entry.path(), snapshotIndex));
    }
}

}  // namespace ZizivodiVuruv::Database

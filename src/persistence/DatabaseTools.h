#pragma once
// File operations on the persistent data folder for testers: delete the database files, the
// preferences or all persistent data, and keep snapshots of the whole folder in
// "Snapshots/Snapshot_<n>". Only the tester panel reaches these (DatabaseQATools); nothing in
// the game's normal path calls them. File-system errors throw std::filesystem::filesystem_error
// and leave whatever was already done.
#include <filesystem>
#include <vector>

namespace ZizivodiVuruv::Database {

class SQLDatabase;

class DatabaseTools {
public:
    // Every database object alive in the process.
    static std::vector<SQLDatabase*> InstancedDatabases();

    static void ClearDB();
    static void ClearPreferences();
    static void ClearPersistentFiles();

    static std::filesystem::path GetSnapshotPath(int snapshotIndex);
    static void SaveSnapshot(int snapshotIndex);
    static void ClearSnapshot(int snapshotIndex);
    // Restores a snapshot over the persistent data folder. An empty slot is refused before
    // anything is deleted.
    static void LoadSnapshot(int snapshotIndex);

    static std::filesystem::path PathInSnapshot(const std::filesystem::path& path, int snapshotIndex);
    static std::filesystem::path PathInDataPath(const std::filesystem::path& path, int snapshotIndex);
    static void CopyRecursivelyToSnapshot(int snapshotIndex, const std::filesystem::path& sourceDirectory);
    static void CopyRecursivelyFromSnapshot(int snapshotIndex, const std::filesystem::path& sourceDirectory);
};

}  // namespace ZizivodiVuruv::Database

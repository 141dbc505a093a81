/*
 * Exercises the tools that save, load and clear copies of the data folder, first directly and then
 * through the entries of the QA menu. Each test works in a temporary data folder, and the snapshot
 * slots live inside that same folder, so saving, loading and clearing all have to leave the
 * Snapshots directory out. The QA tests add an engine and a provider with an open database,
 * because those actions also close connections and quit the game. A later start is played by a
 * second engine and provider on the same path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/DatabaseProvider.h"
#include "persistence/DatabaseQATools.h"
#include "persistence/DatabaseTools.h"
#include "persistence/SQLDatabase.h"

namespace fs = std::filesystem;
using namespace ZizivodiVuruv::Database;

namespace {

// Makes the parent folders first, since an output stream creates a file but not the directories
// above it.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}
// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Snapshots : public ::testing::Test {
protected:
    // Two files at the top and two at different depths, so that a copy which stops at the first
    // level of folders is noticed.
    void SetUp() override {
        WriteFile(Data() / "SaveData.db", "save");
        WriteFile(Data() / "prefs.json", "{}");
        WriteFile(Data() / "Bundles" / "Android" / "pets.bundle", "bundle");
        WriteFile(Data() / "Bundles" / "Android" / "deep" / "more.bin", "more");
    }
    fs::path Data() const { return folder_.Path(); }

    persistence_test::ScopedDataFolder folder_;
};

}  // namespace

TEST_F(Snapshots, SaveAndLoadMirrorTheWholeFolderWithNestedSubfolders) {
    DatabaseTools::SaveSnapshot(2);
    const fs::path slot = Data() / "Snapshots" / "Snapshot_2";
    EXPECT_EQ(DatabaseTools::GetSnapshotPath(2), slot);
    EXPECT_EQ(ReadFile(slot / "Bundles" / "Android" / "deep" / "more.bin"), "more");
    // The slot lies inside the folder being copied; without leaving Snapshots out, each save would
    // copy the older snapshots, and itself, into the new one.
    EXPECT_FALSE(fs::exists(slot / "Snapshots"));

    // Three kinds of difference are made: a changed file, an extra file and a missing folder.
    // Loading has to undo them all, so it must delete as well as copy.
    WriteFile(Data() / "SaveData.db", "changed");
    WriteFile(Data() / "extra.txt", "new");
    fs::remove_all(Data() / "Bundles");
    DatabaseTools::LoadSnapshot(2);
    EXPECT_EQ(ReadFile(Data() / "SaveData.db"), "save");
    EXPECT_FALSE(fs::exists(Data() / "extra.txt"));
    EXPECT_EQ(ReadFile(Data() / "Bundles" / "Android" / "pets.bundle"), "bundle");
    EXPECT_EQ(ReadFile(Data() / "Bundles" / "Android" / "deep" / "more.bin"), "more");
    EXPECT_TRUE(fs::exists(slot));  // the snapshots themselves stay
}

// The slot is emptied before it is filled again. Copying over the old content would leave
// prefs.json behind from the first save.
TEST_F(Snapshots, SavingASlotAgainKeepsOnlyTheSecondCopy) {
    DatabaseTools::SaveSnapshot(2);
    fs::remove(Data() / "prefs.json");
    WriteFile(Data() / "SaveData.db", "second");
    DatabaseTools::SaveSnapshot(2);
    EXPECT_EQ(ReadFile(DatabaseTools::GetSnapshotPath(2) / "SaveData.db"), "second");
    EXPECT_FALSE(fs::exists(DatabaseTools::GetSnapshotPath(2) / "prefs.json"));
}

TEST_F(Snapshots, LoadingAnEmptySlotIsRefusedBeforeAnythingIsDeleted) {
    // Loading replaces the current data, so the slot has to be checked before the first deletion;
    // otherwise an empty slot would cost the player everything.
    EXPECT_THROW(DatabaseTools::LoadSnapshot(4), fs::filesystem_error);
    EXPECT_EQ(ReadFile(Data() / "SaveData.db"), "save");
    EXPECT_TRUE(fs::exists(Data() / "Bundles" / "Android" / "pets.bundle"));
}

TEST_F(Snapshots, ClearingKeepsSnapshotsAndClearDbTakesOnlyTopLevelDatabaseFiles) {
    DatabaseTools::SaveSnapshot(1);
    // A database file below the top level, which ClearDB must leave alone while it removes
    // SaveData.db.
    WriteFile(Data() / "Bundles" / "old.db", "nested");
    DatabaseTools::ClearDB();
    EXPECT_FALSE(fs::exists(Data() / "SaveData.db"));
    EXPECT_TRUE(fs::exists(Data() / "prefs.json"));
    EXPECT_TRUE(fs::exists(Data() / "Bundles" / "old.db"));

    // Goes further than ClearDB and removes files and folders of all kinds, with the snapshots as
    // the exception.
    DatabaseTools::ClearPersistentFiles();
    EXPECT_FALSE(fs::exists(Data() / "prefs.json"));
    EXPECT_FALSE(fs::exists(Data() / "Bundles"));
    EXPECT_TRUE(fs::exists(DatabaseTools::GetSnapshotPath(1) / "SaveData.db"));
    DatabaseTools::ClearSnapshot(1);
    EXPECT_FALSE(fs::exists(DatabaseTools::GetSnapshotPath(1)));
}

TEST_F(Snapshots, PathsMapBetweenTheDataFolderAndASlot) {
    const fs::path inData = Data() / "Bundles" / "Android" / "pets.bundle";
    const fs::path inSlot = DatabaseTools::GetSnapshotPath(3) / "Bundles" / "Android" / "pets.bundle";
    // The part of the path below the data folder is kept and moved under Snapshots/Snapshot_3;
    // PathInDataPath does the reverse.
    EXPECT_EQ(DatabaseTools::PathInSnapshot(inData, 3), inSlot);
    EXPECT_EQ(DatabaseTools::PathInDataPath(inSlot, 3), inData);
    // A path outside the data folder has no relative place in a slot, so it is refused.
    EXPECT_THROW(DatabaseTools::PathInSnapshot("/elsewhere/file", 3), std::invalid_argument);
}

TEST(DatabaseQATools, ClearDatabasesClosesConnectionsQuitsAndTheNextStartIsANewInstall) {
    engine::Engine engine;
    persistence_test::ScopedDataFolder folder;
    persistence_test::ScopedVersions versions{PackageVersions{"1.0.0", {}}};
    auto provider = std::make_unique<DatabaseProvider>("GameData", folder.File("GameData.db"),
                                                       DataMigrationOptions::OnlyRegisterVersion, false);
    // Gives the provider frames to write its version record before the databases are cleared.
    engine.RunFrames(5);
    auto& db = static_cast<SQLDatabase&>(provider->GetDatabase(false));

    DatabaseQATools::ClearDbQaTool();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(engine.IsQuitting());
    EXPECT_FALSE(fs::exists(folder.File("GameData.db")));
    // The reference db points into the provider, so the provider may go only after the checks
    // above, and it must be gone before the next start opens the same path.
    provider.reset();

    // The next start.
    engine::Engine restarted;
    // A different version makes the outcome clear: a surviving file would still name 1.0.0 as the
    // first installation, while a fresh one names 2.0.0.
    persistence_test::ScopedVersions newer{PackageVersions{"2.0.0", {}}};
    DatabaseProvider next("GameData", folder.File("GameData.db"), DataMigrationOptions::OnlyRegisterVersion,
                          false);
    restarted.RunFrames(5);
    ObjectTableConnection raw(folder.File("GameData.db"));
    auto first = raw.Table<FirstInstallationDao>();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Version, "2.0.0");
}

TEST(DatabaseQATools, EntriesCarryTheirTextsAndLabelsShowTheSlotState) {
    engine::Engine engine;
    persistence_test::ScopedDataFolder folder;
    auto entries = DatabaseQATools::Entries();
    // Three general entries, then four for each of five slots, 23 in all. Slot 1 takes indexes 3
    // to 6, which puts its load entry at 6.
    ASSERT_EQ(entries.size(), 3u + 4u * 5u);
    EXPECT_EQ(entries[0].text, "clear databases");
    EXPECT_EQ(entries[1].text, "clear Preferences");
    EXPECT_EQ(entries[2].text, "clear All Persistent Data");
    EXPECT_EQ(entries[2].colour, engine::Color(1, 0.46f, 0.46f));
    EXPECT_EQ(entries[6].name, "QaToolsLoad1");
    EXPECT_EQ(entries[6].text, "Load 1\n(And quit)");

    auto label = DatabaseQATools::SnapshotQAToolsLabel(5);
    // The result is read without running a frame, so the label's task has to be complete when it
    // is returned.
    EXPECT_EQ(label.Result(), "snapshot 5\n<color=\"red\">EMPTY</color>");
    DatabaseQATools::SaveSnapshotQaTool(5);
    auto full = DatabaseQATools::SnapshotQAToolsLabel(5);
    EXPECT_EQ(full.Result(), "snapshot 5\n<color=\"green\">OK</color>");
    DatabaseQATools::ClearSnapshotQaTool(5);
    DatabaseQATools::ClearSnapshotQaTool(5);  // an empty slot: nothing happens
    EXPECT_FALSE(fs::exists(DatabaseTools::GetSnapshotPath(5)));
}

// "Load n (And quit)" on an empty slot changes nothing: the databases stay open, the files
// stay, the game keeps running; on a full slot it loads and quits.
TEST(DatabaseQATools, LoadOfAnEmptySlotClosesNothingAndLoadOfAFullOneQuits) {
    engine::Engine engine;
    persistence_test::ScopedDataFolder folder;
    persistence_test::ScopedVersions versions{PackageVersions{"1.0.0", {}}};
    auto provider = std::make_unique<DatabaseProvider>("GameData", folder.File("GameData.db"),
                                                       DataMigrationOptions::OnlyRegisterVersion, false);
    engine.RunFrames(5);
    auto& db = static_cast<SQLDatabase&>(provider->GetDatabase(false));
    auto entries = DatabaseQATools::Entries();
    // Runs an entry as a button press would, found by name so that the order of the list does not
    // matter. FAIL leaves only this lambda, not the test, and needs it to return void.
    auto press = [&](const std::string& name) {
        for (auto& entry : entries) {
            if (entry.name == name) return entry.action();
        }
        FAIL() << "no entry " << name;
    };

    engine::LogCapture log;
    press("QaToolsLoad3");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "There is no snapshot 3 to load"));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_FALSE(engine.IsQuitting());
    EXPECT_TRUE(fs::exists(folder.File("GameData.db")));

    // Slot 3 is filled while the database is open, and then the same entry that was refused above
    // goes through.
    press("QaToolsSave3");
    press("QaToolsLoad3");
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(engine.IsQuitting());
    // The file is there because loading put the saved copy back after the connection was closed.
    EXPECT_TRUE(fs::exists(folder.File("GameData.db")));
    provider.reset();
    DatabaseTools::ClearSnapshot(3);
}

// Progress must not be lost to bad luck or to a hostile file: a failing disk, a lock another
// program holds, a damaged database, a crafted cloud copy. Faults are injected at the file layer
// (engine::FileWriteFaults), locks are held by a second real connection.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/sdk/CloudFolderStorage.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "persistence/SQLDatabase.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveService.h"
#include "services/storage/CloudFolderStorageService.h"

using namespace Voredude::SaveService;
using engine::sdk::CloudFolderStorage;
using save_test::CoreSaveDao;
using save_test::ReadTable;
using Voredude::Storage::CloudFolderStorageService;

namespace {

// The tests plant and inspect cloud files under the storage service's own local user id, so both
// sides look at the same stored save.
const std::string User = CloudFolderStorageService::LocalUserId;
// Written both as the planted copy's core id and as its "guid" metadata, so a check on the id
// tells whether the cloud save or the device save is in play.
const char* RemoteId = "0b1c2d3e-4f50-4a6b-8c7d-8e9fa0b1c2d3";

// Reads in binary mode so that the bytes can be compared exactly. A file that cannot be opened
// gives an empty vector, not an error.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A save service over a fresh data folder, with the cloud folder stand-in switched on.
class Reliability {
public:
    // Passing false leaves the service unbuilt, so a test can first put a damaged file in the
    // save's place and then call Start() itself.
    explicit Reliability(bool setUp = true) {
        if (setUp) Start();
    }

    void Start() {
        service_ = std::make_unique<SaveService>(harness_.Provider(),
                                                 std::make_unique<SaveConflictResolver>(), storage_);
        // Connected before SetupAsync, so a problem reported during setup would be recorded too.
        // Tests compare the whole notices_ vector, which checks the number and order of notices as
        // well as their text.
        problems_ =
            service_->OnSaveProblem.Connect([this](const std::string& text) { notices_.push_back(text); });
        auto setup = service_->SetupAsync();
        harness_.Await(setup);
        harness_.Drain();
    }

    PetShopSaveData& Shops() { return *service_->SaveData()->GetData<PetShopSaveData>(); }
    std::string CoreId() const { return service_->SaveData()->GetData<CoreSaveData>()->Id(); }
    // Asking for the record first makes sure it exists before its level count is set. The drain
    // then lets the write run, so LevelsOnDisk() can be checked right after.
    void Play(int levels) {
        Shops().GetData("pet_shop_001");
        Shops().SetLevelsCompleted("pet_shop_001", levels, 0, false);
        harness_.Drain();
    }
    // Reads the table from the save file itself, not from the service's memory, so it shows what
    // was really written. The -1 for an absent row cannot be confused with a shop that has 0
    // completed levels.
    int LevelsOnDisk() {
        for (const auto& shop : ReadTable<save_test::PetShopDao>(harness_.SaveFile()))
            if (shop.PetShopKey == "pet_shop_001") return shop.LevelsCompleted;
        return -1;
    }

    // The cloud copy another device played further.
    void PutPlayedCloudCopy(std::string extraSql = {}, int levels = 9) {
        // Two days past the harness start time, so the cloud copy is newer than a device save
        // stamped at the start, as well as further on: 9 levels by default.
        const auto saved = save_test::StartTime + engine::TimeSpan(2, 0, 0, 0);
        save_test::SaveFileContent content;
        content.core = CoreSaveDao{RemoteId, "1.0", true, saved};
        content.petShops.emplace_back("pet_shop_001", levels, 0, false, false, 0, saved, "Rex");
        content.extraSql = std::move(extraSql);
        PutCloud(save_test::MakeSaveFileBytes(harness_.Folder(), content),
                 {{"guid", RemoteId}, {"save_date", saved.ToString()}});
    }
    // Writes straight to the cloud folder without going through the save service. Take an upload
    // count after this call, not before, so that the planted file cannot be mistaken for an upload
    // by the service.
    void PutCloud(std::vector<uint8_t> bytes, std::map<std::string, std::string> metadata) {
        auto upload = cloud_->UploadAsync(User, "SaveData.db", std::move(bytes), std::move(metadata));
        harness_.Await(upload);
    }
    // Gives nullopt both when the cloud file has no metadata and when the metadata lacks a "guid"
    // entry.
    std::optional<std::string> CloudGuid() const {
        auto metadata = cloud_->DownloadMetadata(User, "SaveData.db");
        if (!metadata || !metadata->count("guid")) return std::nullopt;
        return metadata->at("guid");
    }
    // Reads the id out of the uploaded database itself, so it can be checked against the metadata.
    // The bytes pass through a scratch file in the harness folder, so call it only when no write
    // fault is active on that folder.
    std::string CloudFileCoreId() {
        const auto path = harness_.Folder() / "cloud-check.db";
        const auto bytes = cloud_->Download(User, "SaveData.db");
        engine::WriteFileAtomically(path, bytes.data(), bytes.size());
        auto rows = ReadTable<CoreSaveDao>(path);
        std::filesystem::remove(path);
        return rows.empty() ? std::string("<none>") : rows[0].Id;
    }

    SaveConflictInfo Compare() {
        auto compare = service_->GetSaveConflictInfoAsync();
        return harness_.Await(compare);
    }

    // Member order matters. cloud_ is built from cloudFolder_ and storage_ from cloud_, so each
    // must follow its source. Destruction runs backwards: problems_ disconnects first, while
    // notices_, which its callback fills, still exists, and the service goes before the storage
    // and the harness.
    save_test::SaveHarness harness_;
    persistence_test::TempFolder cloudFolder_;
    std::shared_ptr<CloudFolderStorage> cloud_ = std::make_shared<CloudFolderStorage>(cloudFolder_.Path());
    CloudFolderStorageService storage_{cloud_};
    std::unique_ptr<SaveService> service_;
    std::vector<std::string> notices_;
    engine::ScopedConnection problems_;
};

}  // namespace

// The device has 3 levels and the cloud copy 9 under another id, which makes a real conflict. The
// player's choice of the cloud copy then fails at the file write, and neither save may be damaged
// by it.
TEST(SaveReliability, ATakeOverWhoseFileCannotBeWrittenKeepsTheDeviceSaveAndTheCloudCopy) {
    Reliability r;
    r.Play(3);
    const std::string deviceId = r.CoreId();
    r.PutPlayedCloudCopy();
    const auto uploadsBefore = r.cloud_->UploadHistory().size();
    SaveConflictInfo info = r.Compare();
    ASSERT_TRUE(info.HasConflict);
    ASSERT_NE(info.RemoteSave, nullptr);

    {
        // The fault covers only this block. The comparison ran before it with a working disk, so
        // the take-over is the step that meets the full disk.
        engine::ScopedFileWriteFault full(r.harness_.Folder(), ENOSPC);
        engine::LogCapture log;
        auto apply = r.service_->ApplyConflictResolveAsync(
            SaveConflictInfo::CreateResolve(info.LocalSave, info.RemoteSave, info.RemoteSave));
        // A failed take-over is reported as a false result, not as an exception from the awaited
        // task.
        EXPECT_FALSE(r.harness_.Await(apply));
        EXPECT_TRUE(log.Contains("so it was not taken over; the device save is kept"));
    }
    // The game plays on what the file holds: the device save, in memory and on disk.
    EXPECT_EQ(r.service_->LocalSave(), info.LocalSave);
    EXPECT_EQ(r.CoreId(), deviceId);
    EXPECT_EQ(ReadTable<CoreSaveDao>(r.harness_.SaveFile()).at(0).Id, deviceId);
    EXPECT_EQ(r.notices_, std::vector<std::string>{SaveService::TakeOverFailedMessage});

    // Later progress never goes over the copy the player chose.
    r.Play(4);
    // At 60 frames a second this is a little over four seconds. The next test expects its first
    // upload within such waits, so an unchanged count here means the upload was held back.
    r.harness_.Engine().RunFrames(250);
    EXPECT_EQ(r.cloud_->UploadHistory().size(), uploadsBefore);
    EXPECT_EQ(r.CloudGuid(), RemoteId);
    EXPECT_EQ(r.CloudFileCoreId(), RemoteId);
    EXPECT_EQ(r.LevelsOnDisk(), 4);
}

TEST(SaveReliability, AFullDiskIsToldOnceRetriedAsOneWriteAndNeverUploadsAWrongId) {
    Reliability r;
    r.Play(1);
    r.harness_.Engine().RunFrames(250);  // the first upload, once the cloud state is known
    // Uploads wait until the cloud state is known, and this comparison settles it. The frames
    // after it let pending uploads finish, so the count taken next is a steady baseline.
    auto settled = r.service_->TryAutoResolveSaveConflict();
    r.harness_.Await(settled);
    r.harness_.Engine().RunFrames(250);
    const auto uploadsBefore = r.cloud_->UploadHistory().size();
    // Guards the later check: if uploads did not work at all, "no upload while saving fails" would
    // pass for the wrong reason.
    ASSERT_GT(uploadsBefore, 0u);

    {
        engine::ScopedFileWriteFault full(r.harness_.Folder(), ENOSPC);
        // Three separate changes fail, each followed by time for retries, yet the exact comparison
        // below allows a single notice.
        for (int levels : {2, 3, 4}) {
            r.Play(levels);
            r.harness_.Engine().RunFrames(250);
        }
        EXPECT_TRUE(r.service_->IsSavingFailing());
        EXPECT_EQ(r.notices_, std::vector<std::string>{SaveService::SavingFailingMessage}) << "told once";
        EXPECT_EQ(r.LevelsOnDisk(), 1);
        EXPECT_EQ(r.cloud_->UploadHistory().size(), uploadsBefore)
            << "nothing is uploaded while saving fails";
    }

    // Space is back: the retry a few seconds later writes everything again, without a change.
    r.harness_.Engine().RunFrames(250);
    // No change was made since the disk recovered, so the row can only come from the retry. It
    // goes from 1 straight to 4: the latest state is written, not the failed steps 2 and 3 one by
    // one.
    EXPECT_EQ(r.LevelsOnDisk(), 4);
    EXPECT_FALSE(r.service_->HasUnsavedChanges());
    // The player is told it works again only after a quiet spell.
    EXPECT_TRUE(r.service_->IsSavingFailing());
    // A change during the quiet spell gives the core a new id. The upload checked below must carry
    // that id both in its metadata and in its bytes.
    r.service_->SaveData()->GetData<CoreSaveData>()->SetLoginBonus(true);
    // The quiet time is turned into frames at 60 a second, with one more second to spare.
    r.harness_.Engine().RunFrames(static_cast<int>(SaveService::NoticeQuietSeconds * 60) + 60);
    EXPECT_FALSE(r.service_->IsSavingFailing());
    EXPECT_EQ(r.notices_, (std::vector<std::string>{SaveService::SavingFailingMessage, ""}));
    ASSERT_GT(r.cloud_->UploadHistory().size(), uploadsBefore);
    // The metadata name the save the uploaded bytes hold.
    EXPECT_EQ(r.CloudGuid(), r.CloudFileCoreId());
    EXPECT_EQ(r.CloudGuid(), r.CoreId());
    // Every upload's read ends with a checkpoint: the WAL does not keep the space.
    std::filesystem::path wal = r.harness_.SaveFile();
    // Appending with += gives "SaveData.db-wal", the name SQLite uses for the write-ahead log. The
    // /= operator would add a folder level instead.
    wal += "-wal";
    // The limit is 1 MiB. file_size throws when the file does not exist, so the check also needs
    // the log to be present.
    EXPECT_LE(std::filesystem::file_size(wal), 1u << 20);
}

TEST(SaveReliability, ADiskOnTheEdgeOfFullTellsTheProblemOnceAndItsEndOnce) {
    // Space comes and goes: some writes fail, some work. The notice neither comes and goes with
    // them nor loses a change.
    Reliability r;
    r.Play(1);
    for (int change = 2; change <= 300; ++change) {
        std::optional<engine::ScopedFileWriteFault> full;
        // Integer division makes runs of seven changes: 2 to 6 fail (6 / 7 = 0), 7 to 13 work (13
        // / 7 = 1), 14 to 20 fail, and so on. Change 300 falls in a failing run (300 / 7 = 42), so
        // the last value reaches the disk only through a retry after the loop. The optional ends
        // the fault with each pass.
        if ((change / 7) % 2 == 0) full.emplace(r.harness_.Folder(), ENOSPC);
        r.Play(change);
        r.harness_.Engine().RunFrames(3);
    }
    // The 300 extra frames, five seconds, leave room for the retry that must succeed before the
    // quiet spell can run its full length.
    r.harness_.Engine().RunFrames(static_cast<int>(SaveService::NoticeQuietSeconds * 60) + 300);
    EXPECT_EQ(r.LevelsOnDisk(), 300);
    EXPECT_EQ(r.notices_, (std::vector<std::string>{SaveService::SavingFailingMessage, ""}));
}

TEST(SaveReliability, ALockHeldByAnotherProgramNeverClosesTheSaveForTheSession) {
    Reliability r;
    r.Play(1);
    // The cast to a reference throws std::bad_cast if the provider hands out another kind of
    // database, so the test stops there instead of using a null pointer.
    auto& database =
        dynamic_cast<ZizivodiVuruv::Database::SQLDatabase&>(r.harness_.Provider().GetDatabase(false));
    {
        // Another program writes to the file and holds its write lock during the upload's read.
        ZizivodiVuruv::Database::ObjectTableConnection other(r.harness_.SaveFile().string());
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for the first write
        // statement. The lock is then surely held when GetBytes() runs.
        other.Sqlite().Execute("BEGIN IMMEDIATE");
        auto bytes = database.GetBytes();
        EXPECT_FALSE(r.harness_.Await(bytes).empty());
        EXPECT_TRUE(database.IsOpen());
        other.Sqlite().Execute("COMMIT");
    }
    r.Play(2);
    EXPECT_EQ(r.LevelsOnDisk(), 2);

    // A connection that had to be reopened and could not be is tried again at the next request.
    const auto folder = r.harness_.Folder();
    const auto moved = folder.parent_path() / (folder.filename().string() + "-away");
    {
        engine::LogCapture log;
        std::filesystem::rename(folder, moved);
        // The bytes are a valid save read from the moved folder, so the rewrite fails because its
        // target folder is gone and not because of its content.
        auto rewrite = database.RewriteDatabase(ReadFile(moved / "SaveData.db"));
        // Waits only for completion, so the failure can be looked at through IsFaulted().
        r.harness_.Engine().RunUntil([&] { return rewrite.IsCompleted(); }, 30);
        EXPECT_TRUE(rewrite.IsFaulted());
        EXPECT_FALSE(database.IsOpen());
        // The folder returns while the database is still closed. Nothing reopens it here by hand;
        // the next Play() has to do so with its own write.
        std::filesystem::rename(moved, folder);
    }
    r.Play(3);
    EXPECT_TRUE(database.IsOpen());
    EXPECT_EQ(r.LevelsOnDisk(), 3);
}

TEST(SaveReliability, AnUnusableSaveFileIsKeptAsideAndTheCloudCopyOffered) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& file);
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::filesystem::path& file) {
             std::ofstream out(file, std::ios::binary);
             // The pattern is the same on each run. It starts with byte 0, then 138 (7919 % 251),
             // so it cannot match the text header of an SQLite file.
             for (int i = 0; i < 5000; ++i) out.put(static_cast<char>((i * 7919) % 251));
         }},
        {"a text file", [](const std::filesystem::path& file) { std::ofstream(file) << "my notes\n"; }},
        {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
        {"a truncated database",
         [](const std::filesystem::path& file) {
             {
                 ZizivodiVuruv::Database::ObjectTableConnection raw(file.string());
                 // Without a write-ahead log the rows go into the main file, which is the one cut
                 // below. The inner block closes the connection before the cut.
                 raw.Sqlite().Execute("PRAGMA journal_mode=DELETE");
                 raw.Sqlite().Execute("CREATE TABLE Filler (Text varchar)");
                 for (int i = 0; i < 200; ++i)
                     raw.Sqlite().Execute("INSERT INTO Filler VALUES (printf('%.500c', 'x'))");
             }
             // Some 100 kB of rows are cut in half. The header page survives, so the file still
             // looks like a database at its start while later pages are gone.
             std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reliability r(false);
        // The harness must let go of its database before the file is replaced, and must not open
        // it again until the damaged one is in place.
        r.harness_.Close();
        const auto file = r.harness_.SaveFile();
        std::filesystem::remove_all(file);
        c.make(file);
        const bool wasFolder = std::filesystem::is_directory(file);
        // A folder has no bytes to read, so that case checks only that something was moved aside.
        const auto before = wasFolder ? std::vector<uint8_t>{} : ReadFile(file);
        // And what a kill during a whole-file rewrite leaves beside it.
        std::ofstream(file.string() + ".rewrite") << "a copy never renamed into place";

        // Capturing starts before the reopen, so messages are caught whether they come from
        // opening the database or from the service's setup.
        engine::LogCapture log;
        r.harness_.Reopen();
        r.Start();
        // Kept aside, with the time in its name, and the log says where.
        const auto aside = r.harness_.Folder() / "SaveData.damaged-20240501T120000Z.db";
        ASSERT_TRUE(std::filesystem::exists(aside));
        if (!wasFolder) {
            EXPECT_EQ(ReadFile(aside), before);
        }
        EXPECT_TRUE(log.Contains("it was moved aside as " + aside.string()));
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".rewrite"));
        // A fresh save, and the known cloud copy is taken by the usual rules.
        r.PutPlayedCloudCopy();
        // The save made after the damage is still fresh, so the cloud copy is adopted without
        // asking the player: its id and its 9 levels end up in the device file.
        auto resolve = r.service_->TryAutoResolveSaveConflict();
        r.harness_.Await(resolve);
        r.harness_.Drain();
        EXPECT_EQ(r.CoreId(), RemoteId);
        EXPECT_EQ(r.LevelsOnDisk(), 9);
    }
}

// Each case adds one schema object to an otherwise good cloud save. The first shows the danger:
// once its trigger came along, each insert of a core row would delete the pet shop progress.
TEST(SaveReliability, ACraftedCloudCopyIsRefusedBeforeItIsAdopted) {
    struct Case {
        const char* name;
        std::string extraSql;
        const char* logLine;
    };
    const Case cases[] = {
        {"a trigger that empties the progress",
         "CREATE TRIGGER wipe AFTER INSERT ON CoreSaveDao BEGIN DELETE FROM PetShopDao; END",
         "it holds the trigger 'wipe'"},
        {"a view", "CREATE VIEW Everything AS SELECT * FROM PetShopDao", "it holds the view 'Everything'"},
        {"an index of its own", "CREATE INDEX ByLevel ON PetShopDao (LevelsCompleted)",
         "it holds the index 'ByLevel'"},
        {"a table with an odd name", "CREATE TABLE \"odd name\" (x)",
         "it holds a table with the name 'odd name'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reliability r;
        const std::string deviceId = r.CoreId();
        r.PutPlayedCloudCopy(c.extraSql);
        engine::LogCapture log;
        auto resolve = r.service_->TryAutoResolveSaveConflict();
        SaveConflictInfo info = r.harness_.Await(resolve);
        // A refused copy is not offered as a choice either; to the caller it looks like a
        // comparison without a conflict.
        EXPECT_FALSE(info.HasConflict);
        EXPECT_TRUE(log.Contains(std::string("The remote save was refused: ") + c.logLine));
        r.harness_.Drain();
        // Nothing of it came into the device save.
        EXPECT_EQ(r.CoreId(), deviceId);
        ZizivodiVuruv::Database::ObjectTableConnection raw(r.harness_.SaveFile().string());
        // Counts triggers and views in the device file's schema. The index and table cases are
        // covered by the log line and the unchanged id. A count query gives one row even when
        // nothing matches, so Step() must succeed.
        auto schema =
            raw.Sqlite().Prepare("SELECT count(*) FROM sqlite_schema WHERE type IN ('trigger', 'view')");
        ASSERT_TRUE(schema.Step());
        EXPECT_EQ(schema.ColumnInt64(0), 0);
    }

    // A damaged copy fails the integrity check.
    Reliability r;
    save_test::SaveFileContent content;
    content.core = CoreSaveDao{RemoteId, "1.0", true, save_test::StartTime};
    // 300 rows with 200-character names take over 60,000 bytes, which makes sure the file reaches
    // well past the page damaged below.
    for (int i = 0; i < 300; ++i)
        content.petShops.emplace_back("shop_" + std::to_string(i), i, 0, false, false, 0,
                                      save_test::StartTime, std::string(200, 'r'));
    auto bytes = save_test::MakeSaveFileBytes(r.harness_.Folder(), content);
    // Overwrites bytes 12288 to 16383, the fourth page at SQLite's default page size. The header
    // page stays intact, so the file is still recognisable as a database and the damage lies
    // deeper. The size check keeps the loop inside the buffer.
    for (size_t i = 4096 * 3; i < 4096 * 4 && i < bytes.size(); ++i) bytes[i] = 0x5a;
    ASSERT_TRUE(RemoteSaveFileDownloader::RefusalReason(bytes).has_value());
    EXPECT_EQ(RemoteSaveFileDownloader::RefusalReason(save_test::MakeSaveFileBytes(r.harness_.Folder(), {})),
              std::nullopt)
        << "a plain save passes";
}

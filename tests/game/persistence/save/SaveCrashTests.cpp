// A player process making a stream of module changes is killed at random moments. After every
// kill the save must load, pass the integrity check, and hold for every module a state it
// really had: never an empty or half-written table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/sdk/CloudFolderStorage.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "persistence/SQLDatabase.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveService.h"
#include "services/storage/CloudFolderStorageService.h"
#include "services/storage/StorageService.h"

using namespace Voredude::SaveService;
using ZizivodiVuruv::Database::DatabaseProvider;
using ZizivodiVuruv::Database::DataMigrationOptions;

namespace {

const std::vector<std::string> Keys = {"pet_shop_001", "pet_shop_002", "pet_shop_003", "pet_shop_004"};

// Generation g sets every shop, one after another, to g levels (and g % 3 extra levels). So the
// states the module really has are: the first j shops at g and the others at g - 1.
int LatestGeneration(PetShopSaveData& shops) {
    int latest = 0;
    for (const auto& key : Keys) latest = std::max(latest, shops.GetData(key).LevelsCompleted);
    return latest;
}

// The child: loads the save and plays on until it is killed.
[[noreturn]] void RunPlayer(const std::string& path, int readyFd) {
    {
        engine::Engine engine;
        DatabaseProvider provider("SaveData.db", path, DataMigrationOptions::Update, false);
        auto initialized = provider.Initialized();
        engine.RunUntil([&] { return initialized.IsCompleted(); }, 100);
        Voredude::Storage::StorageService storage;
        SaveService service(provider, std::make_unique<SaveConflictResolver>(), storage);
        auto setup = service.SetupAsync();
        engine.RunUntil([&] { return setup.IsCompleted(); }, 100);
        if (!setup.IsSucceeded()) ::_exit(5);
        auto& database = dynamic_cast<ZizivodiVuruv::Database::SQLDatabase&>(provider.GetDatabase(false));
        auto* shops = service.SaveData()->GetData<PetShopSaveData>();
        for (const auto& key : Keys) shops->GetData(key);
        // A generation cut short by the last kill is finished first, so the shops keep the shape
        // the check expects: the first ones at the latest generation, the others one behind.
        int generation = LatestGeneration(*shops) - 1;
        if (::write(readyFd, "R", 1) != 1) ::_exit(3);
        for (;;) {
            ++generation;
            for (const auto& key : Keys) {
                shops->SetLevelsCompleted(key, generation, generation % 3, false);
                engine.RunFrame();
            }
            service.SaveData()->GetData<CoreSaveData>()->SetLoginBonus(generation % 2 == 0);
            engine.RunUntil([&] { return database.QueuedRequestCount() == 0; }, 100);
        }
    }
}

std::string IntegrityOf(const std::filesystem::path& file) {
    ZizivodiVuruv::Database::ObjectTableConnection raw(file.string());
    auto check = raw.Sqlite().Prepare("PRAGMA integrity_check");
    std::string result;
    while (check.Step()) result += check.ColumnText(0);
    return result;
}

}  // namespace

TEST(SaveCrash, AKilledPlayerAlwaysLeavesASaveThatLoadsWithStatesItReallyHad) {
    save_test::SaveHarness harness;  // versions, clock, data folder and a first, fresh save
    {
        Voredude::Storage::StorageService storage;
        SaveService first(harness.Provider(), std::make_unique<SaveConflictResolver>(), storage);
        auto setup = first.SetupAsync();
        harness.Await(setup);
        harness.Drain();
    }
    harness.Close();
    const auto file = harness.SaveFile();
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> delayMicroseconds(0, 15000);
    int previous = 0;
    int advanced = 0;

    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunPlayer(file.string(), fds[1]);
        }
        ::close(fds[1]);
        char ready = 0;
        ASSERT_EQ(::read(fds[0], &ready, 1), 1) << "the player did not start";
        ::close(fds[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the player stopped by itself with status " << status;

        EXPECT_EQ(IntegrityOf(file), "ok");
        // Straight from the file: the core row is never missing, the module never empty.
        auto core = save_test::ReadTable<save_test::CoreSaveDao>(file);
        ASSERT_EQ(core.size(), 1u);
        auto rows = save_test::ReadTable<PetShopDao>(file);
        if (previous > 0) {
            ASSERT_EQ(rows.size(), Keys.size()) << "the module's table lost rows";
            EXPECT_EQ(core[0].Id.size(), 36u);
        }

        // Through the save service, as at the next start.
        harness.Reopen();
        Voredude::Storage::StorageService storage;
        SaveService service(harness.Provider(), std::make_unique<SaveConflictResolver>(), storage);
        auto setup = service.SetupAsync();
        harness.Await(setup);
        auto* shops = service.SaveData()->GetData<PetShopSaveData>();
        std::vector<int> levels;
        for (const auto& key : Keys) {
            const auto record = shops->GetData(key);
            levels.push_back(record.LevelsCompleted);
            EXPECT_EQ(record.CurrentExtraLevel, record.LevelsCompleted % 3);
        }
        const int latest = LatestGeneration(*shops);
        // The first shops at the latest generation, the rest one behind.
        size_t j = 0;
        while (j < levels.size() && levels[j] == latest) ++j;
        for (size_t k = j; k < levels.size(); ++k) {
            EXPECT_EQ(levels[k], latest - 1) << "shop " << k << " holds a state the module never had";
        }
        EXPECT_GE(latest, previous) << "a committed change was lost";
        if (latest > previous) ++advanced;
        previous = latest;
        harness.Drain();
        harness.Close();
    }
    EXPECT_GT(advanced, 0) << "no round got far enough to change anything";
}

namespace {

// The child for every kind of save write: module rows, the core row alone, uploads of the file
// to the cloud folder, and the take-over of the cloud copy, which replaces the file whole. The
// cloud copy taken over is always the latest upload of the same state, so the progress on disk
// only ever grows.
[[noreturn]] void RunEveryKindOfWrite(const std::string& path, const std::string& cloudFolder, int readyFd) {
    {
        engine::Engine engine;
        DatabaseProvider provider("SaveData.db", path, DataMigrationOptions::Update, false);
        auto initialized = provider.Initialized();
        engine.RunUntil([&] { return initialized.IsCompleted(); }, 100);
        auto cloud = std::make_shared<engine::sdk::CloudFolderStorage>(cloudFolder);
        Voredude::Storage::CloudFolderStorageService storage(cloud);
        SaveService service(provider, std::make_unique<SaveConflictResolver>(), storage);
        auto setup = service.SetupAsync();
        engine.RunUntil([&] { return setup.IsCompleted(); }, 100);
        if (!setup.IsSucceeded()) ::_exit(5);
        service.Downloader().SetUpToDate(true);  // this device's copy is the cloud's
        auto& database = dynamic_cast<ZizivodiVuruv::Database::SQLDatabase&>(provider.GetDatabase(false));
        auto shops = [&] { return service.SaveData()->GetData<PetShopSaveData>(); };
        int generation = shops()->GetData(Keys[0]).LevelsCompleted;
        if (::write(readyFd, "R", 1) != 1) ::_exit(3);
        for (;;) {
            ++generation;
            shops()->SetLevelsCompleted(Keys[0], generation, generation % 3, false);  // module + core
            engine.RunFrame();
            service.Save();  // the core row alone
            engine.RunUntil([&] { return database.QueuedRequestCount() == 0; }, 100);
            if (generation % 3 != 0) continue;
            // An upload of this state, then the take-over of that very copy.
            auto& uploader = service.Uploader();
            engine.RunUntil([&] { return !uploader.IsUploading() && !uploader.IsUploadScheduled(); }, 400);
            auto download = service.DownloadRemoteSaveAsync();
            engine.RunUntil([&] { return download.IsCompleted(); }, 100);
            SaveDataPtr remote = download.IsSucceeded() ? download.Result() : nullptr;
            if (remote &&
                remote->GetData<PetShopSaveData>()->GetData(Keys[0]).LevelsCompleted == generation) {
                auto takeOver = service.OverwriteSaveAsync(remote);
                engine.RunUntil([&] { return takeOver.IsCompleted(); }, 100);
            }
            engine.RunUntil([&] { return database.QueuedRequestCount() == 0; }, 100);
        }
    }
}

}  // namespace

TEST(SaveCrash, KillsDuringModuleCoreRowUploadAndTakeOverWritesLoseNothingCommitted) {
    save_test::SaveHarness harness;
    persistence_test::TempFolder cloudFolder;
    {
        Voredude::Storage::StorageService storage;
        SaveService first(harness.Provider(), std::make_unique<SaveConflictResolver>(), storage);
        auto setup = first.SetupAsync();
        harness.Await(setup);
        harness.Drain();
    }
    harness.Close();
    const auto file = harness.SaveFile();
    std::mt19937 random(20240502);
    std::uniform_int_distribution<int> delayMicroseconds(0, 400000);
    int previous = 0;
    int advanced = 0;
    bool sawCloudCopy = false;

    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunEveryKindOfWrite(file.string(), cloudFolder.Path().string(), fds[1]);
        }
        ::close(fds[1]);
        char ready = 0;
        ASSERT_EQ(::read(fds[0], &ready, 1), 1) << "the player did not start";
        ::close(fds[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the player stopped by itself with status " << status;

        EXPECT_EQ(IntegrityOf(file), "ok");
        ASSERT_EQ(save_test::ReadTable<save_test::CoreSaveDao>(file).size(), 1u);
        // The cloud copy, when there is one, is a whole save that would be adopted.
        engine::sdk::CloudFolderStorage cloud(cloudFolder.Path());
        if (cloud.Exists(Voredude::Storage::CloudFolderStorageService::LocalUserId, "SaveData.db")) {
            sawCloudCopy = true;
            const auto bytes =
                cloud.Download(Voredude::Storage::CloudFolderStorageService::LocalUserId, "SaveData.db");
            EXPECT_EQ(RemoteSaveFileDownloader::RefusalReason(bytes), std::nullopt);
        }

        harness.Reopen();
        Voredude::Storage::StorageService storage;
        SaveService service(harness.Provider(), std::make_unique<SaveConflictResolver>(), storage);
        auto setup = service.SetupAsync();
        harness.Await(setup);
        const auto record = service.SaveData()->GetData<PetShopSaveData>()->GetData(Keys[0]);
        EXPECT_EQ(record.CurrentExtraLevel, record.LevelsCompleted % 3) << "a state the module never had";
        EXPECT_GE(record.LevelsCompleted, previous) << "a committed change was lost";
        if (record.LevelsCompleted > previous) ++advanced;
        previous = record.LevelsCompleted;
        harness.Drain();
        harness.Close();
    }
    EXPECT_GT(advanced, 0) << "no round got far enough to change anything";
    EXPECT_TRUE(sawCloudCopy) << "no round got as far as an upload";
}

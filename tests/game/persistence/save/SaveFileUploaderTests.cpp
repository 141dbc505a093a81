// The uploader: 3 s of game time between uploads, requests folded into the next upload, one
// upload at a time, and nothing uploaded while a comparison with the cloud copy is unsettled.
// Frames are a quarter second long, so game times are exact.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/CloudFolderStorage.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveService.h"
#include "services/storage/CloudFolderStorageService.h"

using namespace Voredude::SaveService;
using engine::sdk::CloudFolderStorage;
using save_test::CoreSaveDao;
using save_test::SaveHarness;
using Voredude::Storage::CloudFolderStorageService;

namespace {

engine::EngineConfig QuarterSecondFrames() {
    engine::EngineConfig config;
    config.fixedDeltaTime = 0.25f;
    return config;
}

class SaveFileUploaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto setup = service_.SetupAsync();
        harness_.Await(setup);
        // Every module's first write has run (requests run in order), however many modules
        // the game has.
        auto written = harness_.Provider().GetDatabase(false).GetTable<CoreSaveDao>();
        harness_.Await(written);
        harness_.Drain(4);
        // As after a comparison that found nothing to do.
        service_.Downloader().SetUpToDate(true);
        petShops_ = service_.SaveData()->GetData<PetShopSaveData>();
        petShops_->GetData("pet_shop_001");
    }

    // A change of the pet-shop module; returns the save's new id.
    std::string Change(int levels) {
        petShops_->SetLevelsCompleted("pet_shop_001", levels, 0, false);
        return service_.SaveData()->GetData<CoreSaveData>()->Id();
    }
    double Now() const { return engine::Time::GameTime(); }
    void RunUntilTime(double time) {
        harness_.Engine().RunUntil([&] { return Now() >= time; }, 1000);
    }
    const std::vector<std::map<std::string, std::string>>& Uploads() const { return cloud_->UploadHistory(); }

    std::string CloudFileCoreId() {
        const auto bytes = cloud_->Download(CloudFolderStorageService::LocalUserId, "SaveData.db");
        const auto path = harness_.Folder() / "cloud-check.db";
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        auto rows = save_test::ReadTable<CoreSaveDao>(path);
        std::filesystem::remove(path);
        return rows.empty() ? "" : rows[0].Id;
    }

    SaveHarness harness_{QuarterSecondFrames()};
    persistence_test::TempFolder cloudFolder_;
    std::shared_ptr<CloudFolderStorage> cloud_ = std::make_shared<CloudFolderStorage>(cloudFolder_.Path());
    CloudFolderStorageService storage_{cloud_};
    SaveService service_{harness_.Provider(), std::make_unique<SaveConflictResolver>(), storage_};
    PetShopSaveData* petShops_ = nullptr;
};

}  // namespace

TEST_F(SaveFileUploaderTest, UploadsAtOnceThenSpacesUploadsThreeSecondsApartCarryingTheLatestChange) {
    engine::LogCapture log;
    const double start = Now();
    const std::string first = Change(1);
    EXPECT_EQ(log.Count("Uploading save file..."), 1u);  // after a quiet period: at once
    // The core write, the module write and the file read, a frame or two each.
    harness_.Engine().RunUntil([&] { return !Uploads().empty(); }, 30);
    ASSERT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(Uploads()[0].at("guid"), first);
    EXPECT_EQ(Uploads()[0].at("save_date"), "05/01/2024 12:00:00");

    RunUntilTime(start + 1.0);
    Change(2);
    EXPECT_EQ(log.Count("Scheduling save file upload..."), 1u);
    RunUntilTime(start + 1.5);
    harness_.Clock().Advance(engine::TimeSpan(0, 0, 7));
    const std::string latest = Change(3);  // folded into the scheduled upload
    EXPECT_EQ(log.Count("Scheduling save file upload..."), 1u);

    RunUntilTime(start + 3.75);
    EXPECT_EQ(Uploads().size(), 1u);
    RunUntilTime(start + 5.0);
    ASSERT_EQ(Uploads().size(), 2u);
    EXPECT_EQ(Uploads()[1].at("guid"), latest);
    EXPECT_EQ(Uploads()[1].at("save_date"), "05/01/2024 12:00:07");
    EXPECT_EQ(CloudFileCoreId(), latest);  // the metadata name the state the bytes hold

    // Exactly 3.0 s after the last upload began: at once again.
    harness_.Engine().RunUntil([&] { return service_.Uploader().TimeSinceLastUpload() >= 3.0; }, 100);
    ASSERT_EQ(service_.Uploader().TimeSinceLastUpload(), 3.0);
    const size_t uploadsStarted = log.Count("Uploading save file...");
    const std::string last = Change(4);
    EXPECT_EQ(log.Count("Uploading save file..."), uploadsStarted + 1);
    EXPECT_EQ(log.Count("Scheduling save file upload..."), 1u);
    harness_.Engine().RunUntil([&] { return Uploads().back().at("guid") == last; }, 30);
    EXPECT_EQ(Uploads().back().at("guid"), last);
}

TEST_F(SaveFileUploaderTest, ASlowUploadIsNeverOverlappedAndUploadsLandInOrder) {
    cloud_->SetUploadDelayMilliseconds(5000);
    engine::LogCapture log;
    const double start = Now();
    const std::string first = Change(1);
    RunUntilTime(start + 1.0);
    const std::string second = Change(2);
    int mostInFlight = 0;
    for (int frame = 0; frame < 60; ++frame) {
        harness_.Engine().RunFrame();
        const int inFlight =
            static_cast<int>(log.Count("Uploading save file...")) - static_cast<int>(Uploads().size());
        mostInFlight = std::max(mostInFlight, inFlight);
    }
    EXPECT_EQ(mostInFlight, 1);
    ASSERT_EQ(Uploads().size(), 2u);
    EXPECT_EQ(Uploads()[0].at("guid"), first);
    EXPECT_EQ(Uploads()[1].at("guid"), second);
    EXPECT_EQ(CloudFileCoreId(), second);
}

TEST_F(SaveFileUploaderTest, AScheduledUploadIsDroppedWhileTheCloudCopyIsBeingCompared) {
    engine::LogCapture log;
    const double start = Now();
    const std::string uploaded = Change(1);
    harness_.Engine().RunUntil([&] { return !Uploads().empty(); }, 30);  // the first upload lands
    RunUntilTime(start + 1.0);
    Change(2);  // scheduled for later
    // A comparison starts (an in-game sign-in): the cloud copy differs from the device save and
    // both are played, so the player must choose; until then nothing may replace the cloud copy.
    auto compare = service_.TryAutoResolveSaveConflict();
    auto info = harness_.Await(compare);
    EXPECT_TRUE(info.HasConflict);
    RunUntilTime(start + 6.0);
    EXPECT_TRUE(log.Contains("[SaveFileUploader] Scheduled upload dropped"));
    ASSERT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(CloudFileCoreId(), uploaded);
}

// The cloud-storage library's retried transfers against the folder stand-in.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/CloudFolderStorage.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "game/services/ServicesTestSupport.h"
#include "services/storage/library/StorageAgents.h"
#include "services/storage/library/StorageServiceUtils.h"

namespace {

using engine::sdk::CloudFolderStorage;
using engine::sdk::StorageError;
using engine::sdk::StorageFault;
using namespace ZizivodiVuruv::StorageService;

// Exercises uploads, downloads, metadata reads and deletes of the storage library against a cloud
// that is really a temporary folder. Tests place files in that folder, script faults for a path or
// limit the bytes moved per frame, then run engine frames until the task ends. The transfer count
// shows how many attempts reached the cloud, and elapsed engine time shows whether a back-off took
// place. The library finds the cloud through a process-wide default, which the fixture sets and
// clears.
std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class StorageLibrary : public ::testing::Test {
protected:
    // Uses folder_ while building cloud_, which works because folder_ is declared first and so is
    // already constructed.
    StorageLibrary() : cloud_(std::make_shared<CloudFolderStorage>(folder_.Path())) {
        CloudFolderStorage::SetDefault(cloud_);
    }
    ~StorageLibrary() override { CloudFolderStorage::SetDefault(nullptr); }

    // Writes directly into the folder, so it adds nothing to the transfer count and ignores
    // scripted faults. Missing parent folders are created.
    void Put(const std::string& path, const std::string& text) {
        auto file = folder_.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Moves the result out of the task, so call it once per task. The default limit of 7200 frames
    // leaves room for several back-offs.
    template <typename T>
    T Finish(engine::Task<T>& task, int maxFrames = 60 * 120) {
        engine_.RunUntil([&] { return task.IsCompleted(); }, maxFrames);
        EXPECT_TRUE(task.IsCompleted());
        return std::move(task.Result());
    }

    DownloadProperties Download(int retries = 3, float timeout = 30) {
        DownloadProperties p;
        p.TimeOut = timeout;
        p.MaxRetryCount = retries;
        p.MaxMbDownloadAmount = 1'000'000;
        return p;
    }

    persistence_test::TempFolder folder_{"petshop-cloud"};
    engine::Engine engine_;
    std::shared_ptr<CloudFolderStorage> cloud_;
    services_test::EngineLogger logger_;
};

// The wait doubles from 4 to 8 to 16 seconds and also follows the last attempt, so three failures
// take at least 28 seconds. The upper bound leaves 2 seconds for the transfers themselves.
TEST_F(StorageLibrary, AnUploadFailingEveryTimeWaitsLongerAfterEachAttemptThenFailsWithTheRecord) {
    cloud_->ScriptFaults("app/f", {{StorageFault::Kind::Fail, -1, "first"},
                                   {StorageFault::Kind::Fail, -1, "second"},
                                   {StorageFault::Kind::Fail, -1, "third"}});
    UploadProperties properties;
    properties.TimeOut = 30;
    properties.MaxRetryCount = 3;
    const double start = engine::Time::RealtimeSinceStartup();
    // The leading slash makes no difference: the faults and the count below use "app/f" and refer
    // to the same file.
    auto upload = StorageUploader::UploadData("/app/f", Bytes("data"), ProviderType::Firebase, properties,
                                              logger_, nullptr);
    engine_.RunUntil([&] { return upload.IsCompleted(); }, 60 * 60);
    ASSERT_TRUE(upload.IsFaulted());
    const double elapsed = engine::Time::RealtimeSinceStartup() - start;
    EXPECT_GE(elapsed, 4 + 8 + 16);
    EXPECT_LT(elapsed, 4 + 8 + 16 + 2);
    EXPECT_EQ(cloud_->TransferCount("app/f"), 3);
    try {
        std::rethrow_exception(upload.Exception());
    } catch (const StorageException& e) {
        // Messages run from the newest failure to the oldest, with the reason for giving up at the
        // end.
        EXPECT_EQ(e.Messages(), (std::vector<std::string>{"third", "second", "first", "MaxRetriesReached"}));
    }
}

// The properties for the upload keep their defaults, which allow no attempt. The outcome differs
// by operation: an upload faults, while a download and a metadata read finish with an empty
// result.
TEST_F(StorageLibrary, NoAttemptsAllowedMeansNoTransferAtAll) {
    Put("app/f", "x");
    UploadProperties upload;
    auto up =
        StorageUploader::UploadData("app/f", Bytes("y"), ProviderType::Firebase, upload, logger_, nullptr);
    ASSERT_TRUE(up.IsFaulted());
    EXPECT_NE(up.Exception(), nullptr);
    auto down = StorageDownloader::Download("app/f", ProviderType::Firebase, Download(0), logger_);
    EXPECT_EQ(Finish(down), std::nullopt);
    auto metadata = StorageDownloader::GetFileMetadata("app/f", ProviderType::Firebase, Download(0), logger_);
    EXPECT_EQ(Finish(metadata), nullptr);
    EXPECT_EQ(cloud_->TransferCount("app/f"), 0);
}

TEST_F(StorageLibrary, AMissingFileIsNoneAfterOneAttemptWithoutWaiting) {
    const double start = engine::Time::RealtimeSinceStartup();
    auto down = StorageDownloader::Download("/app/none", ProviderType::Firebase, Download(), logger_);
    EXPECT_EQ(Finish(down), std::nullopt);
    // The first back-off alone would take 4 seconds, so finishing within 1 shows that a missing
    // file is not retried, although three attempts were allowed.
    EXPECT_LT(engine::Time::RealtimeSinceStartup() - start, 1);
    EXPECT_EQ(cloud_->TransferCount("app/none"), 1);
    auto exists = StorageDownloader::FileExistInRemoteServer("/app/none", ProviderType::Firebase, logger_);
    EXPECT_EQ(Finish(exists), FileExistsResult::NotExists);
    Put("app/there", "x");
    auto there = StorageDownloader::FileExistInRemoteServer("/app/there", ProviderType::Firebase, logger_);
    EXPECT_EQ(Finish(there), FileExistsResult::Exists);
    // The file is there but the check fails. The answer must be Unknown and not NotExists, or a
    // caller would take a lost connection for a missing file.
    cloud_->ScriptFaults("app/there", {{StorageFault::Kind::Fail, StorageError::Unknown, "offline"}});
    auto unknown = StorageDownloader::FileExistInRemoteServer("/app/there", ProviderType::Firebase, logger_);
    EXPECT_EQ(Finish(unknown), FileExistsResult::Unknown);
}

TEST_F(StorageLibrary, ProgressKeepsATransferAliveAndAStallTimesItOut) {
    Put("app/big", std::string(4000, 'b'));
    // 10 bytes a frame: 400 frames, far longer than the 1 s time-out, but never stalled.
    cloud_->SetBytesPerFrame(10);
    // The time-out counts from the last progress and not from the start, so this transfer finishes
    // in a single attempt.
    auto slow = StorageDownloader::Download("app/big", ProviderType::Firebase, Download(3, 1), logger_);
    auto slowBytes = Finish(slow);
    ASSERT_TRUE(slowBytes);
    EXPECT_EQ(slowBytes->size(), 4000u);
    EXPECT_EQ(cloud_->TransferCount("app/big"), 1);

    cloud_->SetBytesPerFrame(0);
    // Two attempts stall and the third succeeds, which adds three transfers to the one counted
    // above.
    cloud_->ScriptFaults("app/big", {{StorageFault::Kind::Stall}, {StorageFault::Kind::Stall}});
    const double start = engine::Time::RealtimeSinceStartup();
    auto stalled = StorageDownloader::Download("app/big", ProviderType::Firebase, Download(3, 1), logger_);
    auto bytes = Finish(stalled);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(cloud_->TransferCount("app/big"), 1 + 3);
    // Two time-outs of 1 s, no back-off after a time-out.
    EXPECT_LT(engine::Time::RealtimeSinceStartup() - start, 3);
}

TEST_F(StorageLibrary, TransfersStillRunningWhenTheStorageResetsEndAsCancelled) {
    struct Case {
        const char* name;
        std::vector<StorageFault> faults;
        int64_t bytesPerFrame;
    };
    // Covers three ways of being unfinished after five frames: no progress at all, an answer due
    // only after 60 seconds, and 50 of 4000 bytes moved.
    const Case cases[] = {
        {"stalled", {{StorageFault::Kind::Stall}}, 0},
        {"late", {{StorageFault::Kind::Late, 0, "", 60'000}}, 0},
        {"half-way through its progress", {}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put("app/big", std::string(4000, 'b'));
        cloud_->ScriptFaults("app/big", c.faults);
        cloud_->SetBytesPerFrame(c.bytesPerFrame);
        // Calls the cloud directly, without the library's retries, so that the cancellation itself
        // can be seen on the transfer.
        auto transfer = cloud_->GetBytes("app/big", 1'000'000, [](int64_t, int64_t) {});
        engine_.RunFrames(5);
        ASSERT_FALSE(transfer->IsCompleted());
        cloud_->ResetTransfers();
        engine_.RunFrames(1);
        EXPECT_TRUE(transfer->IsCanceled());
    }
}

TEST_F(StorageLibrary, ALateCompletionOfATimedOutAttemptIsIgnored) {
    Put("app/sheet", "old");
    std::vector<float> progress;
    auto properties = Download(3, 2);
    properties.OnProgressUpdate = [&](float f) { progress.push_back(f); };
    // The first attempt stalls for 3 s and then ends with what the file held when it started;
    // by then the second attempt (started at the 2 s time-out) is still transferring, a byte a
    // frame.
    cloud_->ScriptFaults("app/sheet", {{StorageFault::Kind::Late, 0, "", 3000}});
    cloud_->SetBytesPerFrame(1);
    auto down = StorageDownloader::Download("app/sheet", ProviderType::Firebase, properties, logger_);
    // Lets the first attempt start and take in the old content before the file is replaced. The
    // second attempt then reads the 300 new bytes, one a frame.
    engine_.RunFrames(5);
    const std::string fresh(300, 'n');
    Put("app/sheet", fresh);
    auto bytes = Finish(down);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), fresh);
    EXPECT_EQ(cloud_->TransferCount("app/sheet"), 2);
    // Nothing of the stale three-byte answer reached the progress.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    // Progress must never fall. Had the stale answer been counted, it would have reported
    // completion early and the running attempt would then have dropped below it.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
}

TEST_F(StorageLibrary, ABackOffEndsAlsoWhileTheGameIsPaused) {
    Put("app/f", "x");
    cloud_->ScriptFaults("app/f", {{StorageFault::Kind::Fail, StorageError::Unknown, "busy"}});
    // With the time scale at 0 game time stands still, so the back-off has to be measured in real
    // time to end within the 600 frames allowed below.
    engine_.SetTimeScale(0);
    auto down = StorageDownloader::Download("app/f", ProviderType::Firebase, Download(), logger_);
    auto bytes = Finish(down, 60 * 10);
    engine_.SetTimeScale(1);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(cloud_->TransferCount("app/f"), 2);
}

TEST_F(StorageLibrary, AnEmptyFileDownloadsWithoutDividingByZero) {
    Put("app/empty", "");
    auto agent = StorageDownloader::GetDownloadAgent(ProviderType::Firebase, Download(), logger_);
    EXPECT_EQ(agent->DownloadProgress(), 0.0f);
    auto down = agent->DownloadData("app/empty");
    auto bytes = Finish(down);
    // An empty file gives a result that holds no bytes, unlike a missing file, which gives no
    // result.
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->empty());
    EXPECT_EQ(agent->DownloadProgress(), 0.0f);
}

TEST_F(StorageLibrary, MetadataTravelsWithTheUploadAndIsReadBack) {
    UploadProperties properties;
    properties.TimeOut = 30;
    properties.MaxRetryCount = 3;
    auto metadata = std::make_shared<FirebaseFileMetadata>(engine::sdk::StorageFileRecord{});
    metadata->SetCustomMetadata("guid", "a");
    metadata->SetCustomMetadata("save_date", "b");
    // Setting a key again replaces its value, so "c" is what must come back for "guid".
    metadata->SetCustomMetadata("guid", "c");
    auto up = StorageUploader::UploadData("user/p/SaveData.db", Bytes("abc"), ProviderType::Firebase,
                                          properties, logger_, metadata);
    auto stored = Finish(up);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->FileSizeInBytes(), 3);
    EXPECT_EQ(stored->HashCode(), "900150983cd24fb0d6963f7d28e17f72");  // MD5 of "abc"
    auto read =
        StorageDownloader::GetFileMetadata("user/p/SaveData.db", ProviderType::Firebase, Download(), logger_);
    auto record = Finish(read);
    ASSERT_NE(record, nullptr);
    std::string value;
    ASSERT_TRUE(record->TryGetCustomMetadata("guid", value));
    EXPECT_EQ(value, "c");
    ASSERT_TRUE(record->TryGetCustomMetadata("save_date", value));
    EXPECT_EQ(value, "b");
    auto removed = StorageDeleter::Delete("user/p/SaveData.db", ProviderType::Firebase, logger_);
    EXPECT_TRUE(Finish(removed));
    // The second delete finds nothing and reports false instead of faulting.
    auto again = StorageDeleter::Delete("user/p/SaveData.db", ProviderType::Firebase, logger_);
    EXPECT_FALSE(Finish(again));
}

TEST_F(StorageLibrary, PathsOutsideTheFolderAreRefused) {
    // Covers climbing out at the start and in the middle, a name beginning with a dot, an empty
    // segment and an empty path. A refusal gives the same empty result as a missing file.
    for (const char* path : {"../escape", "/app/../../x", "app/.hidden", "app//x", ""}) {
        SCOPED_TRACE(path);
        auto down = StorageDownloader::Download(path, ProviderType::Firebase, Download(1), logger_);
        EXPECT_EQ(Finish(down), std::nullopt);
    }
}

TEST(StorageServiceUtils, SizesAndTheChecksum) {
    // Lengths are divided by 1024 and rounded to one decimal: 1600 gives 1.5625 and so 1.6, while
    // the tie 256, exactly 0.25, gives 0.2 and not 0.3.
    const std::pair<int64_t, double> sizes[] = {
        {1536, 1.5}, {1600, 1.6}, {256, 0.2}, {0, 0}, {1024 * 1024, 1024}};
    for (auto [bytes, kilobytes] : sizes)
        EXPECT_DOUBLE_EQ(StorageServiceUtils::GetSizeOfLength(bytes), kilobytes);
    const std::vector<uint8_t> abc = {'a', 'b', 'c'};
    EXPECT_EQ(StorageServiceUtils::CheckSum(abc), ">4200000");
    // The last letter takes two bytes in UTF-8, so this shows that multi-byte text passes through
    // unchanged.
    const std::string name = "caf\xc3\xa9";
    EXPECT_EQ(StorageServiceUtils::BytesToString(std::vector<uint8_t>(name.begin(), name.end())), name);
}

}  // namespace

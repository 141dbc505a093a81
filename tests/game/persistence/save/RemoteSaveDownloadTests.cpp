// The cloud copy is opened as a database only when its bytes begin with SQLite's own header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/CloudFolderStorage.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "persistence/save/RemoteSaveFileDownloader.h"
#include "services/storage/CloudFolderStorageService.h"

using engine::sdk::CloudFolderStorage;
using Voredude::SaveService::RemoteSaveFileDownloader;
using Voredude::Storage::CloudFolderStorageService;

namespace {

// Copies the characters without the string's closing zero, so a text has just the bytes that are
// visible in it.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

TEST(RemoteSaveFileDownloader, OpensTheCloudCopyOnlyWhenItHasTheSqliteHeader) {
    save_test::SaveHarness harness;
    persistence_test::TempFolder cloudFolder;
    auto cloud = std::make_shared<CloudFolderStorage>(cloudFolder.Path());
    CloudFolderStorageService storage(cloud);
    // A single default core row is enough, since the header is what this test varies.
    const std::vector<uint8_t> realSave =
        save_test::MakeSaveFileBytes(harness.Folder(), {.core = save_test::CoreSaveDao{}});
    // The header is 16 bytes long, so its last byte is at index 15. The check keeps the change
    // below inside the data.
    ASSERT_GT(realSave.size(), 16u);
    std::vector<uint8_t> wrongLastByte = realSave;
    wrongLastByte[15] = 'x';  // "SQLite format 3" without its closing zero byte

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"a real save database", realSave, true},
        {"a text file", Bytes("this is not a database, only some text of a fair length"), false},
        {"shorter than the header", Bytes("SQLite form"), false},
        {"the header without its zero byte", wrongLastByte, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        // New for each case, so the bytes and the up-to-date flag cannot be left over from the
        // case before.
        RemoteSaveFileDownloader downloader(storage, "SaveData.db", "RemoteSaveData.db", "guid", "time");
        // The metadata are empty, so the outcome depends on the bytes alone.
        auto upload = cloud->UploadAsync(CloudFolderStorageService::LocalUserId, "SaveData.db", c.bytes, {});
        harness.Await(upload);
        auto download = downloader.DownloadRemoteSave();
        auto* database = harness.Await(download);
        // A refused file gives a null pointer, not a failed task.
        EXPECT_EQ(database != nullptr, c.opens);
        if (!c.opens) {
            EXPECT_TRUE(log.Contains("the downloaded file is not a save database"));
            // After a refusal the downloader keeps no bytes and does not count as up to date, so
            // the refused file cannot pass for a known cloud copy.
            EXPECT_TRUE(downloader.LastDownloadedBytes().empty());
            EXPECT_FALSE(downloader.IsUpToDate());
        }
    }
}

// The cloud file services: the shipped one (off), the folder stand-in and the setting that picks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/CloudFolderStorage.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "services/storage/CloudFolderStorageService.h"
#include "services/storage/StorageService.h"
#include "services/storage/StorageServiceFactory.h"

using engine::sdk::CloudFolderStorage;
using Voredude::Storage::CloudFolderStorageService;
using Voredude::Storage::IStorageService;
using Voredude::Storage::StorageService;

namespace {

// Takes the result of a task that must already be complete. Nothing in these tests turns engine
// frames, so the services are expected to answer before the call returns. The parameter is a plain
// reference, so callers first keep the task in a named variable.
template <typename T>
T Finished(engine::Task<T>& task) {
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
}

// Sets one environment variable for the scope, or removes it when the value is null, and restores
// the former state at the end.
class ScopedEnvironment {
public:
    // The name is copied: callers pass the text of a temporary, which is gone by the time the
    // variable is put back.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old text is copied before the variable is changed, because the pointer from getenv
        // may no longer be valid after setenv or unsetenv.
        if (const char* old = getenv(name)) previous_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (previous_) {
            setenv(name_.c_str(), previous_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    // Stays empty when the variable did not exist, which is not the same as being set to an empty
    // text. The destructor then removes the variable instead of setting it to "".
    std::optional<std::string> previous_;
};

}  // namespace

TEST(StorageService, IsOffAndEveryOperationSaysWhy) {
    engine::LogCapture log;
    StorageService storage;
    EXPECT_FALSE(storage.IsEnabled());
    auto exists = storage.LocalUserFileExists("SaveData.db");
    // A definite false, not an empty optional: being logged out counts as "no file". The folder
    // service gives an empty optional when its check fails.
    EXPECT_EQ(Finished(exists), std::optional<bool>(false));
    auto bytes = storage.DownloadLocalUserDataAsync("SaveData.db");
    EXPECT_TRUE(Finished(bytes).empty());
    auto metadata = storage.DownloadLocalUserFileMetadataAsync("SaveData.db");
    EXPECT_EQ(Finished(metadata), nullptr);
    auto store = storage.StoreLocalUserDataAsync("SaveData.db", {1, 2, 3}, {{"guid", "x"}});
    EXPECT_FALSE(Finished(store));
    EXPECT_TRUE(log.Contains("Cannot check file: User is not logged in"));
    EXPECT_TRUE(log.Contains("Cannot download remote save. User is not logged in"));
    EXPECT_TRUE(log.Contains("Cannot download file metadata. User is not logged in"));
    EXPECT_TRUE(log.Contains("Cannot upload remote save: User is not logged in"));
}

TEST(CloudFolderStorage, AcceptsOnlyPlainNamesForUsersAndFiles) {
    struct Case {
        const char* name;
        bool valid;
    };
    // Made of an allowed letter throughout, so the length alone can make it invalid. It needs a
    // named string because the table below keeps just the pointer to its text.
    const std::string tooLong(129, 'a');
    // The last fixed text, "x.metadata.json", uses the ending under which a file's metadata are
    // kept beside it, so a save of that name could be taken for the metadata of a file "x".
    const Case cases[] = {{"SaveData.db", true},
                          {"local-player", true},
                          {"user_2.v1", true},
                          {"", false},
                          {"..", false},
                          {".hidden", false},
                          {"a/b", false},
                          {"a\\b", false},
                          {"/etc", false},
                          {"name with space", false},
                          {"x.metadata.json", false},
                          {tooLong.c_str(), false}};
    persistence_test::TempFolder folder;
    CloudFolderStorage cloud(folder.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CloudFolderStorage::IsValidName(c.name), c.valid);
        // Each name is tried as the user and as the file. A valid one gives false, as nothing is
        // stored yet, while an invalid one throws and so cannot be mistaken for an absent file.
        if (c.valid) {
            EXPECT_FALSE(cloud.Exists(c.name, "SaveData.db"));
            EXPECT_FALSE(cloud.Exists("local-player", c.name));
        } else {
            EXPECT_THROW(cloud.Exists(c.name, "SaveData.db"), std::runtime_error);
            EXPECT_THROW(cloud.Exists("local-player", c.name), std::runtime_error);
        }
    }
}

TEST(CloudFolderStorage, KeepsBytesAndMetadataPerUserAndReportsBrokenMetadata) {
    engine::Engine engine;
    persistence_test::TempFolder folder;
    // Shared, so that the services for two users and the test itself work on one store. Failures
    // set here reach the service through it.
    auto cloud = std::make_shared<CloudFolderStorage>(folder.Path());
    CloudFolderStorageService storage(cloud);
    EXPECT_TRUE(storage.IsEnabled());

    auto missing = storage.DownloadLocalUserFileMetadataAsync("SaveData.db");
    EXPECT_EQ(Finished(missing), nullptr);
    auto store =
        storage.StoreLocalUserDataAsync("SaveData.db", {7, 8, 9}, {{"guid", "abc"}, {"save_date", "d"}});
    EXPECT_TRUE(Finished(store));
    const auto file = folder.Path() / "user" / "local-player" / "SaveData.db";
    EXPECT_TRUE(std::filesystem::is_regular_file(file));

    auto exists = storage.LocalUserFileExists("SaveData.db");
    EXPECT_EQ(Finished(exists), std::optional<bool>(true));
    auto bytes = storage.DownloadLocalUserDataAsync("SaveData.db");
    EXPECT_EQ(Finished(bytes), (std::vector<uint8_t>{7, 8, 9}));
    auto metadata = storage.DownloadLocalUserFileMetadataAsync("SaveData.db");
    auto found = Finished(metadata);
    ASSERT_NE(found, nullptr);
    std::string guid;
    EXPECT_TRUE(found->TryGetCustomMetadata("guid", guid));
    EXPECT_EQ(guid, "abc");
    // A key that was not stored gives false, while the metadata object itself is still there.
    EXPECT_FALSE(found->TryGetCustomMetadata("other", guid));

    // The same store under another user does not see the first user's file, since the user id is
    // part of the path.
    CloudFolderStorageService otherUser(cloud, "second-player");
    auto otherExists = otherUser.LocalUserFileExists("SaveData.db");
    EXPECT_EQ(Finished(otherExists), std::optional<bool>(false));

    {
        // The inner scope closes the stream, so the broken text is on disk before the metadata are
        // read again.
        std::ofstream broken(file.string() + ".metadata.json");
        broken << "{ not json";
    }
    engine::LogCapture log;
    auto unreadable = storage.DownloadLocalUserFileMetadataAsync("SaveData.db");
    EXPECT_EQ(Finished(unreadable), nullptr);
    // The expected text stops after the blank line, so the test does not depend on the wording of
    // the JSON error.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to download file metadata. Error:\n\n"));

    cloud->SetFailure(CloudFolderStorage::Operation::Exists, true);
    auto failedCheck = storage.LocalUserFileExists("SaveData.db");
    EXPECT_EQ(Finished(failedCheck), std::nullopt);  // not "no file"
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to check file. Error:\n\n"));

    cloud->SetFailure(CloudFolderStorage::Operation::Upload, true);
    auto failedStore = storage.StoreLocalUserDataAsync("SaveData.db", {1}, {});
    // A failed upload arrives as a finished task holding false plus a log line, so the caller has
    // no exception to handle.
    EXPECT_FALSE(Finished(failedStore));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to upload file 'SaveData.db'. Exception:\n\n"));
}

TEST(StorageServiceFactory, TheCloudFolderIsUsedOnlyWhenTheSettingNamesAnAbsoluteFolder) {
    {
        // Removes the variable even if the shell running the tests has set it, so the default is
        // what gets tested.
        ScopedEnvironment unset(CloudFolderStorage::FolderVariable().c_str(), nullptr);
        EXPECT_FALSE(Voredude::Storage::StorageServiceFactory::Create()->IsEnabled());
    }
    {
        engine::LogCapture log;
        ScopedEnvironment relative(CloudFolderStorage::FolderVariable().c_str(), "cloud");
        EXPECT_FALSE(Voredude::Storage::StorageServiceFactory::Create()->IsEnabled());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "must name an absolute folder"));
    }
    {
        // Declared before the variable's scope, so the variable is put back first and the folder
        // is removed after it.
        persistence_test::TempFolder folder;
        ScopedEnvironment absolute(CloudFolderStorage::FolderVariable().c_str(), folder.Path().c_str());
        auto storage = Voredude::Storage::StorageServiceFactory::Create();
        EXPECT_TRUE(storage->IsEnabled());
        // IsEnabled alone would not tell which service was made, so the type is checked as well.
        EXPECT_NE(dynamic_cast<CloudFolderStorageService*>(storage.get()), nullptr);
    }
}

// The shipped game's cloud file service is off, and says why by what the sign-in service knows.
#include <gtest/gtest.h>

#include "core/GameServices.h"
#include "engine/backend/BackendAuth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/CloudFolderStorage.h"
#include "engine/sdk/StoreSignIn.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "services/login/FirebaseAuthenticationService.h"
#include "services/login/LoginProviders.h"
#include "services/storage/StorageService.h"

namespace {

using engine::backend::BackendAuth;
using ServiceLocator::GameServices;

// The one storage object lives through both sign-in states, so the reason for a refusal has to be
// worked out at each call and not fixed when the object is made.
TEST(StorageServiceReason, AnAnonymousPlayerAndAPlayerSignedInWithAProviderAreBothRefused) {
    persistence_test::ScopedDataFolder folder;
    engine::Engine engine;
    BackendAuth::Reset();
    // With completions kept off a worker thread, the fixed two frames below do not race with
    // another thread before IsAnonymous is checked.
    BackendAuth::SetCompletionOnWorkerThread(false);
    engine::sdk::StoreSignIn::Instance().Reset();
    Voredude::Login::FirebaseAuthenticationService login;
    // The storage object is made without any reference to the sign-in service, so this
    // registration is what ties the two together. The registry gets the address of a local object,
    // which is why the test takes it out again before returning.
    GameServices::RegisterService<Voredude::Login::IAuthenticationService>(&login);
    BackendAuth::SignInAnonymously(nullptr);
    auto setup = login.Setup({std::make_shared<Voredude::Login::GooglePlayLoginProvider>()});
    engine.RunFrames(2);
    ASSERT_TRUE(login.IsAnonymous());

    Voredude::Storage::StorageService storage;
    {
        engine::LogCapture log;
        auto exists = storage.LocalUserFileExists("SaveData.db");
        auto bytes = storage.DownloadLocalUserDataAsync("SaveData.db");
        // No frame is run before Result is read, so a refused download has to be complete when the
        // call returns, with an empty list of bytes.
        EXPECT_TRUE(bytes.Result().empty());
        EXPECT_TRUE(log.Contains("Cannot check file: Logged user is anonymous"));
        EXPECT_TRUE(log.Contains("Cannot download remote save. Logged user is anonymous"));
    }
    // Signed in with the game-services account: still off, and "not logged in".
    auto link = login.Login<Voredude::Login::GooglePlayLoginProvider>(
        Voredude::Login::NullAuthenticationParameters::SharedInstance());
    engine.RunUntil([&] { return link.IsCompleted(); }, 100);
    ASSERT_TRUE(link.Result());
    // A fresh capture, so that messages logged for the anonymous player cannot satisfy the check
    // for the signed-in one.
    engine::LogCapture log;
    auto store = storage.StoreLocalUserDataAsync("SaveData.db", {1}, {});
    EXPECT_FALSE(store.Result());
    EXPECT_TRUE(log.Contains("Cannot upload remote save: User is not logged in"));
    EXPECT_FALSE(storage.IsEnabled());
    GameServices::DeregisterService<Voredude::Login::IAuthenticationService>();
    BackendAuth::Reset();
}

// Made on for signed-in players, the service moves the player's files through the cloud-storage
// library: nothing while anonymous, a round trip under the player's folder once signed in with a
// provider, and an upload that fails every attempt ends false with the file named in the error.
TEST(StorageServiceReason, OnForSignedInPlayersItStoresChecksAndFetchesTheirFiles) {
    persistence_test::ScopedDataFolder folder;
    persistence_test::TempFolder cloudFolder{"petshop-cloud"};
    auto cloud = std::make_shared<engine::sdk::CloudFolderStorage>(cloudFolder.Path());
    // The test keeps its own pointer to the same folder storage, since it scripts faults on it
    // further down. The default belongs to the process and is cleared at the end.
    engine::sdk::CloudFolderStorage::SetDefault(cloud);
    engine::Engine engine;
    BackendAuth::Reset();
    BackendAuth::SetCompletionOnWorkerThread(false);
    engine::sdk::StoreSignIn::Instance().Reset();
    Voredude::Login::FirebaseAuthenticationService login;
    GameServices::RegisterService<Voredude::Login::IAuthenticationService>(&login);
    BackendAuth::SignInAnonymously(nullptr);
    auto setup = login.Setup({std::make_shared<Voredude::Login::GooglePlayLoginProvider>()});
    engine.RunFrames(2);

    Voredude::Storage::StorageService storage(
        Voredude::Storage::StorageService::Availability::SignedInPlayers);
    // Runs up to 12000 frames (60 * 200), which leaves room for an upload that tries several
    // times. It uses EXPECT because the ASSERT macros return without a value and cannot stand in a
    // lambda that returns one.
    auto finish = [&](auto& task) {
        engine.RunUntil([&] { return task.IsCompleted(); }, 60 * 200);
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    };
    {
        engine::LogCapture log;
        EXPECT_FALSE(storage.IsEnabled());
        auto store = storage.StoreLocalUserDataAsync("SaveData.db", {1}, {});
        EXPECT_FALSE(finish(store));
        EXPECT_TRUE(log.Contains("Cannot upload remote save: Logged user is anonymous"));
        // The refusal must come before anything is written, so not even an empty user folder may
        // appear.
        EXPECT_TRUE(std::filesystem::is_empty(cloudFolder.Path()));
    }

    auto link = login.Login<Voredude::Login::GooglePlayLoginProvider>(
        Voredude::Login::NullAuthenticationParameters::SharedInstance());
    engine.RunUntil([&] { return link.IsCompleted(); }, 100);
    ASSERT_TRUE(link.Result());
    // The same object that was off while the player was anonymous is now on: being enabled follows
    // the current sign-in and not the constructor argument alone.
    ASSERT_TRUE(storage.IsEnabled());
    // This string serves twice: as the file's path below the cloud folder and as the key under
    // which faults are scripted.
    const std::string remote =
        Voredude::Storage::StorageService::FormatUserDataPath(login.LoggedUser().Id(), "SaveData.db");
    EXPECT_EQ(remote, "user/" + login.LoggedUser().Id() + "/SaveData.db");

    auto missing = storage.LocalUserFileExists("SaveData.db");
    // The optional tells two answers apart: false means the file was looked for and is not there,
    // while an empty optional would be no answer at all.
    EXPECT_EQ(finish(missing), std::optional<bool>(false));
    {
        engine::LogCapture log;
        auto store = storage.StoreLocalUserDataAsync("SaveData.db", {7, 8, 9}, {{"guid", "g-1"}});
        EXPECT_TRUE(finish(store));
        EXPECT_TRUE(log.Contains("[StorageService] Finished uploading 3 bytes"));
        EXPECT_TRUE(log.Contains("[StorageService] Upload progress... 100%"));
    }
    EXPECT_TRUE(std::filesystem::exists(cloudFolder.Path() / remote));
    auto exists = storage.LocalUserFileExists("SaveData.db");
    EXPECT_EQ(finish(exists), std::optional<bool>(true));
    {
        engine::LogCapture log;
        auto bytes = storage.DownloadLocalUserDataAsync("SaveData.db");
        EXPECT_EQ(finish(bytes), (std::vector<uint8_t>{7, 8, 9}));
        EXPECT_TRUE(log.Contains("[StorageService] Finished downloading 3 bytes"));
    }
    auto metadata = storage.DownloadLocalUserFileMetadataAsync("SaveData.db");
    auto read = finish(metadata);
    ASSERT_NE(read, nullptr);
    std::string guid;
    EXPECT_TRUE(read->TryGetCustomMetadata("guid", guid));
    EXPECT_EQ(guid, "g-1");

    {
        using engine::sdk::StorageFault;
        // Three failures are queued for the one upload, because after a single one a later attempt
        // could still succeed.
        cloud->ScriptFaults(remote, {{StorageFault::Kind::Fail, -1, "first"},
                                     {StorageFault::Kind::Fail, -1, "second"},
                                     {StorageFault::Kind::Fail, -1, "third"}});
        engine::LogCapture log;
        auto store = storage.StoreLocalUserDataAsync("SaveData.db", {1, 2}, {});
        EXPECT_FALSE(finish(store));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to upload file 'SaveData.db'. Exception:"));
        EXPECT_FALSE(log.Contains("Finished uploading"));
    }
    // The failed upload carried two bytes, 1 and 2. Reading back 7, 8, 9 shows that it left the
    // earlier file whole.
    auto kept = storage.DownloadLocalUserDataAsync("SaveData.db");
    EXPECT_EQ(finish(kept), (std::vector<uint8_t>{7, 8, 9}));

    GameServices::DeregisterService<Voredude::Login::IAuthenticationService>();
    BackendAuth::Reset();
    // Cleared so that a later test does not get a storage whose folder is removed when this test
    // ends.
    engine::sdk::CloudFolderStorage::SetDefault(nullptr);
}

}  // namespace

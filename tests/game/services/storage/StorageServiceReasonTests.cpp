// The shipped game's cloud file service is off, and says why by what the sign-in service knows.
#include <gtest/gtest.h>

#include "core/GameServices.h"
#include "engine/backend/BackendAuth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/StoreSignIn.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "services/login/FirebaseAuthenticationService.h"
#include "services/login/LoginProviders.h"
#include "services/storage/StorageService.h"

namespace {

using engine::backend::BackendAuth;
using ServiceLocator::GameServices;

TEST(StorageServiceReason, AnAnonymousPlayerAndAPlayerSignedInWithAProviderAreBothRefused) {
    persistence_test::ScopedDataFolder folder;
    engine::Engine engine;
    BackendAuth::Reset();
    BackendAuth::SetCompletionOnWorkerThread(false);
    engine::sdk::StoreSignIn::Instance().Reset();
    Voredude::Login::FirebaseAuthenticationService login;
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
        EXPECT_TRUE(bytes.Result().empty());
        EXPECT_TRUE(log.Contains("Cannot check file: Logged user is anonymous"));
        EXPECT_TRUE(log.Contains("Cannot download remote save. Logged user is anonymous"));
    }
    // Signed in with the game-services account: still off, and "not logged in".
    auto link = login.Login<Voredude::Login::GooglePlayLoginProvider>(
        Voredude::Login::NullAuthenticationParameters::SharedInstance());
    engine.RunUntil([&] { return link.IsCompleted(); }, 100);
    ASSERT_TRUE(link.Result());
    engine::LogCapture log;
    auto store = storage.StoreLocalUserDataAsync("SaveData.db", {1}, {});
    EXPECT_FALSE(store.Result());
    EXPECT_TRUE(log.Contains("Cannot upload remote save: User is not logged in"));
    EXPECT_FALSE(storage.IsEnabled());
    GameServices::DeregisterService<Voredude::Login::IAuthenticationService>();
    BackendAuth::Reset();
}

}  // namespace

// The title, the login screen and the login bonus through the real boot, by taps only: the
// bubble advertises the bonus, the first sign-in pays it once into the wallet and hides the
// bubble, signing out leaves the bonus claimed, a sign-in that fails pays nothing, and Play
// tapped twice starts the game once.
#include <gtest/gtest.h>

#include "core/GameServices.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/backend/BackendAuth.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/StoreSignIn.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "persistence/DatabaseProvider.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "play/BootHarness.h"
#include "services/consent/UserConsentDao.h"
#include "startup/StartupManager.h"
#include "ui/framework/screens/CloseScreenButton.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/widgets/buttons/CostButton.h"
#include "ui/idle/front/InitialScreen.h"
#include "ui/idle/front/LoginScreen.h"

namespace {

using boot_test::Launch;
using ServiceLocator::GameServices;
using Voredude::Idle::UI::InitialScreen;
using Voredude::Idle::UI::LoginScreen;
using Voredude::Master::Startup::StartupManager;

Voredude::UI::IUIService* Screens() {
    return GameServices::GetService<Voredude::UI::IUIService>();
}

StartupManager* Manager(Launch& launch) {
    auto* object = launch.FindInPersistent("StartupManager");
    return object ? object->GetComponent<StartupManager>() : nullptr;
}

Voredude::SaveService::SaveData* Save() {
    return GameServices::GetService<Voredude::SaveService::ISaveService>()->SaveData();
}

int Gems() {
    return Save()->GetData<Voredude::Currencies::CurrencySaveData>()->GetAmount(
        Voredude::Currencies::CurrencyProvider::Find("gems"));
}

bool Claimed() {
    return Save()->GetData<Voredude::SaveService::CoreSaveData>()->LoginBonus();
}

// The player answered the consent question on an earlier start, so the title is on top.
void StoreEarlierConsent(Launch& launch) {
    ZizivodiVuruv::Database::DatabaseProvider earlier("GameData", (launch.Dir() / "GameData.db").string(),
                                                      ZizivodiVuruv::Database::DataMigrationOptions::Ignore,
                                                      false);
    earlier.GetDatabase(false)
        .InsertData(ZizivodiVuruv::UserConsentDao{0, ZizivodiVuruv::ConsentStatus::Agreed})
        .Forget();
    auto rows = earlier.GetDatabase(false).GetTable<ZizivodiVuruv::UserConsentDao>();
    launch.RunUntil([&] { return rows.IsCompleted(); }, 10);
}

struct Title {
    Launch launch;
    InitialScreen* screen = nullptr;

    explicit Title(std::filesystem::path dataFolder = boot_test::NewDataFolder(), bool firstStart = true)
        : launch(std::move(dataFolder)) {
        if (firstStart) StoreEarlierConsent(launch);
        launch.Start();
        launch.RunUntil([&] { return Manager(launch) && Manager(launch)->IsSetupDone(); });
        screen = Screens() ? Screens()->GetScreen<InitialScreen>() : nullptr;
    }

    // Opens the login screen from the title's button.
    LoginScreen* OpenLogin() {
        if (!engine::ui::ClickNode(*screen->Scene(), "InitialScreen/LoginButton")) return nullptr;
        launch.RunUntil([] { return Screens()->GetScreen<LoginScreen>() != nullptr; }, 120);
        launch.RunFrames(2);
        return Screens()->GetScreen<LoginScreen>();
    }

    // Taps a button of the login screen's game-services pair and waits for the account.
    bool Tap(LoginScreen* login, const char* button) {
        const std::string path = std::string("LoginScreen/Panel/GameServicesButton/") + button;
        if (!engine::ui::ClickNode(*login->Scene(), path)) return false;
        for (int i = 0; i < 60; ++i) {
            engine::backend::BackendAuth::WaitForCompletions();
            launch.RunFrames(1);
        }
        return true;
    }

    bool Shows(const char* button) {
        auto* login = Screens()->GetScreen<LoginScreen>();
        auto* object =
            login ? login->GetGameObject().Find(std::string("Panel/GameServicesButton/") + button) : nullptr;
        return object && object->ActiveInHierarchy();
    }
};

TEST(FrontScreens, TheFirstSignInPaysTheLoginBonusOnceAndTheBubbleFollowsIt) {
    std::filesystem::path folder;
    {
        Title title;
        folder = title.launch.Dir();
        ASSERT_NE(title.screen, nullptr);
        ASSERT_TRUE(title.screen->_loginBonusBubble->ActiveInHierarchy());
        EXPECT_EQ(title.screen->_loginBonusText->GetText(), "+20");
        const int gems = Gems();
        ASSERT_FALSE(Claimed());

        // A sign-in the player cancels pays nothing and leaves the sign-in face.
        engine::sdk::StoreSignIn::Instance().SetSignInStatus(engine::sdk::SignInStatus::Canceled);
        auto* login = title.OpenLogin();
        ASSERT_NE(login, nullptr);
        EXPECT_TRUE(title.Shows("SignInButton"));
        ASSERT_TRUE(title.Tap(login, "SignInButton"));
        EXPECT_EQ(Gems(), gems);
        EXPECT_FALSE(Claimed());
        EXPECT_TRUE(title.Shows("SignInButton"));
        EXPECT_TRUE(login->_googleButton->_loginButton->Interactable());

        engine::sdk::StoreSignIn::Instance().SetSignInStatus(engine::sdk::SignInStatus::Success);
        ASSERT_TRUE(title.Tap(login, "SignInButton"));
        EXPECT_EQ(Gems(), gems + 20);
        EXPECT_TRUE(Claimed());
        EXPECT_TRUE(title.Shows("SignOutButton"));
        EXPECT_FALSE(title.Shows("SignInButton"));
        EXPECT_FALSE(title.screen->_loginBonusBubble->ActiveInHierarchy());
        // The paid bonus and its flag are in the save file.
        const auto db = title.launch.Dir() / "SaveData.db";
        EXPECT_TRUE(title.launch.RunUntil(
            [&] {
                return boot_test::Rows(db, "SELECT LoginBonus FROM CoreSaveDao") ==
                           std::vector<std::vector<std::string>>{{"1"}} &&
                       boot_test::Rows(db, "SELECT Amount FROM CurrencyDao WHERE Id = 'gems'") ==
                           std::vector<std::vector<std::string>>{{std::to_string(gems + 20)}};
            },
            300));
        EXPECT_TRUE(title.launch.Log().Contains("kv_virtual_transaction"));

        // Signing out shows the sign-in face again and leaves the bonus claimed; signing in again
        // pays nothing more.
        ASSERT_TRUE(title.Tap(login, "SignOutButton"));
        EXPECT_TRUE(title.Shows("SignInButton"));
        EXPECT_TRUE(Claimed());
        ASSERT_TRUE(title.Tap(login, "SignInButton"));
        EXPECT_EQ(Gems(), gems + 20);

        // The screen closes by its button (the framework's close button, which returns from the
        // screen); the title's Play, tapped twice, starts the game once.
        EXPECT_NE(
            login->GetGameObject().Find("Panel/CloseButton")->GetComponent<Voredude::UI::CloseScreenButton>(),
            nullptr);
        ASSERT_TRUE(engine::ui::ClickNode(*login->Scene(), "LoginScreen/Panel/CloseButton"));
        ASSERT_TRUE(
            title.launch.RunUntil([] { return Screens()->GetScreen<LoginScreen>() == nullptr; }, 120));
        // Its scene unloads in the next frames.
        title.launch.RunFrames(5);
        ASSERT_TRUE(engine::ui::ClickNode(*title.screen->Scene(), "InitialScreen/PlayButton"));
        engine::ui::ClickNode(*title.screen->Scene(), "InitialScreen/PlayButton");
        ASSERT_TRUE(title.launch.RunUntil([&] { return Manager(title.launch)->IsGameStarted(); }, 600));
        EXPECT_EQ(title.launch.Log().Count("[StartupManager] Game scene 'Main' is active"), 1);
        EXPECT_EQ(Gems(), gems + 20);
    }
    // The next start of the same save: the claimed bonus is not advertised.
    Title again(folder, false);
    ASSERT_NE(again.screen, nullptr);
    EXPECT_FALSE(again.screen->_loginBonusBubble->ActiveInHierarchy());
}

// Pictures of a real boot: the title and the login screen over it, before and after the
// sign-in. Written to PETSHOP_SCENE_IMAGES when set ("title.png", "login.png",
// "login-signed-in.png").
TEST(FrontScreens, Screenshots) {
    engine::EmojiSprites::RegisterAll();
    const char* kept = std::getenv("PETSHOP_SCENE_IMAGES");
    const std::filesystem::path out =
        kept && *kept ? std::filesystem::path(kept) : boot_test::NewDataFolder() / "images";
    std::filesystem::create_directories(out);
    auto shoot = [&](const std::string& name) {
        engine::OffscreenRenderer renderer;
        engine::RenderSystem::DrawFrame(renderer);
        EXPECT_TRUE(renderer.SavePng((out / name).string()));
        EXPECT_GT(std::filesystem::file_size(out / name), 10000u);
    };
    {
        Title title;
        ASSERT_NE(title.screen, nullptr);
        title.launch.RunFrames(30);
        shoot("title.png");
        auto* login = title.OpenLogin();
        ASSERT_NE(login, nullptr);
        title.launch.RunFrames(30);
        shoot("login.png");
        ASSERT_TRUE(title.Tap(login, "SignInButton"));
        title.launch.RunFrames(30);
        shoot("login-signed-in.png");
    }
    if (!(kept && *kept)) std::filesystem::remove_all(out);
}

}  // namespace

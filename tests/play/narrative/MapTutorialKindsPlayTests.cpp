// The map tutorials that point at a screen's controls, through the shipped game, headless: the
// real boot, map, screens and the test player, which follows the highlights with real taps.
// - The upgrade tutorial of the fifth level: the wrench, the shower's tab, its purchase and its
//   instant delivery; the upgrade screen's close button hidden meanwhile; recorded once and not
//   played again after a restart. A station already upgraded keeps its level and the tutorial
//   waits; a tutorial skipped on the screen gives the close button back.
// - The patience tutorial of the third level: over the level start screen, at the level's
//   defeat condition.
// - The hotel tutorial of the sixth level: waits for the first hotel client's check-in request,
//   points at the client (the tap checks its pet in), then at the offer of a bigger hotel and,
//   on its screen, at the purchase. A client checked in before it showed (and maybe gone) or
//   sent away does not hold it: it goes on to the rest of the hotel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "../BootHarness.h"
#include "../qa/AutoPlayHarness.h"
#include "core/GameServices.h"
#include "core/IModularMechanicService.h"
#include "core/camera/CameraState.h"
#include "core/camera/ICameraService.h"
#include "core/navigation/ICanMove.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInjector.h"
#include "idle/IdleSystem.h"
#include "idle/hotel/IHotelService.h"
#include "idle/hotel/clients/HotelClient.h"
#include "idle/hotel/clients/HotelClientStates.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopData.h"
#include "idle/save/IdleSaveData.h"
#include "level/workstations/WorkstationData.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/DialogueManager.h"
#include "narrative/dialogue/DialogueSaveData.h"
#include "narrative/dialogue/DialogueSystem.h"
#include "narrative/dialogue/HighlightView.h"
#include "narrative/dialogue/IDialogueService.h"
#include "narrative/dialogue/TextView.h"
#include "narrative/idletutorials/IdleTutorialManager.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/PreLevelScreen.h"
#include "ui/idle/hotel/UpgradeHotelScreen.h"
#include "ui/idle/upgrades/UpgradeScreen.h"

namespace {

using autoplay_test::AutoPlayRun;
using ServiceLocator::GameServices;
using Voredude::Idle::UI::Upgrade::UpgradeScreen;
using Voredude::QA::AutoPlayMode;
namespace fs = std::filesystem;

constexpr const char* kUpgradeTutorial = "pet_shop_001_upgrade";
constexpr const char* kPatienceTutorial = "pet_shop_001_patience_exhausted";
constexpr const char* kHotelTutorial = "pet_shop_001_hotel";

Voredude::SaveService::SaveData* Save() {
    auto* service = GameServices::GetService<Voredude::SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}
Voredude::UI::IUIService* Screens() {
    return GameServices::GetService<Voredude::UI::IUIService>();
}
int64_t Coins() {
    auto* wallet = Save() ? Save()->GetData<Voredude::Currencies::CurrencySaveData>() : nullptr;
    return wallet ? wallet->GetAmount(Voredude::Currencies::CurrencyProvider::Find("coins")) : -1;
}
// The price in coins of the shower's first level in the loaded shop's catalogue (-1 without).
int64_t ShowerPrice() {
    auto* shops = GameServices::GetService<Voredude::Idle::PetShop::IPetShopDataProvider>();
    auto* shop = shops ? shops->ActivePetShop() : nullptr;
    if (!shop) return -1;
    for (const auto& item : shop->CatalogueData().Items)
        if (item.DataSet && item.DataSet->Id() == "shower")
            if (auto* first = item.DataSet->GetWorkstationData(1);
                first && !first->UpgradeCost().CostData().empty())
                return first->UpgradeCost().CostData().front().Cost;
    return -1;
}
bool Played(const std::string& id) {
    auto* played = Save() ? Save()->GetData<Voredude::Dialogues::DialogueSaveData>() : nullptr;
    return played && played->HasPlayedDialogue(id);
}
std::string Saved(const fs::path& save, const std::string& query) {
    const auto rows = boot_test::Rows(save, query);
    return rows.empty() ? std::string("none") : rows[0].at(0);
}
std::string ShowerLevel(const fs::path& save) {
    return Saved(
        save, "SELECT Level FROM WorkstationDao WHERE DataSetId = 'shower' AND PetShopKey = 'pet_shop_001'");
}
std::string ShowerPending(const fs::path& save) {
    return Saved(save, "SELECT Level FROM UpgradeDao WHERE DataSetId = 'shower'");
}
Voredude::Dialogues::DialogueManager* Sequencer() {
    auto* scene = engine::Engine::Current()->Scenes().GetSceneByName(
        Voredude::Dialogues::DialogueSystem::DialogueSceneName);
    if (!scene) return nullptr;
    for (auto* root : scene->GetRootGameObjects())
        if (auto* sequencer = root->GetComponent<Voredude::Dialogues::DialogueManager>()) return sequencer;
    return nullptr;
}
// The current step's name once it is fully shown; "" otherwise.
std::string ShownStep() {
    auto* sequencer = Sequencer();
    auto* view = sequencer ? sequencer->CurrentView() : nullptr;
    if (!view || !view->Data()) return {};
    auto* highlight = dynamic_cast<Voredude::Dialogues::HighlightView*>(view);
    if (highlight && !highlight->IsShowCompleted()) return {};
    return view->Data()->Name();
}
void KeepPicture(const std::string& name) {
    if (const char* kept = std::getenv("PETSHOP_SCENE_IMAGES"); kept && *kept) {
        engine::EmojiSprites::RegisterAll();
        engine::OffscreenRenderer renderer;
        engine::RenderSystem::DrawFrame(renderer);
        EXPECT_TRUE(renderer.SavePng((fs::path(kept) / name).string()));
    }
}
void Tap(AutoPlayRun& run, engine::GameObject& node) {
    const auto point = engine::ui::PointerInjector::CenterOf(node);
    engine::ui::EventSystem::Current().PointerDown(point);
    run.RunFrames(1);
    engine::ui::EventSystem::Current().PointerUp(point);
    run.RunFrames(1);
}

// Taps what the shown step asks for: a balloon, or the centre of the highlight's frame.
bool FollowShownStep(AutoPlayRun& run) {
    auto* sequencer = Sequencer();
    auto* view = sequencer ? sequencer->CurrentView() : nullptr;
    if (!view || ShownStep().empty()) return false;
    engine::GameObject* target = nullptr;
    if (auto* text = dynamic_cast<Voredude::Dialogues::TextView*>(view)) {
        if (!text->IsContentShown()) return false;
        target = text->TextBox() ? &text->TextBox()->GetGameObject() : nullptr;
    } else if (auto* highlight = dynamic_cast<Voredude::Dialogues::HighlightView*>(view)) {
        target = highlight->HighlightFrame();
    }
    if (!target || !target->ActiveInHierarchy()) return false;
    Tap(run, *target);
    return true;
}

// A player who won `levels` levels of the first shop and saw the tutorials before them, with
// about the coins of those levels; the features of those levels switched on.
void LevelsWon(int levels, int coins = 260) {
    auto* save = Save();
    auto* shops = save->GetData<Voredude::SaveService::PetShopSaveData>();
    shops->GetData("pet_shop_001");
    shops->SetLevelsCompleted("pet_shop_001", levels, 0, false);
    save->GetData<Voredude::Idle::Save::IdleSaveData>()->ChangeActivePetShop("pet_shop_001");
    auto* played = save->GetData<Voredude::Dialogues::DialogueSaveData>();
    for (const char* id : {"pet_shop_001_first_client", "pet_shop_001_patience", "pet_shop_001_cleaning",
                           "pet_shop_001_pregame_booster"})
        if (!played->HasPlayedDialogue(id)) played->AddDialogue(id);
    if (levels > 2 && !played->HasPlayedDialogue(kPatienceTutorial)) played->AddDialogue(kPatienceTutorial);
    if (levels > 3 && !played->HasPlayedDialogue("pet_shop_001_booster_tickets"))
        played->AddDialogue("pet_shop_001_booster_tickets");
    if (levels > 4 && !played->HasPlayedDialogue(kUpgradeTutorial)) played->AddDialogue(kUpgradeTutorial);
    if (auto* mechanics = GameServices::GetService<Voredude::IModularMechanicService>()) {
        mechanics->ToggleMechanic("boosters", true);
        mechanics->ToggleMechanic("upgrade", levels >= 2);
        mechanics->ToggleMechanic("hotel", levels >= 5);
    }
    auto* wallet = save->GetData<Voredude::Currencies::CurrencySaveData>();
    wallet->Add(Voredude::Currencies::CurrencyProvider::Find("coins"), coins, "test");
}
void FourLevelsWon() {
    LevelsWon(4);
}
void FourLevelsWonWithTheShowerUpgraded() {
    LevelsWon(4);
    Save()->GetData<Voredude::Gameplay::Save::WorkstationSaveData>()->UpdateLevel("shower", 1,
                                                                                  "pet_shop_001");
}

bool OnTheMap() {
    auto* ui = Screens();
    auto* idle = ui ? ui->GetScreen<Voredude::UI::IdleScreen>() : nullptr;
    return AutoPlayRun::Map() && AutoPlayRun::Map()->ShouldTick() && idle && idle->IsShown();
}

}  // namespace

// At the fifth level the tutorial plays on the map; the test player taps what it points at: the
// wrench opens the upgrades, the shower's tab, its purchase (the coins are paid, the upgrade goes
// on its way) and, as there are no gems, the instant delivery's skip. The close button is hidden
// while the tutorial runs on the screen and back after it. Restarted, it is not played again.
TEST(MapTutorialKindsPlay, TheUpgradeTutorialIsFollowedToAPurchaseOnceAndStaysPlayedAfterARestart) {
    auto folder = boot_test::NewDataFolder();
    {
        AutoPlayRun run(folder);
        ASSERT_TRUE(run.StartAfter(FourLevelsWon, AutoPlayMode::Play));
        std::set<std::string> pictured;
        bool closeHiddenAtBuy = false, closeSeen = false;
        int64_t coinsBefore = -1, price = -1;
        ASSERT_TRUE(run.RunUntil(
            [&] {
                if (coinsBefore < 0 && Save()) coinsBefore = Coins();
                if (price < 0) price = ShowerPrice();
                const std::string step = ShownStep();
                auto* screen = Screens() ? Screens()->GetScreen<UpgradeScreen>() : nullptr;
                if ((step == "Shower" || step == "Buy") && !pictured.count(step) &&
                    engine::Engine::Current()->UnscaledTime() > 0) {
                    pictured.insert(step);
                    KeepPicture(step == "Shower" ? "map-tutorial-upgrade-station.png"
                                                 : "map-tutorial-upgrade-buy.png");
                    if (step == "Buy" && screen && screen->_closeButton) {
                        closeSeen = true;
                        closeHiddenAtBuy = !screen->_closeButton->GetGameObject().ActiveInHierarchy();
                    }
                }
                return Played(kUpgradeTutorial) || run.Levels().Begun() > 0;
            },
            6000));
        ASSERT_TRUE(Played(kUpgradeTutorial)) << "a level began before the tutorial was played";
        EXPECT_EQ(pictured.size(), 2u);
        EXPECT_TRUE(closeSeen && closeHiddenAtBuy) << "the close button showed during the tutorial";
        for (const char* tap : {"Taps the highlight (OpenUpgrades)", "Taps the highlight (Shower)",
                                "Taps the highlight (Buy)", "Taps the balloon (DeliverNow)"})
            EXPECT_TRUE(run.Log().Contains(std::string("[AutoPlayer] ") + tap)) << tap;
        ASSERT_GT(price, 0);
        EXPECT_EQ(coinsBefore - Coins(), price) << "the shower's first level, paid once";
        EXPECT_EQ(ShowerPending(run.SaveFile()), "1");
        EXPECT_EQ(ShowerLevel(run.SaveFile()), "0");
        if (auto* screen = Screens()->GetScreen<UpgradeScreen>()) {
            EXPECT_TRUE(screen->_closeButton->GetGameObject().ActiveSelf())
                << "the close button stayed hidden";
        }
        run.RunFrames(10);  // the record's row is written
        EXPECT_EQ(boot_test::Rows(run.SaveFile(), std::string("SELECT Id FROM DialogueDao WHERE Id = '") +
                                                      kUpgradeTutorial + "'")
                      .size(),
                  1u);
    }
    // Restarted on the map at the same level: not queued again, the upgrade still on its way.
    AutoPlayRun again(folder);
    again.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(again.RunUntil(OnTheMap, 3000));
    again.RunFrames(300);
    EXPECT_FALSE(again.Log().Contains(std::string("The map tutorial ") + kUpgradeTutorial + " is queued"));
    EXPECT_EQ(ShowerPending(again.SaveFile()), "1");
}

// The shower was upgraded before its tutorial's level: its level is never set back and the
// tutorial waits. Played by hand and skipped on the upgrade screen, it gives the close button
// back.
TEST(MapTutorialKindsPlay, AnUpgradedStationKeepsItsLevelAndASkippedTutorialGivesTheCloseButtonBack) {
    auto folder = boot_test::NewDataFolder();
    AutoPlayRun run(folder);
    ASSERT_TRUE(run.StartAfter(FourLevelsWonWithTheShowerUpgraded, AutoPlayMode::Idle));
    ASSERT_TRUE(run.RunUntil(OnTheMap, 3000));
    run.Player()->SetEnabled(false);
    run.RunFrames(300);
    EXPECT_FALSE(run.Log().Contains(std::string("The map tutorial ") + kUpgradeTutorial + " is queued"));
    EXPECT_EQ(ShowerLevel(run.SaveFile()), "1");
    EXPECT_FALSE(Played(kUpgradeTutorial));

    auto* dialogues = GameServices::GetService<Voredude::Dialogues::IDialogueService>();
    auto* tutorial = Voredude::Dialogues::DialogueLibrary::Shipped().Dialogue("UpgradeTutorial");
    ASSERT_NE(tutorial, nullptr);
    auto start = dialogues->StartDialogueAsync(tutorial);
    ASSERT_TRUE(run.RunUntil([&] { return dialogues->RunningDialogue() == tutorial; }, 300));
    // Followed by taps to the shower's tab: the balloon, then the wrench's highlight, which
    // opens the screen.
    auto* sequencer = Sequencer();
    for (const char* step : {"Upgrades", "OpenUpgrades"}) {
        ASSERT_TRUE(run.RunUntil([&] { return ShownStep() == step; }, 600)) << step;
        run.RunFrames(30);
        ASSERT_TRUE(FollowShownStep(run)) << step;
    }
    ASSERT_TRUE(run.RunUntil([] { return ShownStep() == "Shower"; }, 600));
    auto* screen = Screens()->GetScreen<UpgradeScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->_closeButton->GetGameObject().ActiveSelf());
    auto* skip = sequencer->_skipButton ? &sequencer->_skipButton->GetGameObject() : nullptr;
    ASSERT_NE(skip, nullptr);
    Tap(run, *skip);
    ASSERT_TRUE(run.RunUntil([&] { return dialogues->RunningDialogue() == nullptr; }, 600));
    ASSERT_EQ(Screens()->GetScreen<UpgradeScreen>(), screen);
    EXPECT_TRUE(screen->_closeButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(ShowerLevel(run.SaveFile()), "1");
    EXPECT_EQ(ShowerPending(run.SaveFile()), "none");
}

// Short of the shower's price, the upgrade tutorial waits on the map (it would ask for a purchase
// the player cannot pay); it is queued as soon as the coins are there.
TEST(MapTutorialKindsPlay, TheUpgradeTutorialWaitsForTheCoinsOfItsPurchase) {
    auto folder = boot_test::NewDataFolder();
    AutoPlayRun run(folder);
    ASSERT_TRUE(run.StartAfter([] { LevelsWon(4, 20); }, AutoPlayMode::Idle));
    ASSERT_TRUE(run.RunUntil(OnTheMap, 3000));
    run.Player()->SetEnabled(false);
    ASSERT_EQ(Coins(), 20);
    ASSERT_GT(ShowerPrice(), 20);
    run.RunFrames(300);
    EXPECT_FALSE(run.Log().Contains(std::string("The map tutorial ") + kUpgradeTutorial + " is queued"));
    Save()->GetData<Voredude::Currencies::CurrencySaveData>()->Add(
        Voredude::Currencies::CurrencyProvider::Find("coins"), ShowerPrice(), "test");
    EXPECT_TRUE(run.RunUntil(
        [&] {
            return run.Log().Contains(std::string("The map tutorial ") + kUpgradeTutorial + " is queued");
        },
        10));
}

// At the third level the patience tutorial waits for the level start screen, plays over it and
// points at the level's defeat condition; the test player follows it into the level.
TEST(MapTutorialKindsPlay, ThePatienceTutorialPointsAtTheDefeatConditionOverTheLevelStart) {
    auto folder = boot_test::NewDataFolder();
    AutoPlayRun run(folder);
    ASSERT_TRUE(run.StartAfter([] { LevelsWon(2); }, AutoPlayMode::Play));
    bool pictured = false, overLevelStart = false;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            if (ShownStep() == "DefeatCondition" && !pictured &&
                engine::Engine::Current()->UnscaledTime() > 0) {
                pictured = true;
                overLevelStart = Screens()->GetScreen<Voredude::UI::PreLevelScreen>() != nullptr;
                KeepPicture("map-tutorial-patience.png");
            }
            return run.Levels().Begun() > 0;
        },
        6000));
    EXPECT_TRUE(pictured && overLevelStart) << "the defeat condition was not pointed at over the level start";
    EXPECT_TRUE(Played(kPatienceTutorial));
    EXPECT_EQ(run.Levels().LevelIndex(), 2);
}

// At the sixth level, with the hotel just opened, the hotel tutorial waits for its first client
// to ask for its check-in, points at the client (the test player's tap on it checks the pet in),
// then at the offer of a bigger hotel, whose screen opens, and at its purchase (skipped: no
// gems).
TEST(MapTutorialKindsPlay, TheHotelTutorialChecksTheFirstGuestInAndShowsTheBiggerHotel) {
    auto folder = boot_test::NewDataFolder();
    AutoPlayRun run(folder);
    ASSERT_TRUE(run.StartAfter([] { LevelsWon(5); }, AutoPlayMode::Play));
    std::set<std::string> pictured;
    bool upgradeScreenAtBiggerHotel = false;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            const std::string step = ShownStep();
            if ((step == "TapClient" || step == "BiggerHotel") && !pictured.count(step) &&
                engine::Engine::Current()->UnscaledTime() > 0) {
                pictured.insert(step);
                KeepPicture(step == "TapClient" ? "map-tutorial-hotel-client.png"
                                                : "map-tutorial-hotel-bigger.png");
                if (step == "BiggerHotel")
                    upgradeScreenAtBiggerHotel =
                        Screens()->GetScreen<Voredude::Idle::UI::UpgradeHotelScreen>() != nullptr;
            }
            return Played(kHotelTutorial) || run.Levels().Begun() > 0;
        },
        12000));
    ASSERT_TRUE(Played(kHotelTutorial)) << "a level began before the tutorial was played";
    EXPECT_EQ(pictured.size(), 2u);
    EXPECT_TRUE(upgradeScreenAtBiggerHotel);
    for (const char* tap : {"Taps the highlight (TapClient)", "Taps the highlight (OpenHotel)",
                            "Taps the balloon (BiggerHotel)"})
        EXPECT_TRUE(run.Log().Contains(std::string("[AutoPlayer] ") + tap)) << tap;
    run.RunFrames(10);
    EXPECT_EQ(
        boot_test::Rows(run.SaveFile(), "SELECT * FROM HotelDao WHERE PetShopKey = 'pet_shop_001'").size(),
        1u)
        << "the tapped client's pet stays in the hotel";
}

namespace {

using Voredude::Idle::Hotel::Clients::CheckingIn;
using Voredude::Idle::Hotel::Clients::HotelClient;

Voredude::Idle::Hotel::IHotelService* Hotel() {
    return GameServices::GetService<Voredude::Idle::Hotel::IHotelService>();
}
HotelClient* FirstHotelClient() {
    auto* hotel = Hotel();
    return hotel && !hotel->Clients().empty() ? hotel->Clients().front() : nullptr;
}
// The client stands at the head of the desk's line with its bell: a tap checks its pet in.
bool AsksForItsCheckIn(HotelClient* client) {
    auto* checkingIn = client ? client->GetState<CheckingIn>() : nullptr;
    return checkingIn && client->State() == checkingIn && checkingIn->HasBegunCheckIn() &&
           !(client->Movement() && client->Movement()->HasPath());
}
// A real tap on the map at a thing: the pointer comes to the point, presses and lets go.
void TapOnTheMap(AutoPlayRun& run, engine::GameObject& object, float lift) {
    auto* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto at = object.Position();
    at.y += lift;
    const auto screen = camera->WorldToScreenPoint(at);
    engine::input::InputInjector().MouseMove({screen.x, screen.y});
    run.RunFrames(2);
    engine::input::InputInjector().MousePress({screen.x, screen.y});
    run.RunFrames(2);
    engine::input::InputInjector().MouseRelease({screen.x, screen.y});
    run.RunFrames(2);
}
// The camera looks at the hotel, as a player's pan does, close enough that the shop's facade
// has faded and taps reach the map's objects.
void LookAtTheHotel(AutoPlayRun& run) {
    auto* cameras = GameServices::GetService<Voredude::Cameras::ICameraService>();
    ASSERT_NE(cameras, nullptr);
    auto* camera = cameras->GetCamera();
    ASSERT_NE(camera, nullptr);
    run.RunUntil([&] { return !cameras->InTransition(); }, 600);
    cameras->Transition({{14.5f, 3.0f, camera->GetGameObject().Position().z}, 10.0f});
    run.RunFrames(2);
    run.RunUntil([&] { return !cameras->InTransition(); }, 600);
    run.RunFrames(90);
}
size_t Stays(const fs::path& save) {
    return boot_test::Rows(save, "SELECT * FROM HotelDao WHERE PetShopKey = 'pet_shop_001'").size();
}

}  // namespace

// The hotel tutorial waits for the check-in of the hotel's first client and then points at it.
// Its client may have been dealt with before: checked in by the player's own tap (its pet
// already stays), even gone from the map afterwards, or sent away as a level's start sends the
// hotel's clients away while the step waits. The tutorial sees that what it waits for has
// happened or can no longer happen and goes on to the rest of the hotel, never leaving the
// player under its cover. (The tutorial is started by hand here, as it is when it was queued
// before the client came to the desk.)
TEST(MapTutorialKindsPlay, TheHotelTutorialGoesOnWhenItsClientWasDealtWithAnotherWay) {
    enum class Before { TappedAtTheDesk, TappedAndGone, SentAwayOnItsWay };
    const struct {
        const char* name;
        Before before;
        size_t stays;  // pets in the hotel afterwards
    } cases[] = {
        {"checked in by the player's tap before the tutorial", Before::TappedAtTheDesk, 1},
        {"checked in and gone from the map before the tutorial", Before::TappedAndGone, 1},
        {"sent away on its way to the desk", Before::SentAwayOnItsWay, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = boot_test::NewDataFolder();
        AutoPlayRun run(folder);
        // No coins: the map opens no upgrade it could pay over itself.
        auto seen = [] {
            LevelsWon(5, 0);
            Save()->GetData<Voredude::Dialogues::DialogueSaveData>()->AddDialogue(kHotelTutorial);
        };
        ASSERT_TRUE(run.StartAfter(seen, AutoPlayMode::Idle));
        // The test player answers what the map shows first (the rescued pet's scene), then the
        // test plays.
        ASSERT_TRUE(run.RunUntil([] { return OnTheMap() && AutoPlayRun::IsSettledOnTheMap(); }, 6000));
        run.Player()->SetEnabled(false);
        ASSERT_TRUE(run.RunUntil([] { return FirstHotelClient() != nullptr; }, 3000));
        HotelClient* client = FirstHotelClient();
        if (c.before != Before::SentAwayOnItsWay) {
            ASSERT_TRUE(run.RunUntil([&] { return AsksForItsCheckIn(client); }, 3000));
            LookAtTheHotel(run);
            TapOnTheMap(run, client->GetGameObject(), 0.8f);
            run.RunFrames(10);
            ASSERT_EQ(Stays(run.SaveFile()), 1u) << "the tap checked the pet in";
        }
        if (c.before == Before::TappedAndGone) {
            ASSERT_TRUE(run.RunUntil([] { return FirstHotelClient() == nullptr; }, 3000));
        }
        if (c.before == Before::SentAwayOnItsWay) client->Leave();  // as a level's start does

        auto* dialogues = GameServices::GetService<Voredude::Dialogues::IDialogueService>();
        auto* tutorial = Voredude::Dialogues::DialogueLibrary::Shipped().Dialogue("HotelTutorial");
        ASSERT_NE(tutorial, nullptr);
        auto start = dialogues->StartDialogueAsync(tutorial);
        ASSERT_TRUE(run.RunUntil([&] { return ShownStep() == "Hotel"; }, 600));
        run.RunFrames(30);
        ASSERT_TRUE(FollowShownStep(run));
        // No client is tapped from here on: the steps about the check-in are over.
        std::set<std::string> shown;
        const bool ended = run.RunUntil(
            [&] {
                const std::string step = ShownStep();
                if (!step.empty() && shown.insert(step).second && step == "Stay")
                    KeepPicture(std::string("map-tutorial-hotel-went-on-") +
                                std::to_string(static_cast<int>(c.before)) + ".png");
                if (step == "Stay" || step == "OpenHotel" || step == "BiggerHotel") {
                    run.RunFrames(30);
                    FollowShownStep(run);
                }
                if (step == "BiggerHotel") {
                    auto* skip = Sequencer() && Sequencer()->_skipButton
                                     ? &Sequencer()->_skipButton->GetGameObject()
                                     : nullptr;
                    if (skip && skip->ActiveInHierarchy()) Tap(run, *skip);
                }
                return dialogues->RunningDialogue() == nullptr;
            },
            6000);
        if (!ended)
            KeepPicture(std::string("map-tutorial-hotel-stuck-") +
                        std::to_string(static_cast<int>(c.before)) + ".png");
        EXPECT_TRUE(ended) << "the tutorial still shows " << ShownStep();
        EXPECT_TRUE(shown.count("Stay") && shown.count("OpenHotel")) << "the rest of the hotel was shown";
        EXPECT_FALSE(shown.count("TapClient")) << "pointed at a client that cannot be checked in";
        EXPECT_EQ(Stays(run.SaveFile()), c.stays);
    }
}

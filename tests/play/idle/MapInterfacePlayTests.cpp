// The map's interface through the shipped game, headless, from a fresh save: the real boot,
// "Main" with its interface hub, the HUD, the level start, victory, lose and out-of-lives
// screens, played by the test player's taps (and a person's quick double tap).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../qa/AutoPlayHarness.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/ModularMechanic.h"
#include "core/ModularMechanicReference.h"
#include "core/camera/ICameraService.h"
#include "economy/SaveModules.h"
#include "economy/ads/IAdvertisementService.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/boosters/PreGameBooster.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/input/InputInjector.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/events/AnimatedBoosterEarnedEvent.h"
#include "idle/save/IdleSaveData.h"
#include "level/controller/ControllerEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/events/OfferEvents.h"
#include "narrative/idletutorials/IdleTutorialManager.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/tooltips/Tooltip.h"
#include "ui/framework/tooltips/TooltipEvents.h"
#include "ui/framework/widgets/animations/IdleAdGiftButtonAnimation.h"
#include "ui/framework/widgets/text/NumberAnimationUI.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/framework/widgets/tweeners/ScalingTweener.h"
#include "ui/idle/BuyLivesScreen.h"
#include "ui/idle/CurrencyToHudAnimator.h"
#include "ui/idle/FlavourTextComponent.h"
#include "ui/idle/IdleHudWidgets.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/InfoScreen.h"
#include "ui/idle/LevelEndUI.h"
#include "ui/idle/LoseScreen.h"
#include "ui/idle/PreLevelScreen.h"
#include "ui/idle/StruggleBundleView.h"
#include "ui/idle/UIManager.h"
#include "ui/idle/UiEntityAnimator.h"
#include "ui/idle/VictoryScreen.h"
#include "ui/idle/gifts/GiftScreen.h"
#include "ui/idle/upgrades/UpgradeScreen.h"
#include "ui/level/hud/PreGameBoosterButton.h"

namespace {

using autoplay_test::AutoPlayRun;
using ServiceLocator::GameServices;
using Voredude::QA::AutoPlayMode;
namespace UI = Voredude::UI;

constexpr int kFramesPerLevel = 60 * 60 * 12;

UI::IUIService* Screens() {
    return GameServices::GetService<UI::IUIService>();
}

template <typename T>
T* Open() {
    auto* ui = Screens();
    return ui ? ui->GetScreen<T>() : nullptr;
}

template <typename T>
int OpenCount() {
    auto* ui = Screens();
    int n = 0;
    if (ui)
        for (const auto& record : ui->History())
            if (record.IsValid() && dynamic_cast<T*>(record.Screen)) ++n;
    return n;
}

UI::UIManager* Hub() {
    for (auto* scene : engine::Engine::Current()->Scenes().LoadedScenes())
        if (auto* object = scene->Find(UI::UIManager::ObjectName))
            if (auto* hub = object->GetComponent<UI::UIManager>()) return hub;
    return nullptr;
}

int WalletCoins() {
    auto* service = GameServices::GetService<Voredude::SaveService::ISaveService>();
    auto* wallet = service && service->SaveData()
                       ? service->SaveData()->GetData<Voredude::Currencies::CurrencySaveData>()
                       : nullptr;
    const auto* coins = Voredude::Currencies::CurrencyProvider::Find("coins");
    return wallet && coins ? wallet->GetAmount(coins) : -1;
}

Voredude::Idle::Save::IdleSaveData* IdleSave() {
    auto* service = GameServices::GetService<Voredude::SaveService::ISaveService>();
    return service && service->SaveData() ? service->SaveData()->GetData<Voredude::Idle::Save::IdleSaveData>()
                                          : nullptr;
}

// A picture of the frame into PETSHOP_SCENE_IMAGES, when that names a folder.
void Shoot(const std::string& name) {
    const char* images = std::getenv("PETSHOP_SCENE_IMAGES");
    if (!images || !*images) return;
    engine::EmojiSprites::RegisterAll();
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    EXPECT_TRUE(renderer.SavePng((std::filesystem::path(images) / name).string()));
}

// Counts LevelEndUIFinishedEvent on the bus and keeps the pre-game boosters each level began
// with.
struct EndCounter {
    int count = 0;
    std::vector<std::vector<std::string>> begunWith;
    Voredude::IEventManager* bus = nullptr;
    void Attach() {
        auto* now = GameServices::GetService<Voredude::IEventManager>();
        if (!now || now == bus) return;
        bus = now;
        bus->AddEventListener<Voredude::Gameplay::Events::LevelEndUIFinishedEvent>(this, &EndCounter::Handle);
        bus->AddEventListener<Voredude::Gameplay::Events::LevelBeginEvent>(this, &EndCounter::Begun);
    }
    void Handle(Voredude::Gameplay::Events::LevelEndUIFinishedEvent*) { ++count; }
    void Begun(Voredude::Gameplay::Events::LevelBeginEvent* e) {
        std::vector<std::string> ids;
        for (auto* booster : e->SelectedPreGameBoosters())
            if (booster) ids.push_back(booster->ID());
        begunWith.push_back(ids);
    }
    ~EndCounter() {
        if (bus && bus == GameServices::GetService<Voredude::IEventManager>()) {
            bus->RemoveEventListener<Voredude::Gameplay::Events::LevelEndUIFinishedEvent>(
                this, &EndCounter::Handle);
            bus->RemoveEventListener<Voredude::Gameplay::Events::LevelBeginEvent>(this, &EndCounter::Begun);
        }
    }
};

}  // namespace

// The main road of a fresh save: the first level starts by itself, its victory screen shows the
// level's coins flying into the HUD counter, the HUD comes back with the counters right, and the
// play control opens the level start screen, whose begin starts level 2 with the boosters chosen
// there. One end-flow finish per level end.
TEST(MapInterface, TheFirstWinFliesTheCoinsToTheHudAndThePlayControlBeginsLevelTwoFromTheStartScreen) {
    AutoPlayRun run;
    EndCounter ends;
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    EXPECT_EQ(run.Levels().LevelIndex(), 0);
    EXPECT_EQ(OpenCount<UI::PreLevelScreen>(), 0) << "the very first level starts without the start screen";
    ends.Attach();
    int shownCoins = -1;
    float smallestPanel = 2;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            ends.Attach();
            auto* victory = Open<UI::VictoryScreen>();
            // The panel scales in when the screen is revealed.
            if (victory && victory->_victoryPanelTweener && victory->_uiFader &&
                victory->_uiFader->GetGameObject().ActiveSelf())
                smallestPanel =
                    std::min(smallestPanel, victory->_victoryPanelTweener->GetGameObject().LocalScale().x);
            if (victory && victory->FinishedRegularAnimations()) {
                shownCoins = victory->Figures().EarnedCoins();
                return true;
            }
            return false;
        },
        kFramesPerLevel))
        << "won " << run.Levels().Won() << ", lost " << run.Levels().Lost();
    EXPECT_EQ(run.Levels().Won(), 1);
    EXPECT_GT(shownCoins, 0);
    EXPECT_LT(smallestPanel, 0.9f) << "the panel grew in";
    EXPECT_FLOAT_EQ(Open<UI::VictoryScreen>()->_victoryPanelTweener->GetGameObject().LocalScale().x, 1);
    auto* hub = Hub();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->CurrencyToHud(), nullptr);
    EXPECT_GE(hub->CurrencyToHud()->Flights(), 1);
    // The overlay counter ends on the wallet, which the win credited.
    ASSERT_NE(hub->CurrencyToHud()->Label("coins"), nullptr);
    EXPECT_EQ(hub->CurrencyToHud()->Label("coins")->Amount(), WalletCoins());
    EXPECT_EQ(ends.count, 0) << "the end flow finishes when the victory screen goes";

    // Continue: the HUD comes back with the coins of the wallet and the second level's number.
    ASSERT_TRUE(run.RunUntil([&] { return hub->Hud() && hub->Hud()->IsShown(); }, 60 * 20));
    EXPECT_EQ(ends.count, 1);
    EXPECT_EQ(OpenCount<UI::VictoryScreen>(), 0);
    EXPECT_EQ(hub->Hud()->Coins()->Shown(), WalletCoins());
    auto* number = engine::Engine::Current()->Scenes().LoadedScenes().empty()
                       ? nullptr
                       : hub->Hud()->PlayControl()->_levelText;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetText(), "2");

    // The play control opens the level start screen; the player picks the courier speed booster
    // there (the level's map tutorial, followed by the test player, may have picked it already),
    // and its begin starts level 2 with it.
    ASSERT_TRUE(run.RunUntil([&] { return Open<UI::PreLevelScreen>() != nullptr; }, 60 * 10));
    auto* start = Open<UI::PreLevelScreen>();
    EXPECT_EQ(start->CurrentLevel(), "2");
    ASSERT_NE(start->Goal(), nullptr);
    EXPECT_FALSE(start->Goal()->_goalValueText->GetText().empty());
    engine::GameObject* speed = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            speed = start->GetGameObject().Find("Panel/Boosters/PreGameBoosterButton_courier_speed/Button");
            auto* tutorials = AutoPlayRun::Map() ? AutoPlayRun::Map()->TutorialManager() : nullptr;
            return speed && engine::ui::PointerInjector::IsReachable(*speed) && tutorials &&
                   !tutorials->HasTutorialPending();
        },
        60 * 20));
    auto* speedButton =
        speed->Parent()
            ? speed->Parent()->GetComponent<Voredude::Gameplay::UI::BoosterButtons::PreGameBoosterButton>()
            : nullptr;
    ASSERT_NE(speedButton, nullptr);
    if (!speedButton->IsSelected()) {
        ASSERT_TRUE(engine::ui::PointerInjector::Click(speed));
    }
    ASSERT_TRUE(run.RunUntilLevelsBegun(2, 60 * 10));
    EXPECT_EQ(run.Levels().LevelIndex(), 1);
    ASSERT_EQ(ends.begunWith.size(), 1u);
    EXPECT_EQ(ends.begunWith[0], std::vector<std::string>{"courier_speed"});
    EXPECT_EQ(OpenCount<UI::PreLevelScreen>(), 0) << "begin closes the screen";
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps IdleScreen/Content/PlayButton"));
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps PreLevelScreen/Panel/BeginButton"));
    EXPECT_FALSE(hub->Hud()->IsShown()) << "the HUD is hidden for the level";
    EXPECT_EQ(ends.count, 1);
}

// A save whose first level (patience off) a player has won, with the given lives: the second
// level is one the idle test player loses.
std::filesystem::path AfterTheFirstWin(int lives) {
    auto folder = boot_test::NewDataFolder();
    AutoPlayRun run(folder);
    run.Start(AutoPlayMode::Play);
    EXPECT_TRUE(run.RunIntoTheFirstLevel());
    EXPECT_TRUE(run.RunUntil([&] { return run.Levels().Won() >= 1; }, kFramesPerLevel));
    IdleSave()->SetLives(lives);
    run.RunFrames(30);
    return folder;
}

// A lost level shows the lose screen with its reason and costs a life; at 0 lives try again
// opens the out-of-lives screen, once however fast the taps come, over the lose screen.
TEST(MapInterface, ALossShowsWhyCostsALifeAndAtNoLivesTheOutOfLivesScreenOpensOnce) {
    AutoPlayRun run(AfterTheFirstWin(1));
    EndCounter ends;
    run.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(run.RunIntoTheFirstLevel(3000));
    ends.Attach();
    ASSERT_TRUE(run.RunUntil(
        [&] {
            ends.Attach();
            return Open<UI::LoseScreen>() != nullptr;
        },
        kFramesPerLevel));
    auto* lose = Open<UI::LoseScreen>();
    EXPECT_EQ(lose->CurrentLevel(), "2");
    ASSERT_NE(lose->DefeatText(), nullptr);
    EXPECT_FALSE(lose->DefeatText()->GetText().empty()) << "the reason is shown";
    EXPECT_EQ(IdleSave()->Lives(), 0) << "the loss took the last life";
    // Revealed once the level's end has played out; then try again twice in a row, as an
    // impatient player does.
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* node = lose->GetGameObject().Find("Content/Panel/TryAgainButton");
            return node && engine::ui::PointerInjector::IsReachable(*node);
        },
        60 * 10));
    EXPECT_EQ(ends.count, 0) << "the end flow runs while the lose screen is open";
    auto* tryAgain = lose->GetGameObject().Find("Content/Panel/TryAgainButton");
    ASSERT_TRUE(engine::ui::PointerInjector::Click(tryAgain));
    run.RunFrames(1);
    engine::ui::PointerInjector::Click(tryAgain);
    run.RunFrames(20);
    EXPECT_EQ(OpenCount<UI::BuyLivesScreen>(), 1);
    EXPECT_EQ(OpenCount<UI::LoseScreen>(), 1) << "the lose screen stays under it";
    EXPECT_EQ(ends.count, 0);
    // The test player says not now and goes back to the map: one end per level end, and no
    // level begins without a life.
    ASSERT_TRUE(run.RunUntil([&] { return ends.count >= 1; }, 60 * 20));
    run.RunFrames(60 * 10);
    EXPECT_EQ(ends.count, 1);
    EXPECT_TRUE(run.Log().Contains("[AutoPlayer] Taps BuyLivesScreen/Panel/CloseButton"));
    EXPECT_EQ(run.Levels().Begun(), 1);
}

// With a life left, try again on the lose screen ends the level's end flow first and then opens
// the level start screen, whose begin starts the same level again.
TEST(MapInterface, TryAgainWithALifeLeftOpensTheLevelStartScreenForTheSameLevel) {
    AutoPlayRun run(AfterTheFirstWin(3));
    EndCounter ends;
    run.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(run.RunIntoTheFirstLevel(3000));
    ends.Attach();
    ASSERT_TRUE(run.RunUntil(
        [&] {
            ends.Attach();
            auto* lose = Open<UI::LoseScreen>();
            auto* node = lose ? lose->GetGameObject().Find("Content/Panel/TryAgainButton") : nullptr;
            return node && engine::ui::PointerInjector::IsReachable(*node);
        },
        kFramesPerLevel));
    EXPECT_EQ(IdleSave()->Lives(), 2);
    ASSERT_TRUE(engine::ui::PointerInjector::Click(
        Open<UI::LoseScreen>()->GetGameObject().Find("Content/Panel/TryAgainButton")));
    ASSERT_TRUE(run.RunUntil([&] { return Open<UI::PreLevelScreen>() != nullptr; }, 60 * 5));
    EXPECT_EQ(ends.count, 1);
    EXPECT_EQ(OpenCount<UI::LoseScreen>(), 0);
    EXPECT_EQ(Open<UI::PreLevelScreen>()->CurrentLevel(), "2");
    ASSERT_TRUE(run.RunUntilLevelsBegun(2, 60 * 10));
    EXPECT_EQ(run.Levels().LevelIndex(), 1);
}

// The end flow hands the map back when its screen cannot be opened: one finish per level end.
TEST(MapInterface, AnEndScreenThatCannotOpenStillHandsTheMapBackOnce) {
    AutoPlayRun run(AfterTheFirstWin(3));
    EndCounter ends;
    run.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(run.RunIntoTheFirstLevel(3000));
    auto* hub = Hub();
    ASSERT_NE(hub, nullptr);
    // The lose screen's scene is missing.
    static const UI::ScreenData missing{"NoSuchLoseScreen"};
    hub->LevelEnd()->_loseScreenData = &missing;
    ends.Attach();
    ASSERT_TRUE(run.RunUntil(
        [&] {
            ends.Attach();
            return run.Levels().Lost() >= 1 && ends.count >= 1;
        },
        kFramesPerLevel));
    EXPECT_TRUE(run.Log().Contains("[LevelEndUI] The lose screen did not open"));
    ASSERT_TRUE(run.RunUntil([&] { return hub->Hud()->IsShown(); }, 30)) << "the map got its interface back";
    EXPECT_FALSE(AutoPlayRun::IsPlaying());
    run.RunFrames(60);
    EXPECT_EQ(ends.count, 1);
}

// The boosters button on the map opens the booster information screen: every booster as a card,
// pre-game boosters first, with its fragments; a booster holding more than its fragments needed
// collects them as whole boosters, and the card follows. A booster that takes no fragments at
// all shows none and offers nothing to collect.
TEST(MapInterface, TheBoostersButtonShowsEveryBoosterAndCollectsFullFragmentsAsBoosters) {
    AutoPlayRun run(AfterTheFirstWin(5));
    ASSERT_TRUE(run.StartAfter([] {}, AutoPlayMode::Idle));
    UI::UIManager* hub = nullptr;
    engine::GameObject* button = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            hub = Hub();
            auto* hud = hub ? hub->Hud() : nullptr;
            button = hud ? hud->GetGameObject().Find("Content/BoostersButton") : nullptr;
            return hud && hud->IsShown() && button && engine::ui::PointerInjector::IsReachable(*button);
        },
        3000))
        << "the boosters button shows once the boosters are switched on";
    auto* saved = Voredude::Economy::CurrentSaveModule<Voredude::Boosters::Save::BoosterSaveData>();
    ASSERT_NE(saved, nullptr);
    auto* speed = saved->GetBooster("courier_speed");
    ASSERT_NE(speed, nullptr);
    ASSERT_EQ(speed->MaximumFragments(), 5);
    const int amountBefore = speed->Amount();
    speed->AddFragments(7);
    // Twice, as a quick double tap: one screen.
    ASSERT_TRUE(engine::ui::PointerInjector::Click(button));
    engine::ui::PointerInjector::Click(button);
    ASSERT_TRUE(run.RunUntil([&] { return Open<UI::InfoScreen>() != nullptr; }, 120));
    run.RunFrames(10);
    EXPECT_EQ(OpenCount<UI::InfoScreen>(), 1);
    auto* info = Open<UI::InfoScreen>();
    std::vector<std::string> ids;
    for (auto* item : info->InfoItems()) ids.push_back(item->ItemBoosterId());
    EXPECT_EQ(ids, (std::vector<std::string>{"courier_speed", "double_profit", "workstation_maintenance",
                                             "back_to_station", "clean_station", "pet_happy"}));
    Shoot("booster-info-screen.png");
    auto* card = info->InfoItems()[0];
    EXPECT_EQ(card->_fragmentsText->GetText(), "7/5");
    EXPECT_FLOAT_EQ(card->_fillImage->FillAmount(), 1.0f);
    ASSERT_TRUE(card->_collectButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(card->_collectAmountText->GetText(), "1");
    EXPECT_EQ(card->_collectText->GetText(), "Collect");
    // Collected by a tap on the card's button.
    ASSERT_TRUE(engine::ui::PointerInjector::Click(&card->_collectButton->GetGameObject()));
    run.RunFrames(60);
    EXPECT_EQ(speed->Amount(), amountBefore + 1);
    EXPECT_EQ(speed->Fragments(), 2);
    EXPECT_EQ(card->_fragmentsText->GetText(), "2/5");
    EXPECT_FALSE(card->_collectButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(card->_amountUI->_numberText->GetText(), std::to_string(amountBefore + 1));
    EXPECT_EQ(card->LastBurstIcons(), 1);
    // 23 more: four at once with "Collect all", over half a second.
    speed->AddFragments(21);
    run.RunFrames(1);
    EXPECT_EQ(card->_fragmentsText->GetText(), "23/5") << "the card follows its booster";
    EXPECT_EQ(card->_collectAmountText->GetText(), "4");
    EXPECT_EQ(card->_collectText->GetText(), "Collect all");
    card->Collect();
    EXPECT_EQ(card->LastBurstIcons(), 4);
    EXPECT_FLOAT_EQ(card->LastBurstSeconds(), 0.5f);
    EXPECT_EQ(speed->Fragments(), 3);

    // A booster that takes no fragments.
    auto none = Voredude::Boosters::Booster::FromJson(nlohmann::json::parse(
        R"({"kind": "CourierSpeedBooster", "id": "no_fragments", "title": "t", "description": "d",
            "icon": "lightning", "defaultAmount": 0, "maximumFragments": 0, "speedBonusPercent": 0.5})"));
    none->Setup(0, 3, true);
    auto* other = info->InfoItems()[1];
    other->Setup(none.get());
    EXPECT_EQ(other->_fragmentsText->GetText(), "3/0");
    EXPECT_FLOAT_EQ(other->_fillImage->FillAmount(), 0.0f);
    EXPECT_FALSE(other->_collectButton->GetGameObject().ActiveSelf());
    // Its close button leaves it.
    ASSERT_TRUE(engine::ui::PointerInjector::Click(info->GetGameObject().Find("Panel/CloseButton")));
    run.RunFrames(30);
    EXPECT_EQ(OpenCount<UI::InfoScreen>(), 0);
}

// The progress bar shows the block's milestone rewards of the first shop at their levels, the
// block's last one large, and a tap on one (through the map's input and tooltip selection)
// names the level it is reached at.
TEST(MapInterface, TheProgressBarShowsTheBlocksMilestonesAndATapNamesTheirLevel) {
    AutoPlayRun run(AfterTheFirstWin(5));
    ASSERT_TRUE(run.StartAfter([] {}, AutoPlayMode::Idle));
    UI::PlayerProgressionUI* bar = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* hub = Hub();
            auto* hud = hub ? hub->Hud() : nullptr;
            bar = hud && hud->IsShown() ? hud->ProgressionUI() : nullptr;
            return bar && !bar->MilestoneUIs().empty();
        },
        3000));
    std::vector<int> levels;
    for (auto* icon : bar->MilestoneUIs()) {
        levels.push_back(icon->UnlockLevel());
        EXPECT_EQ(icon->IsLarge(), icon->UnlockLevel() % 10 == 0) << icon->UnlockLevel();
        EXPECT_FALSE(icon->MilestoneDelivered()) << "level 2 is played next: none is reached yet";
        EXPECT_GE(icon->UnlockLevel(), 1);
        EXPECT_LE(icon->UnlockLevel(), 10);
    }
    EXPECT_FALSE(levels.empty());
    auto* first = bar->MilestoneUIs().front();
    engine::GameObject* node = &first->GetGameObject();
    ASSERT_TRUE(run.RunUntil([&] { return engine::ui::PointerInjector::IsReachable(*node); }, 120));
    const auto point = engine::ui::PointerInjector::CenterOf(*node);
    engine::ui::EventSystem::Current().PointerDown(point);
    engine::input::InputInjector().MousePress(point);
    run.RunFrames(1);
    engine::ui::EventSystem::Current().PointerUp(point);
    engine::input::InputInjector().MouseRelease(point);
    run.RunFrames(10);
    Shoot("milestone-tooltip.png");
    ASSERT_NE(first->Tooltip(), nullptr);
    EXPECT_TRUE(first->Tooltip()->GetGameObject().ActiveSelf()) << "the tap shows the milestone's tooltip";
    EXPECT_EQ(first->Tooltip()->_message->GetText(),
              "A reward at level " + std::to_string(first->UnlockLevel()));
}

// The victory screen offers its ad bonus only with an ad service to show it and its switch on;
// without the service it offers nothing and never reaches for one.
TEST(MapInterface, TheVictoryAdBonusIsOfferedOnlyWithAnAdService) {
    for (const bool withService : {true, false}) {
        SCOPED_TRACE(withService ? "with the ad service" : "without the ad service");
        AutoPlayRun run;
        run.Start(AutoPlayMode::Play);
        ASSERT_TRUE(run.RunIntoTheFirstLevel());
        auto* mechanic = Voredude::ModularMechanicReference{"modular-mechanic", "VictoryAdMechanic"}.Load();
        ASSERT_NE(mechanic, nullptr);
        auto* ads = GameServices::GetService<Voredude::Advertisement::IAdvertisementService>();
        ASSERT_NE(ads, nullptr);
        // Put back whatever happens: the next tests share the process.
        struct Restore {
            Voredude::ModularMechanic* mechanic;
            Voredude::Advertisement::IAdvertisementService* ads;
            ~Restore() {
                mechanic->SetIsEnabled(false);
                GameServices::RegisterService<Voredude::Advertisement::IAdvertisementService>(ads);
            }
        } restore{mechanic, ads};
        mechanic->SetIsEnabled(true);
        if (!withService) GameServices::DeregisterService<Voredude::Advertisement::IAdvertisementService>();
        UI::VictoryScreen* victory = nullptr;
        ASSERT_TRUE(run.RunUntil(
            [&] {
                victory = Open<UI::VictoryScreen>();
                return victory && victory->FinishedRegularAnimations();
            },
            kFramesPerLevel));
        EXPECT_EQ(victory->AdOffered(), withService);
        EXPECT_EQ(victory->_adButtonParentGroup->ActiveSelf(), withService);
        if (withService) {
            // The offer covers neither the cards' coin lines nor Continue.
            auto rectOf = [](engine::GameObject& object) {
                return object.GetComponent<engine::ui::RectTransform>()->WorldRect();
            };
            const engine::Rect offer = rectOf(*victory->_adButtonParentGroup);
            for (engine::GameObject* other :
                 {&victory->_clientsItem->GetGameObject(), &victory->_continueButton->GetGameObject()}) {
                const engine::Rect r = rectOf(*other);
                EXPECT_TRUE(offer.yMin() >= r.yMax() || offer.yMax() <= r.yMin())
                    << other->Name() << " " << r.yMin() << ".." << r.yMax() << " under the offer "
                    << offer.yMin() << ".." << offer.yMax();
            }
            Shoot("victory-ad-offer.png");
        }
        // Left as usual, the map comes back.
        ASSERT_TRUE(run.RunUntil([&] { return Hub() && Hub()->Hud()->IsShown(); }, 60 * 20));
    }
}

// A win that reaches a gift zooms the gift out of the progress bar once the map is idle, before
// the gift's own screen opens.
TEST(MapInterface, AGiftReachedZoomsOutOfTheProgressBarBeforeItsScreenOpens) {
    AutoPlayRun run;
    run.Start(AutoPlayMode::Play);
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Won() >= 3; }, 4 * kFramesPerLevel));
    bool screenBeforeZoom = false;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            const bool zoomed = run.Log().Contains("[PlayerProgressionUI] The gift of level 3 zooms out");
            if (!zoomed && Open<Voredude::Idle::UI::GiftScreen>()) screenBeforeZoom = true;
            return zoomed;
        },
        60 * 30));
    EXPECT_FALSE(screenBeforeZoom);
    EXPECT_EQ(Open<Voredude::Idle::UI::GiftScreen>(), nullptr);
    EXPECT_EQ(Open<UI::VictoryScreen>(), nullptr) << "after the level's end screens";
    ASSERT_TRUE(run.RunUntil([&] { return Open<Voredude::Idle::UI::GiftScreen>() != nullptr; }, 60 * 10));
}

// Once the upgrades are switched on, the lose screen's shortcut closes it (the level's end is
// over) and opens the workstation upgrades from the map.
TEST(MapInterface, TheLoseScreensUpgradeShortcutOpensTheUpgradesFromTheMap) {
    auto folder = boot_test::NewDataFolder();
    {
        AutoPlayRun prepared(folder);
        ASSERT_TRUE(prepared.StartAfter(
            [] {
                auto* save = GameServices::GetService<Voredude::SaveService::ISaveService>()->SaveData();
                auto* shops = save->GetData<Voredude::SaveService::PetShopSaveData>();
                shops->GetData("pet_shop_001");
                shops->SetLevelsCompleted("pet_shop_001", 2, 0, false);
                save->GetData<Voredude::Idle::Save::IdleSaveData>()->ChangeActivePetShop("pet_shop_001");
            },
            AutoPlayMode::Idle));
        prepared.RunFrames(30);
    }
    AutoPlayRun run(folder);
    EndCounter ends;
    run.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(run.RunIntoTheFirstLevel(3000));
    ends.Attach();
    engine::GameObject* shortcut = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            ends.Attach();
            auto* lose = Open<UI::LoseScreen>();
            shortcut = lose ? lose->GetGameObject().Find("Content/Panel/UpgradeButton") : nullptr;
            return shortcut && engine::ui::PointerInjector::IsReachable(*shortcut);
        },
        kFramesPerLevel));
    run.RunFrames(20);
    Shoot("lose-screen-upgrades.png");
    ASSERT_TRUE(engine::ui::PointerInjector::Click(shortcut));
    ASSERT_TRUE(
        run.RunUntil([&] { return Open<Voredude::Idle::UI::Upgrade::UpgradeScreen>() != nullptr; }, 60 * 3));
    EXPECT_EQ(OpenCount<UI::LoseScreen>(), 0);
    EXPECT_EQ(ends.count, 1);
}

namespace {

// Keeps the locations of StruggleBundlePurchasedEvent.
struct StrugglePurchases {
    std::vector<std::string> locations;
    Voredude::IEventManager* bus = nullptr;
    void Attach() {
        auto* now = GameServices::GetService<Voredude::IEventManager>();
        if (!now || now == bus) return;
        bus = now;
        bus->AddEventListener<Voredude::Gameplay::Events::StruggleBundlePurchasedEvent>(
            this, &StrugglePurchases::Handle);
    }
    void Handle(Voredude::Gameplay::Events::StruggleBundlePurchasedEvent* e) {
        locations.push_back(e->Location());
    }
    ~StrugglePurchases() {
        if (bus && bus == GameServices::GetService<Voredude::IEventManager>())
            bus->RemoveEventListener<Voredude::Gameplay::Events::StruggleBundlePurchasedEvent>(
                this, &StrugglePurchases::Handle);
    }
};

// The struggle offer has come in: fully shown, at its place on the screen.
bool Entered(const UI::StruggleBundleView& offer) {
    auto* group = offer.GetGameObject().GetComponent<engine::ui::CanvasGroup>();
    auto* place = offer.GetGameObject().Parent()->Find("StruggleBundleFinalPos");
    return group && place && group->Alpha() >= 1 &&
           std::abs(offer.GetGameObject().Position().y - place->Position().y) < 1;
}

int WalletGems() {
    auto* service = GameServices::GetService<Voredude::SaveService::ISaveService>();
    auto* wallet = service && service->SaveData()
                       ? service->SaveData()->GetData<Voredude::Currencies::CurrencySaveData>()
                       : nullptr;
    const auto* gems = Voredude::Currencies::CurrencyProvider::Find("gems");
    return wallet && gems ? wallet->GetAmount(gems) : -1;
}

}  // namespace

// A hard level, once struggle offers are switched on: its start screen offers the bundle for
// its goal under the panel (bought by a real tap: paid, hidden, bought "pre_level_screen"), and
// its lose screen offers it again.
TEST(MapInterface, AHardLevelsStartAndLoseScreensOfferTheStruggleBundleOfItsGoal) {
    auto folder = boot_test::NewDataFolder();
    {
        AutoPlayRun prepared(folder);
        ASSERT_TRUE(prepared.StartAfter(
            [] {
                auto* save = GameServices::GetService<Voredude::SaveService::ISaveService>()->SaveData();
                auto* shops = save->GetData<Voredude::SaveService::PetShopSaveData>();
                shops->GetData("pet_shop_001");
                // Level 12 next: hard, with a coins goal.
                shops->SetLevelsCompleted("pet_shop_001", 11, 0, false);
                save->GetData<Voredude::Idle::Save::IdleSaveData>()->ChangeActivePetShop("pet_shop_001");
            },
            AutoPlayMode::Idle));
        prepared.RunFrames(30);
    }
    AutoPlayRun run(folder);
    StrugglePurchases purchases;
    run.Start(AutoPlayMode::Idle);
    UI::StruggleBundleView* offer = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            purchases.Attach();
            auto* start = Open<UI::PreLevelScreen>();
            if (!start || start->CurrentLevel().empty()) return false;
            offer = start->GetGameObject().GetComponentInChildren<UI::StruggleBundleView>(true);
            return true;
        },
        60 * 60));
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(Open<UI::PreLevelScreen>()->HardStyle());
    EXPECT_TRUE(offer->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(offer->ProductId(), "com.devivozi.voredude.iap.diversity.coins");
    EXPECT_EQ(offer->Location(), "pre_level_screen");
    // A person reads the offer before beginning: the test player waits meanwhile.
    run.Player()->SetEnabled(false);
    engine::GameObject* buy = offer->GetGameObject().Find("ProductView/BuyButton");
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(run.RunUntil(
        [&] { return Entered(*offer) && engine::ui::PointerInjector::IsReachable(*buy); }, 60 * 4))
        << "the offer slides in from below";
    Shoot("struggle-bundle-level-start.png");
    const int gems = WalletGems();
    ASSERT_TRUE(engine::ui::PointerInjector::Click(buy));
    run.RunFrames(3);
    ASSERT_TRUE(engine::ui::ClickNode(run.Engine().Scenes().PersistentScene(),
                                      "StorePurchasePanel/Content/Card/BuyButton"));
    run.RunFrames(3);
    EXPECT_GT(WalletGems(), gems) << "the bundle paid out";
    EXPECT_FALSE(offer->GetGameObject().ActiveSelf()) << "a bought offer hides";
    EXPECT_EQ(purchases.locations, std::vector<std::string>{"pre_level_screen"});
    // The level is lost: its lose screen offers the bundle of the same goal.
    run.Player()->SetEnabled(true);
    UI::StruggleBundleView* again = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* lose = Open<UI::LoseScreen>();
            again =
                lose ? lose->GetGameObject().GetComponentInChildren<UI::StruggleBundleView>(true) : nullptr;
            if (again && again->GetGameObject().ActiveSelf()) run.Player()->SetEnabled(false);
            auto* node = again ? again->GetGameObject().Find("ProductView/BuyButton") : nullptr;
            return node && Entered(*again) && engine::ui::PointerInjector::IsReachable(*node);
        },
        kFramesPerLevel));
    EXPECT_EQ(again->ProductId(), "com.devivozi.voredude.iap.diversity.coins");
    EXPECT_EQ(again->Location(), "lose_screen");
    Shoot("struggle-bundle-lose.png");
    run.Player()->SetEnabled(true);
}

// The map opens on the whole shop: its back wall, from side to side and from the ground to the
// roof, lies on the screen (the hotel's annex beside it is panned to). Once a level has been
// played there too: the level frames the shop the same way and the map comes back to it.
TEST(MapInterface, TheMapOpensOnTheWholeShop) {
    AutoPlayRun run(AfterTheFirstWin(5));
    run.Start(AutoPlayMode::Idle);
    auto cameras = [] { return GameServices::GetService<Voredude::Cameras::ICameraService>(); };
    auto wall = []() -> engine::SpriteRenderer* {
        auto* shell =
            engine::Engine::Current()->Scenes().PersistentScene().Find("Level_pet_shop_001/Shell/Wall");
        return shell ? shell->GetComponent<engine::SpriteRenderer>() : nullptr;
    };
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* hud = Open<UI::IdleScreen>();
            return hud && hud->GetGameObject().ActiveInHierarchy() && cameras() &&
                   !cameras()->InTransition() && wall() && Open<UI::PreLevelScreen>() == nullptr;
        },
        60 * 30));
    Shoot("map-start.png");
    const auto bounds = wall()->Bounds();
    auto* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    for (engine::Vector3 corner : {engine::Vector3{bounds.xMin(), bounds.yMin(), 0},
                                   engine::Vector3{bounds.xMax(), bounds.yMax(), 0}}) {
        const auto on = camera->WorldToScreenPoint(corner);
        EXPECT_GE(on.x, 0);
        EXPECT_LE(on.x, engine::kDesignWidth);
        EXPECT_GE(on.y, 0);
        EXPECT_LE(on.y, engine::kDesignHeight);
    }
}

// Boosters a reward gave fly one by one from the middle of the screen to the HUD's boosters
// button, which gives a small punch as each lands; the icons are gone once they have landed.
TEST(MapInterface, EarnedBoostersFlyToTheBoostersButton) {
    AutoPlayRun run(AfterTheFirstWin(5));
    run.Start(AutoPlayMode::Idle);
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* hud = Open<UI::IdleScreen>();
            return hud && hud->IsShown() &&
                   Voredude::Economy::CurrentSaveModule<Voredude::Boosters::Save::BoosterSaveData>() !=
                       nullptr;
        },
        60 * 30));
    run.Player()->SetEnabled(false);
    auto* hud = Open<UI::IdleScreen>();
    auto* save = Voredude::Economy::CurrentSaveModule<Voredude::Boosters::Save::BoosterSaveData>();
    std::vector<Voredude::Boosters::Booster*> earned;
    for (auto* booster : save->Boosters())
        if (earned.size() < 2) earned.push_back(booster);
    ASSERT_EQ(earned.size(), 2u);
    auto* animator = hud->GetGameObject().Find("Content/BoosterAnimator");
    ASSERT_NE(animator, nullptr);
    auto icons = [&] {
        std::vector<UI::AnimatedUiEntity*> found;
        for (auto* child : animator->Children())
            if (auto* entity = child->GetComponent<UI::AnimatedUiEntity>()) found.push_back(entity);
        return found;
    };
    Voredude::Idle::Events::AnimatedBoosterEarnedEvent flight(earned);
    GameServices::GetService<Voredude::IEventManager>()->DispatchEvent(flight);
    EXPECT_TRUE(icons().empty()) << "the first icon comes a moment later";
    ASSERT_TRUE(run.RunUntil([&] { return icons().size() == 2; }, 60));
    ASSERT_TRUE(run.RunUntil([&] { return icons()[0]->Flying() && icons()[0]->Progress() > 0.3f; }, 120));
    Shoot("boosters-flying.png");
    auto* button = hud->_boosterAnimationTarget;
    ASSERT_NE(button, nullptr);
    bool punched = false;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            punched = punched || button->GetGameObject().LocalScale().x > 1.01f;
            return icons().empty();
        },
        60 * 5))
        << "both icons land";
    EXPECT_TRUE(punched) << "the button gives a punch as an icon lands";
}

// The HUD's ad-gift button plays its idle loop once it is shown (the gift hops, a glint sweeps
// across it).
TEST(MapInterface, TheAdGiftButtonPlaysItsIdleLoop) {
    AutoPlayRun run(AfterTheFirstWin(5));
    run.Start(AutoPlayMode::Idle);
    IdleAdGiftButtonAnimation* loop = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* hud = Open<UI::IdleScreen>();
            auto* button = hud ? hud->GetGameObject().Find("Content/IdleAdGiftButton") : nullptr;
            loop = button ? button->GetComponent<IdleAdGiftButtonAnimation>() : nullptr;
            return hud && hud->IsShown() && loop;
        },
        60 * 30));
    ASSERT_TRUE(run.RunUntil([&] { return loop->Loop().IsActive(); }, 60));
    EXPECT_NE(loop->_highlight, nullptr);
    EXPECT_NE(loop->_buttonIcon, nullptr);
}

// A tap on the receptionist on the map (through the map's input) shows a speech bubble over her
// with a line of her talk that the player's progress allows; the next tap says something else.
TEST(MapInterface, ATapOnTheReceptionistOnTheMapShowsALineOfHerTalk) {
    AutoPlayRun run(AfterTheFirstWin(5));
    run.Start(AutoPlayMode::Idle);
    engine::GameObject* receptionist = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* hud = Open<UI::IdleScreen>();
            auto* cameras = GameServices::GetService<Voredude::Cameras::ICameraService>();
            receptionist =
                engine::Engine::Current()->Scenes().PersistentScene().Find("Level_pet_shop_001/Receptionist");
            return hud && hud->IsShown() && cameras && !cameras->InTransition() && receptionist;
        },
        60 * 30));
    run.Player()->SetEnabled(false);
    run.RunFrames(60);
    auto* talk = receptionist->GetComponent<Voredude::Idle::FlavourTextComponent>();
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(talk->_tooltip, nullptr);
    EXPECT_FALSE(talk->_tooltip->GetGameObject().ActiveSelf());
    // A finger lands where it taps (the pointer is there before it presses).
    auto tapAt = [&](engine::Vector3 world) {
        const auto at = engine::Camera::Main()->WorldToScreenPoint(world);
        engine::input::InputInjector().MouseMove({at.x, at.y});
        run.RunFrames(1);
        engine::input::InputInjector().MousePress({at.x, at.y});
        run.RunFrames(1);
        engine::input::InputInjector().MouseRelease({at.x, at.y});
        run.RunFrames(15);
        return at;
    };
    auto tap = [&] { tapAt(receptionist->Position() + engine::Vector3{0, 0.8f, 0}); };
    tap();
    ASSERT_TRUE(talk->_tooltip->GetGameObject().ActiveSelf()) << "the tap shows her bubble";
    const std::string first = talk->_tooltipText->GetText();
    const std::string firstKey = talk->CurrentFlavourTextKey();
    // Level 2 of the first shop: its lines from level 1 and 2 on, none of the later ones.
    const std::vector<std::string> allowed{"first_day", "new_shop_smell", "keep_them_happy"};
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), firstKey), allowed.end()) << firstKey;
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, firstKey) << "the line's text, not its key";
    run.RunFrames(20);
    Shoot("flavour-text.png");
    tap();
    EXPECT_NE(talk->CurrentFlavourTextKey(), firstKey) << "never the same line twice in a row";
    EXPECT_NE(talk->_tooltipText->GetText(), first);
    // A station's card shows over the station the same way, whole on the screen.
    auto& scene = engine::Engine::Current()->Scenes().PersistentScene();
    auto* station = scene.Find("Level_pet_shop_001/Grooming_0");
    auto* card = scene.Find("Level_pet_shop_001/LevelPopups/WorkstationTooltip_Grooming_0");
    ASSERT_TRUE(station && card);
    ASSERT_NE(station->GetComponent<engine::Collider2D>(), nullptr);
    const auto body = station->GetComponent<engine::Collider2D>()->Bounds().center();
    const auto at = tapAt({body.x, body.y, 0});
    ASSERT_TRUE(card->ActiveSelf()) << "the tap shows the station's card";
    auto* rect = card->GetComponent<engine::ui::RectTransform>();
    const auto pivot = rect->GetGameObject().Position();
    const auto size = rect->Size();
    const float left = pivot.x - size.x * rect->Pivot().x, bottom = pivot.y - size.y * rect->Pivot().y;
    EXPECT_GE(left, -1);
    EXPECT_LE(left + size.x, engine::kDesignWidth + 1);
    EXPECT_GE(bottom, -1);
    EXPECT_LE(bottom + size.y, engine::kDesignHeight + 1);
    EXPECT_GT(bottom + size.y / 2, at.y) << "over the station";
    Shoot("station-tooltip.png");
}

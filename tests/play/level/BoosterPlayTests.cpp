// The boosters in a running level of the first pet shop, through the real scene, HUD and taps:
// the HUD's button of each in-game booster uses it on the shop (clean station, happy pets, back
// to the station) and spends one unit only when it changed something; the pre-game boosters
// chosen for a level act from its start (faster couriers, double profit, faster work) and each
// spends one unit, none while its timed bonus makes it infinite.
#include <string>
#include <vector>

#include "core/ModularMechanicReference.h"
#include "economy/boosters/InGameBooster.h"
#include "economy/boosters/PreGameBooster.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "idle/levels/ILevelStarter.h"
#include "level/pets/effects/Markers.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/pets/PetPatience.h"
#include "level/stations/services/PetServiceStation.h"
#include "level/workers/Courier.h"
#include "level/workstations/ICleanable.h"
#include "qa/LevelTapPlanner.h"
#include "tests/play/level/LevelPlayFixture.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/tooltips/Tooltip.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/idle/PreLevelScreen.h"
#include "ui/level/hud/GameplayScreen.h"
#include "ui/level/hud/InGameBoosterButton.h"
#include "ui/level/hud/InfiniteBoosterTimer.h"
#include "ui/level/hud/PreGameBoosterButton.h"

namespace {

using namespace levelplay;
namespace B = Voredude::Boosters;

// Two Beagles wanting a shower, the second a little later, a clock of ten minutes.
const std::string kRecord = R"({"PatienceEnabled": true, "ClientSpawning": {"ClientDataList": [
    {"SpawnTime": 0, "WillShop": false, "PetBreed": "Beagle", "PetServices": ["shower"]},
    {"SpawnTime": 9, "WillShop": false, "PetBreed": "Beagle", "PetServices": ["shower"]}],
    "BurstSpawnInterval": 2.0, "TimeBetweenLoops": 11},
    "Goal": {"Type": "ServeClients", "Amount": 2}, "DefeatConditions": [],
    "LevelEnd": {"Type": "Clients", "Amount": 2}})";

class BoosterPlay : public LevelPlayWithInterface {
protected:
    void SetUp() override {
        LevelPlayWithInterface::SetUp();
        // The booster switch on, as once the first level of the shop is won.
        mechanic_ = ModularMechanicReference{"modular-mechanic", "BoosterMechanic"}.Load();
        ASSERT_NE(mechanic_, nullptr);
        mechanic_->SetIsEnabled(true);
    }
    void TearDown() override {
        if (mechanic_) mechanic_->SetIsEnabled(false);
        LevelPlayWithInterface::TearDown();
    }
    B::Booster* Held(const std::string& id) { return save_.boosters->GetBooster(id); }
    std::string ButtonPath(const std::string& id) {
        return "GameplayScreen/Content/Boosters/InGameBoosterButton_" + id;
    }
    // The HUD's button of the booster, by a real tap at its centre.
    bool TapBooster(const std::string& id) { return TapButton("GameplayScreen", ButtonPath(id)); }
    engine::GameObject* Button(const std::string& id) {
        auto* scene = engine_.Scenes().GetSceneByName("GameplayScreen");
        return scene ? scene->Find(ButtonPath(id)) : nullptr;
    }
    // A pet left in the shop by its owner, played to as the test player plays.
    Pets::Pet* WaitForCheckedInPet() {
        QA::LevelTapPlanner planner;
        for (int frame = 0; frame < 3000; ++frame) {
            for (auto& t : level_->Tappables(Scene::TappableKind::Pet)) {
                auto* pet = t.Object->GetComponent<Pets::Pet>();
                if (pet && !pet->HasStatusEffect<Gameplay::StatusEffects::WithOwner>() &&
                    !pet->HasStatusEffect<Gameplay::StatusEffects::CheckedOut>())
                    return pet;
            }
            if (auto tap = planner.NextTap(*level_)) {
                TapAt(*tap);
            } else {
                engine_.RunFrames(1);
            }
        }
        return nullptr;
    }
    bool PlayUntilOutcome(float seconds) {
        QA::LevelTapPlanner planner;
        for (int frame = 0; frame < static_cast<int>(seconds / kFrameSeconds) && outcomes_.empty(); ++frame) {
            if (auto tap = planner.NextTap(*level_)) {
                TapAt(*tap);
                ++frame;
            } else {
                engine_.RunFrames(1);
            }
        }
        return !outcomes_.empty();
    }
    ModularMechanic* mechanic_ = nullptr;
};

TEST_F(BoosterPlay, EachInGameBoosterButtonActsOnTheShopAndSpendsOnlyWhatItUsed) {
    Held("clean_station")->Setup(2, 0, true);
    Held("pet_happy")->Setup(1, 0, true);
    Held("back_to_station")->Setup(1, 0, true);
    ASSERT_TRUE(Begin(kRecord));
    auto* hud = ui_->GetScreen<LevelUI::GameplayScreen>();
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->InGameBoosterButtons().size(), 3u);  // the three in-game boosters of the save
    engine_.RunFrames(20);

    // Clean station: the dirty shower is cleaned; with nothing dirty the tap spends nothing.
    Stations::PetServiceStation* shower = nullptr;
    for (auto& t : level_->Tappables(Scene::TappableKind::Station)) {
        auto* station = t.Object->GetComponent<Stations::PetServiceStation>();
        if (station && station->Cleanable() && !shower) shower = station;
    }
    ASSERT_NE(shower, nullptr);
    shower->Cleanable()->SetDirty(true);
    ASSERT_TRUE(TapBooster("clean_station"));
    EXPECT_FALSE(shower->Cleanable()->IsDirty());
    EXPECT_EQ(Held("clean_station")->Amount(), 1);
    {
        engine::LogCapture log;
        ASSERT_TRUE(TapBooster("clean_station"));
        EXPECT_TRUE(log.Contains("You can't use CleanStationBooster"));
        EXPECT_EQ(Held("clean_station")->Amount(), 1);
    }

    // Happy pets: a waiting pet low on patience is refilled; the last unit leaves the store
    // badge, and the button takes no more taps.
    auto* pet = WaitForCheckedInPet();
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(pet->Patience(), nullptr);
    pet->Patience()->DrainPatience(pet->Patience()->BasePatience() * 0.8f);
    ASSERT_FALSE(pet->Patience()->IsPatienceFull());
    ASSERT_TRUE(TapBooster("pet_happy"));
    // Refilled (the two frames of the tap drain it a little again).
    EXPECT_TRUE(pet->Patience()->IsPatienceAtFirstLevel());
    EXPECT_GT(pet->Patience()->Ratio(), 0.95f);
    EXPECT_EQ(Held("pet_happy")->Amount(), 0);
    auto* button = Button("pet_happy");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Find("Store")->ActiveSelf());
    EXPECT_FALSE(button->Find("Amount")->ActiveSelf());
    EXPECT_FALSE(button->GetComponent<engine::ui::Button>()->IsInteractable());

    // Back to the station: an escaped pet is calmed and no longer escaped.
    pet->AddStatusEffect(std::make_shared<Gameplay::StatusEffects::Escaped>());
    ASSERT_TRUE(TapBooster("back_to_station"));
    EXPECT_FALSE(pet->HasStatusEffect<Gameplay::StatusEffects::Escaped>());
    EXPECT_EQ(Held("back_to_station")->Amount(), 0);

    // The switch off locks every button; a booster bought meanwhile shows at once.
    mechanic_->SetIsEnabled(false);
    EXPECT_TRUE(Button("clean_station")->Find("Locked")->ActiveSelf());
    EXPECT_TRUE(hud->InGameBoosterButtons()[0]->IsGreyscale());
    mechanic_->SetIsEnabled(true);
    Held("pet_happy")->IncreaseAmount(2);
    EXPECT_TRUE(Button("pet_happy")->Find("Amount")->ActiveSelf());
    EXPECT_EQ(Button("pet_happy")->Find("Amount/Count")->GetComponent<engine::ui::Text>()->GetText(), "2");
    EXPECT_TRUE(Button("pet_happy")->GetComponent<engine::ui::Button>()->IsInteractable());
}

TEST_F(BoosterPlay, ChosenPreGameBoostersActFromTheStartAndEachSpendsOneUnit) {
    auto* speed = dynamic_cast<B::PreGameBooster*>(Held("courier_speed"));
    auto* profit = dynamic_cast<B::PreGameBooster*>(Held("double_profit"));
    auto* maintenance = dynamic_cast<B::PreGameBooster*>(Held("workstation_maintenance"));
    for (auto* b : {speed, profit, maintenance}) b->Setup(1, 0, true);
    ASSERT_TRUE(Begin(kRecord, {speed, profit, maintenance}));
    Workers::Courier* courier = nullptr;
    for (auto& t : level_->Tappables(Scene::TappableKind::Worker))
        if (!courier) courier = t.Object->GetComponent<Workers::Courier>();
    ASSERT_NE(courier, nullptr);
    // Half as fast again, and half as quick at work.
    EXPECT_FLOAT_EQ(courier->Movement()->Speed().Value(), courier->Movement()->Speed().BaseValue() * 1.5f);
    EXPECT_FLOAT_EQ(courier->Performance().Value(), 1.5f);
    for (auto* b : {speed, profit, maintenance}) EXPECT_EQ(b->Amount(), 0) << b->ID();
    // Both clients come after the begin: each pays twice (5 for the shower, 3 for its heart).
    ASSERT_TRUE(PlayUntilOutcome(300));
    ASSERT_EQ(outcomes_.size(), 1u);
    EXPECT_EQ(outcomes_[0].what, "won");
    const auto& stats = outcomes_[0].stats;
    EXPECT_EQ(stats.ServedClients, 2);
    EXPECT_EQ(stats.BoosterCoins, stats.BaseCoins + stats.HeartBonusCoins + stats.SmileBonusCoins);
    EXPECT_GT(stats.BoosterCoins, 0);
    engine_.RunUntil([&] { return level_->System()->Phase() == GameplaySystem::LevelPhase::Idle; }, 3000);

    // While its timed bonus runs a booster is used with no units and stays at none.
    speed->HandleInfiniteBoosterActivated(true, "infinite_courier_speed");
    ASSERT_TRUE(Begin(kRecord, {speed}));
    EXPECT_FLOAT_EQ(courier->Movement()->Speed().Value(), courier->Movement()->Speed().BaseValue() * 1.5f);
    EXPECT_EQ(speed->Amount(), 0);
    speed->HandleInfiniteBoosterActivated(false, "infinite_courier_speed");
}

// The level progression as the level start screen sees it: the level of the record, and the
// boosters its begin hands on.
class RecordedStarter : public Voredude::Idle::Levels::ILevelStarter {
public:
    explicit RecordedStarter(const std::string& record) {
        auto content = Content::PetShopContent::WithCatalogues();
        Goals::InstallLevelRules(content);
        level_ =
            std::make_shared<Levels::LevelState>(0, Levels::LevelRecordReader::ReadRecord(record), content);
    }
    LevelChangeHandler& OnCurrentLevelChanged() override { return changed_; }
    Levels::LevelState* CurrentLevel() const override { return level_.get(); }
    int CurrentLevelIndex() const override { return 0; }
    int LevelCount() const override { return 1; }
    bool BeginLevel(const std::vector<B::PreGameBooster*>& selected) override {
        handedOver = selected;
        ++begun;
        return true;
    }
    std::vector<B::PreGameBooster*> handedOver;
    int begun = 0;

private:
    LevelChangeHandler changed_;
    std::shared_ptr<Levels::LevelState> level_;
};

// The pre-game choice on the level start screen, tapped: an available booster with units shows
// selected and is handed to the level; an empty or locked one still toggles (a locked one
// explains itself) but shows no selection and never reaches the level; an infinite one starts
// selected with its timer, and deselecting it dims the timer.
TEST_F(BoosterPlay, TheBoostersChosenOnTheLevelStartScreenAreTheOnesALevelCanUse) {
    engine::SceneRegistry::Register(AppUI::PreLevelScreen::SceneName, &AppUI::PreLevelScreen::Build);
    auto* speed = dynamic_cast<B::PreGameBooster*>(Held("courier_speed"));
    auto* profit = dynamic_cast<B::PreGameBooster*>(Held("double_profit"));
    auto* maintenance = dynamic_cast<B::PreGameBooster*>(Held("workstation_maintenance"));
    speed->Setup(1, 0, true);
    profit->Setup(0, 0, true);
    maintenance->Setup(3, 0, false);
    RecordedStarter starter(kRecord);
    const AppUI::ScreenData data{AppUI::PreLevelScreen::SceneName};
    auto open = ui_->OpenScreenAsync<AppUI::PreLevelScreen>(&data, true, false);
    ASSERT_TRUE(engine_.RunUntil([&] { return open.IsCompleted(); }, 120));
    auto* screen = open.Result();
    ASSERT_NE(screen, nullptr);
    screen->Setup(starter);
    ASSERT_EQ(screen->PreGameBoosterButtons().size(), 3u);
    engine_.RunFrames(20);
    const std::string row = "PreLevelScreen/Panel/Boosters/PreGameBoosterButton_";
    for (const char* id : {"courier_speed", "double_profit", "workstation_maintenance"})
        ASSERT_TRUE(TapButton(AppUI::PreLevelScreen::SceneName, row + id + "/Button")) << id;
    auto* speedButton = screen->PreGameBoosterButtons()[0];
    auto* profitButton = screen->PreGameBoosterButtons()[1];
    auto* lockedButton = screen->PreGameBoosterButtons()[2];
    EXPECT_TRUE(speedButton->ShownSelected());
    EXPECT_TRUE(speedButton->_toggleRoot->ActiveSelf());
    EXPECT_TRUE(speedButton->_glowParticle->ActiveSelf());
    EXPECT_TRUE(speedButton->IsSelectionSoundPlaying());
    EXPECT_TRUE(profitButton->IsSelected());  // toggled, shown as empty
    EXPECT_TRUE(profitButton->_storeRoot->ActiveSelf());
    EXPECT_TRUE(lockedButton->IsSelected());
    EXPECT_FALSE(lockedButton->ShownSelected());
    EXPECT_FALSE(lockedButton->_toggleRoot->ActiveSelf());
    EXPECT_FALSE(lockedButton->_glowParticle->ActiveSelf());
    EXPECT_FALSE(lockedButton->IsSelectionSoundPlaying());
    EXPECT_TRUE(lockedButton->_lockedRoot->ActiveSelf());
    EXPECT_TRUE(lockedButton->IsGreyscale());
    EXPECT_TRUE(lockedButton->_lockedTooltip->_uiFader->IsShowing());
    EXPECT_FALSE(speedButton->_lockedTooltip->_uiFader->IsShowing());
    ASSERT_TRUE(TapButton(AppUI::PreLevelScreen::SceneName, "PreLevelScreen/Panel/BeginButton"));
    ASSERT_EQ(starter.begun, 1);
    EXPECT_EQ(starter.handedOver, std::vector<B::PreGameBooster*>{speed});
    EXPECT_EQ(speed->Amount(), 1);  // chosen, not yet used

    // An infinite booster starts selected and shows its timer in place of the count.
    speed->HandleInfiniteBoosterActivated(true, "infinite_courier_speed");
    engine_.RunFrames(20);
    auto again = ui_->OpenScreenAsync<AppUI::PreLevelScreen>(&data, true, false);
    ASSERT_TRUE(engine_.RunUntil([&] { return again.IsCompleted(); }, 120));
    screen = again.Result();
    ASSERT_NE(screen, nullptr);
    screen->Setup(starter);
    engine_.RunFrames(20);
    speedButton = screen->PreGameBoosterButtons()[0];
    EXPECT_TRUE(speedButton->IsSelected());
    EXPECT_TRUE(speedButton->_infiniteTimer->GetGameObject().ActiveSelf());
    EXPECT_FALSE(speedButton->_toggleRoot->ActiveSelf());
    EXPECT_FALSE(speedButton->_amountRoot->ActiveSelf());
    ASSERT_TRUE(TapButton(AppUI::PreLevelScreen::SceneName, row + "courier_speed/Button"));
    EXPECT_FALSE(speedButton->IsSelected());
    EXPECT_FALSE(speedButton->_infiniteTimer->IsActiveLook());
    ASSERT_TRUE(TapButton(AppUI::PreLevelScreen::SceneName, "PreLevelScreen/Panel/BeginButton"));
    ASSERT_EQ(starter.begun, 2);
    EXPECT_TRUE(starter.handedOver.empty());
    speed->HandleInfiniteBoosterActivated(false, "infinite_courier_speed");
}

}  // namespace

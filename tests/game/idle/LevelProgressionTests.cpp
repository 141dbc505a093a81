// The level progression of a pet shop over the real save, the event bus and the shipped level
// records: the order of regular and extra levels, the saved progress, the start gate and the
// start decision.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "IdleTestSupport.h"
#include "engine/core/Log.h"
#include "game/level/scene/ShippedLevelContent.h"
#include "idle/events/IdleEvents.h"
#include "idle/levels/LevelManager.h"
#include "idle/lives/ILivesProvider.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "level/content/ShopContent.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelCollection.h"

namespace {

using Voredude::Gameplay::Events::LevelBeginEvent;
using Voredude::Gameplay::Levels::LevelCollection;
using Voredude::Idle::Levels::LevelManager;
using Voredude::Idle::PetShop::PetShopData;

constexpr const char* kShop = "pet_shop_001";

// Records of the shipped first shop: `count` of them from `first` on.
std::string Records(int first, int count) {
    std::ifstream file(std::string(PETSHOP_SOURCE_DATA_DIR) + "/resources/RemoteConfig/Shop_001.json");
    auto defaults = nlohmann::json::parse(file);
    nlohmann::json list = nlohmann::json::array();
    for (int i = first; i < first + count; ++i) list.push_back(defaults["Shop_001_Levels"][i]);
    return list.dump();
}

class FakeLoader : public Voredude::Idle::PetShop::IPetShopLoader {
public:
    engine::Signal<>& OnPetShopLoadStarted() override { return _signal; }
    engine::Signal<>& OnPetShopLoadFinished() override { return _signal; }
    const Voredude::Idle::PetShop::PetShopDataSet& PetShopDataSet() const override { return _set; }
    PetShopData* ActivePetShop() const override { return nullptr; }
    bool IsLastPetShop() const override { return last; }
    void LoadPetShop(const std::string&) override {}
    bool LoadNextPetShop() override {
        ++nextLoads;
        return true;
    }
    bool last = false;
    int nextLoads = 0;

private:
    engine::Signal<> _signal;
    Voredude::Idle::PetShop::PetShopDataSet _set;
};

class FakeLives : public Voredude::Idle::Lives::ILivesProvider {
public:
    engine::TimeSpan TimeTillNextLife() const override { return {}; }
    bool IsAtMax() const override { return false; }
    engine::TimeSpan TimeTillMaxLives() const override { return {}; }
    bool InfiniteLivesActive() const override { return infinite; }
    bool infinite = false;
};

class Progression : public ::testing::Test {
protected:
    void SetUp() override {
        level_scene_test::LoadShippedLevelContent();
        ServiceLocator::GameServices::RegisterService<Voredude::Idle::PetShop::IPetShopLoader>(&loader);
        ServiceLocator::GameServices::RegisterService<Voredude::Idle::Lives::ILivesProvider>(&lives);
        idle.Bus().AddEventListener<LevelBeginEvent>(this, &Progression::Begun);
    }
    void TearDown() override {
        idle.Bus().RemoveEventListener<LevelBeginEvent>(this, &Progression::Begun);
        ServiceLocator::GameServices::DeregisterService<Voredude::Idle::Lives::ILivesProvider>();
        ServiceLocator::GameServices::DeregisterService<Voredude::Idle::PetShop::IPetShopLoader>();
        level_scene_test::UnloadShippedLevelContent();
    }

    // A shop of `regular` and `extra` levels.
    std::shared_ptr<PetShopData> Shop(int regular, int extra) {
        auto content = Voredude::Gameplay::Content::PetShopContent::WithCatalogues();
        auto shop = std::make_shared<PetShopData>(kShop);
        shop->SetLevelsAmount(regular, extra);
        shop->SetLevels(std::make_shared<LevelCollection>(
            LevelCollection::FromTexts(kShop, "", Records(0, regular), content)));
        shop->SetExtraLevels(std::make_shared<LevelCollection>(
            LevelCollection::FromTexts(kShop, "", extra ? Records(5, extra) : "[]", content)));
        return shop;
    }
    // Stands in for the level controller, which takes every begin up.
    void Begun(LevelBeginEvent* e) {
        begun.push_back(e->LevelIndex());
        e->Outcome()->Take();
        e->Outcome()->SetBegun();
    }
    // Begins the current level and wins it, as the map does; answers the index played.
    int PlayAndWin(LevelManager& levels) {
        const size_t before = begun.size();
        EXPECT_TRUE(levels.BeginLevel());
        EXPECT_EQ(begun.size(), before + 1);
        levels.HandleLevelWon();
        return begun.empty() ? -1 : begun.back();
    }

    idle_test::IdleHarness idle;
    FakeLoader loader;
    FakeLives lives;
    std::vector<int> begun;
};

}  // namespace

// The extra levels rotate from the first win after the shop's completion (they used to repeat
// extra level 0 until the shop was loaded again).
TEST_F(Progression, RegularLevelsOnceThenTheExtraLevelsInTurnSavedAsTheyGo) {
    auto shop = Shop(3, 2);
    LevelManager levels;
    levels.Setup(nullptr, &loader);
    levels.SetActivePetShop(*shop);
    for (int expected : {0, 1, 2}) EXPECT_EQ(PlayAndWin(levels), expected);
    auto record = idle.Shops().GetData(kShop);
    EXPECT_EQ(record.LevelsCompleted, 3);
    EXPECT_EQ(record.CurrentExtraLevel, 0);
    EXPECT_TRUE(record.IsCompleted);
    // Extra level 0 as index 3, then extra 1, then extra 0 again: each win moves the rotation on.
    std::vector<int> extras;
    for (int i = 0; i < 3; ++i) {
        extras.push_back(levels.CurrentExtraLevelIndex());
        EXPECT_EQ(PlayAndWin(levels), 3 + i);
    }
    EXPECT_EQ(extras, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(idle.Shops().GetData(kShop).CurrentExtraLevel, 1);

    // After a restart the saved rotation goes on.
    idle.Restart();
    LevelManager again;
    again.Setup(nullptr, &loader);
    again.SetActivePetShop(*shop);
    EXPECT_EQ(again.CurrentLevelIndex(), 6);
    EXPECT_EQ(again.CurrentExtraLevelIndex(), 1);
}

TEST_F(Progression, WithoutExtraLevelsAStartAfterTheLastLevelLoadsTheNextShop) {
    auto shop = Shop(2, 0);
    LevelManager levels;
    levels.Setup(nullptr, &loader);
    levels.SetActivePetShop(*shop);
    EXPECT_TRUE(levels.IsLastLevel() == false);
    PlayAndWin(levels);
    EXPECT_TRUE(levels.IsLastLevel()) << "the level about to be played is the shop's last";
    loader.last = true;
    EXPECT_FALSE(levels.IsLastLevel()) << "never in the last shop";
    loader.last = false;
    PlayAndWin(levels);
    EXPECT_EQ(levels.CurrentLevel(), nullptr);
    engine::LogCapture log;
    EXPECT_FALSE(levels.BeginLevel());
    EXPECT_TRUE(log.Contains("Tried to play null level"));
    levels.RequestStart();
    EXPECT_EQ(loader.nextLoads, 1);
}

TEST_F(Progression, ABlockingIdleEventHoldsTheStartBack) {
    auto shop = Shop(2, 0);
    LevelManager levels;
    levels.Setup(nullptr, &loader);
    levels.SetActivePetShop(*shop);
    engine::LogCapture log;
    idle.Bus().DispatchEvent<Voredude::Idle::BlockLevelStartEvent>();
    EXPECT_FALSE(levels.BeginLevel());
    EXPECT_TRUE(log.Contains("Cannot start level"));
    EXPECT_TRUE(begun.empty());
    idle.Bus().DispatchEvent<Voredude::Idle::UnblockLevelStartEvent>();
    EXPECT_TRUE(levels.BeginLevel());
    EXPECT_EQ(begun, (std::vector<int>{0}));
}

// At 0 lives a start request does not begin the level, unless infinite lives are on (they used
// to be ignored there).
TEST_F(Progression, AtZeroLivesOnlyInfiniteLivesLetALevelStart) {
    auto shop = Shop(2, 0);
    LevelManager levels;
    levels.Setup(nullptr, &loader);
    levels.SetBeginWithoutPreLevelScreen(true);
    levels.SetActivePetShop(*shop);
    idle.Idle().SetLives(0);
    levels.RequestStart();
    idle.Bus().DispatchEvent<Voredude::Gameplay::Events::StartLevelRequestedEvent>();
    EXPECT_TRUE(begun.empty());
    lives.infinite = true;
    levels.RequestStart();
    EXPECT_EQ(begun, (std::vector<int>{0}));
    idle.Idle().SetLives(3);
    lives.infinite = false;
    idle.Bus().DispatchEvent<Voredude::Gameplay::Events::StartLevelRequestedEvent>();
    EXPECT_EQ(begun.size(), 2u);
}

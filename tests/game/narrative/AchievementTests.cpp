// The achievements' rules on a real event bus with a small save: what each kind counts, the
// pet-shop checks, tiers reached and claimed, what a damaged designer file or save does, and the
// service leaving the bus with its scene.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/events/UpgradeEvents.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "narrative/achievements/AchievementKinds.h"
#include "narrative/achievements/AchievementPetShops.h"
#include "narrative/achievements/AchievementSystem.h"
#include "narrative/achievements/AchievementsSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"

namespace {

using namespace Voredude::Achievements;
namespace Ev = Voredude::Gameplay::Events;
using ServiceLocator::GameServices;
using Voredude::Currencies::CurrencyProvider;
using Voredude::Currencies::CurrencySaveData;
// The catalogue's answers as the map gives them.
struct FakeShops {
    // Both lambdas capture this and read the fields at the moment of the call, so a test can
    // change unlocked or active halfway and the next event sees the new values. The object must
    // therefore stay where it was built for as long as it is the source.
    FakeShops() {
        AchievementPetShops::SetSource({[this](const std::string& key) {
                                            return std::find(unlocked.begin(), unlocked.end(), key) !=
                                                   unlocked.end();
                                        },
                                        [this] { return active; }});
    }
    // The source holds functions that point into this object, so it has to be cleared before the
    // fields go.
    ~FakeShops() { AchievementPetShops::ClearSource(); }
    void Activate(const std::string& key) { active = key; }

    // Empty until Activate is called; the fixture's constructor does that, so the tests start with
    // the first shop both active and unlocked.
    std::string active;
    std::vector<std::string> unlocked{"pet_shop_001"};
};

// A save service that lives in memory: the modules are real and their changes can be observed,
// while saving, uploading and conflict handling do nothing or return at once. The tests read
// results back through Module instead of from a file.
class SmallSave : public Voredude::SaveService::ISaveService {
public:
    SmallSave() { Reset(); }
    // A fresh save holding what the achievements use; rows given to the achievements' module.
    void Reset(std::vector<AchievementsSaveData::Data> rows = {}) {
        // The whole SaveData is replaced here, so a module pointer fetched before a Reset must not
        // be used after it. The given rows go in through the module's constructor.
        std::vector<std::unique_ptr<Voredude::SaveService::SaveDataModule>> modules;
        modules.push_back(std::make_unique<CurrencySaveData>());
        modules.push_back(std::make_unique<AchievementsSaveData>(std::move(rows)));
        modules.push_back(std::make_unique<Voredude::SaveService::PetShopSaveData>());
        modules.push_back(std::make_unique<Voredude::Gameplay::Save::WorkstationSaveData>());
        save = std::make_shared<Voredude::SaveService::SaveData>(std::move(modules));
        writes = 0;
        // Connected last, after the modules are filled, so the starting rows do not count as
        // writes. The cast lets through changes of the achievements' module alone; coins paid into
        // the currency module leave the count as it was.
        connection = save->OnChanged.Connect([this](auto&, auto& module) {
            if (dynamic_cast<AchievementsSaveData*>(&module)) ++writes;
        });
    }
    Voredude::SaveService::SaveData* SaveData() const override { return save.get(); }
    engine::Task<> SetupAsync() override { co_return; }
    engine::Task<Voredude::SaveService::SaveDataPtr> DownloadRemoteSaveAsync() override { co_return nullptr; }
    engine::Task<Voredude::SaveService::SaveConflictInfo> TryAutoResolveSaveConflict() override {
        co_return Voredude::SaveService::SaveConflictInfo::CreateConflict(save, nullptr);
    }
    void ApplyConflictResolve(Voredude::SaveService::SaveConflictInfo) override {}
    void Save() override {}
    void Upload() override {}

    template <typename T>
    T* Module() const {
        // Looks the module up in the current save on each call, which keeps callers right after a
        // Reset.
        return save->GetData<T>();
    }

    Voredude::SaveService::SaveDataPtr save;
    engine::ScopedConnection connection;
    int writes = 0;
};

// Builds the ladder part of a designer file, with the same coin reward on every tier: Tiers({1,
// 3}) gives two tiers of 10 coins each. With no targets the result is an empty array rather than
// null, which the "no tiers" case relies on.
nlohmann::json Tiers(std::vector<int> targets, int coinsEach = 10) {
    nlohmann::json tiers = nlohmann::json::array();
    for (int target : targets)
        tiers.push_back({{"target", target},
                         {"reward", nlohmann::json::array({{{"currency", "coins"}, {"amount", coinsEach}}})},
                         {"icon", "🏅"}});
    return tiers;
}

// The fields the achievement kinds share. The defaults name the shop that the fixture makes active
// and do not tie the achievement to it, so it counts unless a test asks otherwise. Kinds that need
// a field of their own have it added by the test, as "equipment" is below.
nlohmann::json Data(const std::string& id, std::vector<int> targets, const std::string& shop = "pet_shop_001",
                    bool exclusive = false) {
    return {
        {"id", id}, {"requiredPetShop", shop}, {"petShopExclusive", exclusive}, {"targets", Tiers(targets)}};
}

// A won level with just the stats the achievements read. EarnedHearts is the number the stars
// achievement counts: Won(40, 3, 2) moves coins by 40, smiles by 3 and stars by 2.
Ev::LevelWonEvent Won(int coins, int smiles = 0, int hearts = 0) {
    Voredude::Gameplay::PlayerGameplayStats stats;
    stats.BaseCoins = coins;
    stats.EarnedSmiles = smiles;
    stats.EarnedHearts = hearts;
    return Ev::LevelWonEvent(nullptr, stats);
}

// Puts the bus, the save and the shop answers in place before a test body runs, and takes them
// away in the reverse sense afterwards. A test either calls Start to run the whole service or adds
// an achievement's listeners to the bus itself.
class AchievementTest : public ::testing::Test {
protected:
    AchievementTest() {
        GameServices::RegisterService<Voredude::IEventManager>(&bus);
        GameServices::RegisterService<Voredude::SaveService::ISaveService>(&save);
        shops.Activate("pet_shop_001");
    }
    ~AchievementTest() override {
        // The object is removed while the bus and the save are still registered, and one frame is
        // run so that the destruction takes effect before they are withdrawn. Tests that never
        // called Start, or that destroyed the object themselves and set it to null, skip this.
        if (object) {
            engine::GameObject::Destroy(object);
            engine.RunFrames(1);
        }
        GameServices::DeregisterService<Voredude::SaveService::ISaveService>();
        GameServices::DeregisterService<Voredude::IEventManager>();
    }

    // The service on an object of the scene, started with these achievements.
    AchievementSystem& Start(std::vector<std::shared_ptr<Achievement>> achievements) {
        // The component is added to an inactive object so that it cannot start before Initialize
        // has given it the achievements. Activating the object then starts it at once: when Start
        // returns, progress is restored from the save and the listeners are on the bus. Rows a
        // test wants restored must be in the save before this call.
        object = engine::GameObject::Create("Achievements", engine.Scenes().ActiveScene());
        object->SetActive(false);
        system = object->AddComponent<AchievementSystem>();
        system->Initialize(std::move(achievements));
        object->SetActive(true);
        return *system;
    }
    // Reads the balance from the save itself, so it shows what a claim really paid and not what
    // the service reported.
    int Coins() const { return save.Module<CurrencySaveData>()->GetAmount(CurrencyProvider::Find("coins")); }

    // Declared first, so the engine is built before the bus, the save and the shops and outlives
    // them. GameServices is given the addresses of bus and save, which is why the destructor
    // withdraws both before the members go.
    engine::Engine engine;
    Voredude::KVEventManager bus;
    SmallSave save;
    FakeShops shops;
    engine::GameObject* object = nullptr;
    AchievementSystem* system = nullptr;
};

// A designer file that would break the ladder is refused with the achievement and the fault named.
TEST_F(AchievementTest, ABrokenDesignerFileIsRefusedNamingWhatIsWrong) {
    struct Case {
        const char* what;
        nlohmann::json data;
        const char* message;
    };
    // The message is matched as a part of the exception's text. Equal targets such as 5 and 5 are
    // refused like falling ones, because each tier must lie above the one before.
    const std::vector<Case> cases = {
        {"no tiers", Data("a", {}), "'a': no tiers"},
        {"a target of 0", Data("b", {0, 5}), "'b': tier target 0 is not above 0"},
        {"targets that fall", Data("c", {5, 5}), "'c': tier targets must rise"},
        {"no id", nlohmann::json{{"targets", Tiers({1})}}, "no id"},
        {"an unknown currency",
         nlohmann::json{
             {"id", "d"},
             {"targets", {{{"target", 1}, {"reward", {{{"currency", "shells"}, {"amount", 1}}}}}}}},
         "unknown currency 'shells'"},
        {"a negative reward",
         nlohmann::json{
             {"id", "e"},
             {"targets", {{{"target", 1}, {"reward", {{{"currency", "coins"}, {"amount", -4}}}}}}}},
         "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            CleaningAchievement::FromJson(c.data);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // Only std::runtime_error is caught, so another exception type leaves the test body
            // and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The shared fields are valid in these three, so the refusal comes from what the kind itself
    // needs: a field that is absent in the first two, and an equipment value that is not accepted
    // in the third.
    EXPECT_THROW(StationAchievement::FromJson(Data("f", {1})), std::runtime_error);   // no service named
    EXPECT_THROW(PetBreedAchievement::FromJson(Data("g", {1})), std::runtime_error);  // no breeds
    auto gloves = Data("h", {1});
    gloves["equipment"] = "Mittens";
    EXPECT_THROW(EquipmentAchievement::FromJson(gloves), std::runtime_error);
}

// Progress past several targets makes each of them claimable; each claim pays one tier in order
// into the wallet; a claim with nothing reached, or nothing left, pays nothing.
TEST_F(AchievementTest, ClaimsPayReachedTiersOnceEachInOrder) {
    auto cleaning = CleaningAchievement::FromJson(Data("clean", {1, 3, 6}));
    auto& achievements = Start({cleaning});
    int available = 0, claimed = 0;
    auto a = achievements.OnRewardAvailable().Connect([&] { ++available; });
    auto c = achievements.OnRewardClaimed().Connect([&] { ++claimed; });

    {
        // The capture has a block of its own, so the message can only come from this one claim,
        // made at progress 0 with the first target at 1.
        engine::LogCapture log;
        EXPECT_FALSE(achievements.ClaimReward(*cleaning, nullptr));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'clean' has no reached tier to claim"));
    }
    // The first event already reaches target 1, so a tier is claimable at all four changes.
    // Progress 4 passes targets 1 and 3 but not 6, which leaves two tiers to claim.
    for (int i = 0; i < 4; ++i) bus.DispatchEvent(Ev::CleaningTaskCompletedEvent());
    EXPECT_EQ(cleaning->GetProgress(), 4);
    EXPECT_EQ(cleaning->GetAvailableRewardsCount(), 2);
    EXPECT_EQ(achievements.GetAvailableRewardsCount(), 2);
    EXPECT_EQ(available, 4);  // every change of an achievement with a claimable tier

    std::vector<int> paid;
    auto onClaim = [&](const Voredude::Currencies::Cost& reward) {
        paid.push_back(reward.CostData().at(0).Cost);
    };
    EXPECT_TRUE(achievements.ClaimReward(*cleaning, onClaim));
    EXPECT_TRUE(achievements.ClaimReward(*cleaning, onClaim));
    EXPECT_FALSE(achievements.ClaimReward(*cleaning, onClaim));  // the third tier needs 6
    EXPECT_EQ(paid, (std::vector<int>{10, 10}));
    EXPECT_EQ(Coins(), 20);
    EXPECT_EQ(claimed, 2);
    // The target shown is that of the next unclaimed tier: with two claims made, it is the third
    // one, 6.
    EXPECT_EQ(cleaning->GetTarget(), 6);
    EXPECT_EQ(achievements.GetClaimedRewardsCount(), 2);
    // Three is the full ladder of this achievement, although just two of its tiers have been
    // reached so far.
    EXPECT_EQ(achievements.GetUnlockedRewardsCount(), 3);

    // Two more events take progress from 4 to 6, exactly the last target; reaching a target is
    // enough, it need not be passed.
    for (int i = 0; i < 2; ++i) bus.DispatchEvent(Ev::CleaningTaskCompletedEvent());
    EXPECT_TRUE(achievements.ClaimReward(*cleaning, onClaim));
    EXPECT_TRUE(cleaning->IsComplete());
    EXPECT_EQ(cleaning->GetReward(), nullptr);
    EXPECT_FALSE(achievements.ClaimReward(*cleaning, onClaim));  // complete
    EXPECT_EQ(Coins(), 30);
    // Complete: counting stops, the last target stays the goal shown.
    bus.DispatchEvent(Ev::CleaningTaskCompletedEvent());
    EXPECT_EQ(cleaning->GetProgress(), 6);
    EXPECT_EQ(cleaning->GetTarget(), 6);

    // The saved row holds the id, progress 6 and three claims. The seventh event, sent after
    // completion, has left no trace in it.
    auto saved = save.Module<AchievementsSaveData>()->GetAchievement("clean");
    EXPECT_EQ(saved, (AchievementsSaveData::Data{"clean", 6, 3}));
}

// What each kind counts, from the events the level sends.
TEST_F(AchievementTest, EachKindCountsItsOwnEvents) {
    // Most targets are set far above what the events add, so no ladder completes and stops
    // counting midway. The combo has a low first target of 2 because a claim is needed from it
    // later.
    auto coins = LevelEndCoinsAchievement::FromJson(Data("coins", {100}));
    auto smiles = LevelEndSmilesAchievement::FromJson(Data("smiles", {100}));
    auto stars = LevelEndStarsAchievement::FromJson(Data("stars", {100}));
    auto combo = WinComboAchievement::FromJson(Data("combo", {2, 5}));
    auto levels = LevelsAchievement::FromJson(Data("levels", {10}));
    auto shopping = ShoppingAchievement::FromJson(Data("shopping", {10}));
    auto upgrades = UpgradeStationsAchievement::FromJson(Data("upgrades", {10}));
    Start({coins, smiles, stars, combo, levels, shopping, upgrades});
    // Taken after Start, so writes made while starting are left out of the difference.
    const int writesBefore = save.writes;

    bus.DispatchEvent(Won(40, 3, 2));
    bus.DispatchEvent(Won(0));  // a win with no coins still counts as a change
    EXPECT_EQ(coins->GetProgress(), 40);
    EXPECT_EQ(smiles->GetProgress(), 3);
    EXPECT_EQ(stars->GetProgress(), 2);
    // The five are coins, smiles, stars, combo and levels. Shopping and upgrades wait for events
    // of their own and write nothing on a win.
    EXPECT_EQ(save.writes - writesBefore, 2 * 5);  // five kinds heard both wins, each saved

    // Levels: the active shop's completed levels before the map records the win, plus the win.
    save.Module<Voredude::SaveService::PetShopSaveData>()->GetData("pet_shop_001");
    save.Module<Voredude::SaveService::PetShopSaveData>()->SetLevelsCompleted("pet_shop_001", 4, 0, false);
    // This is the third win, yet levels must show 4 + 1 = 5: the progress is worked out from the
    // saved level count, not added up win by win.
    bus.DispatchEvent(Won(1));
    EXPECT_EQ(levels->GetProgress(), 5);

    // Wins in a row: a missed goal sets it back to 0, claimed tiers stay claimed.
    EXPECT_EQ(combo->GetProgress(), 3);
    // Three wins have passed the first target of 2, so one tier can be claimed before the row of
    // wins is broken.
    ASSERT_TRUE(system->ClaimReward(*combo, nullptr));
    bus.DispatchEvent(Ev::GoalNotReachedEvent(nullptr, nullptr, {}, true));
    EXPECT_EQ(combo->GetProgress(), 0);
    EXPECT_EQ(combo->GetClaimedRewardsCount(), 1);
    // One win first lifts the combo from 0 to 1; without it the reset by the defeat could not be
    // seen.
    bus.DispatchEvent(Won(1));
    bus.DispatchEvent(Ev::LevelDefeatEvent(nullptr, nullptr, {}));
    EXPECT_EQ(combo->GetProgress(), 0);

    bus.DispatchEvent(Ev::ShoppingFinishedEvent());
    EXPECT_EQ(shopping->GetProgress(), 1);

    // Upgraded stations of the active shop only, whatever shop the claimed upgrade belonged to.
    auto* stations = save.Module<Voredude::Gameplay::Save::WorkstationSaveData>();
    // Stations are counted, not their levels: the shower at level 2 gives 1, the desk at level 0
    // gives nothing, and the shower of the second shop is left out. The event carries no station,
    // so the count has to come from the save.
    stations->UpdateLevel("shower", 2, "pet_shop_001");
    stations->UpdateLevel("desk", 0, "pet_shop_001");
    stations->UpdateLevel("shower", 3, "pet_shop_002");
    bus.DispatchEvent(Ev::UpgradeClaimedEvent({}, 0));
    EXPECT_EQ(upgrades->GetProgress(), 1);
    EXPECT_EQ(upgrades->GetGoToScreen(), GoToScreen::UpgradeStation);
    EXPECT_EQ(coins->GetGoToScreen(), GoToScreen::Gameplay);
}

// Nothing counts for a shop not unlocked yet, and an exclusive achievement counts only while
// its shop is the active one.
TEST_F(AchievementTest, AchievementsCountOnlyForTheirShop) {
    struct Case {
        const char* what;
        std::string requiredShop;
        bool exclusive;
        std::string activeShop;
        std::vector<std::string> unlocked;
        int expected;
    };
    // One event is sent per case, so the expected progress is 0 or 1. Without the exclusive flag
    // it is enough that the required shop is unlocked; with it, that shop must also be the active
    // one.
    const std::vector<Case> cases = {
        {"the first shop, active", "pet_shop_001", false, "pet_shop_001", {"pet_shop_001"}, 1},
        {"the first shop, another active",
         "pet_shop_001",
         false,
         "pet_shop_002",
         {"pet_shop_001", "pet_shop_002"},
         1},
        {"exclusive, another active",
         "pet_shop_001",
         true,
         "pet_shop_002",
         {"pet_shop_001", "pet_shop_002"},
         0},
        {"exclusive, its shop active",
         "pet_shop_002",
         true,
         "pet_shop_002",
         {"pet_shop_001", "pet_shop_002"},
         1},
        {"a shop still locked", "pet_shop_002", false, "pet_shop_001", {"pet_shop_001"}, 0},
        {"a shop the data does not know", "pet_shop_009", false, "pet_shop_001", {"pet_shop_001"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shops.unlocked = c.unlocked;
        shops.Activate(c.activeShop);
        // The achievement listens on the bus directly, without the service or the save. A new one
        // is made for each case and its listeners are removed at the end, so an earlier case's
        // achievement does not hear a later event.
        auto cleaning = CleaningAchievement::FromJson(Data("clean", {5}, c.requiredShop, c.exclusive));
        cleaning->AddEventListeners(bus);
        bus.DispatchEvent(Ev::CleaningTaskCompletedEvent());
        EXPECT_EQ(cleaning->GetProgress(), c.expected);
        cleaning->RemoveEventListeners(bus);
    }
}

// A restart restores counters and claims from the table; a damaged claimed count is kept within
// the ladder; the service leaves the bus and the services with its scene.
TEST_F(AchievementTest, TheSaveRestoresTheLadderAndTheServiceLeavesWithItsScene) {
    AchievementDataSerializer serializer;
    std::vector<AchievementDao> rows;
    {
        // The module is gone before the rows are read, so they have to hold their own copies of
        // the data.
        AchievementsSaveData module({{"clean", 7, 1}, {"gone", 3, 0}});
        serializer.Serialize(module, rows);
    }
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ToString(), "Id: clean, Progress: 7, ClaimedRewardsCount: 1");
    auto restored = serializer.Deserialize(rows);
    // One sound row, one with more claims than its ladder has tiers, and one whose achievement is
    // not among those started. This must come before Start, which reads the rows.
    save.Reset({{"clean", 7, 1}, {"smiles", 2, 9}, {"gone", 3, 0}});

    auto cleaning = CleaningAchievement::FromJson(Data("clean", {5, 10}));
    auto smiles = LevelEndSmilesAchievement::FromJson(Data("smiles", {5, 10}));
    {
        engine::LogCapture log;
        Start({cleaning, smiles});
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'smiles' has 9 claimed tiers of 2"));
    }
    EXPECT_EQ(cleaning->GetProgress(), 7);
    EXPECT_EQ(cleaning->GetClaimedRewardsCount(), 1);
    // Nine claims are cut to the two tiers the ladder has. That makes the achievement complete,
    // even though its saved progress of 2 is below the first target of 5.
    EXPECT_EQ(smiles->GetClaimedRewardsCount(), 2);
    EXPECT_TRUE(smiles->IsComplete());
    EXPECT_EQ(GameServices::GetService<IAchievementSystem>(), system);
    std::vector<AchievementsSaveData::Data> kept;
    save.Module<AchievementsSaveData>()->GetData(kept);
    EXPECT_EQ(kept.size(), 3u);  // the row of an achievement no longer shipped stays

    const size_t listenersBefore = bus.ListenerCount();
    engine::GameObject::Destroy(object);
    // Keeps the fixture's destructor from destroying the same object a second time.
    object = nullptr;
    engine.RunFrames(1);
    EXPECT_EQ(bus.ListenerCount(), listenersBefore - 3);  // the service's and the two kinds'
    EXPECT_EQ(GameServices::GetService<IAchievementSystem>(), nullptr);
    // The test still holds the achievement, and at 7 of 10 it is not complete, so a listener left
    // on the bus would raise it to 8.
    bus.DispatchEvent(Ev::CleaningTaskCompletedEvent());
    EXPECT_EQ(cleaning->GetProgress(), 7);
}

// The screen's order: tiers left first, then the closest to its goal.
TEST_F(AchievementTest, SortingPutsTiersLeftFirstThenTheClosest) {
    // Setup gives progress and claims directly, with no save or bus. A negative CompareTo means an
    // earlier place: 9 of 10 comes before 1 of 10, while the one at 10 of 10 comes last because
    // its single tier is already claimed.
    auto near = CleaningAchievement::FromJson(Data("near", {10}));
    near->Setup({"near", 9, 0});
    auto far = CleaningAchievement::FromJson(Data("far", {10}));
    far->Setup({"far", 1, 0});
    auto done = CleaningAchievement::FromJson(Data("done", {10}));
    done->Setup({"done", 10, 1});
    EXPECT_LT(near->CompareTo(*far), 0);
    EXPECT_GT(far->CompareTo(*near), 0);
    EXPECT_LT(far->CompareTo(*done), 0);
    EXPECT_GT(done->CompareTo(*near), 0);
    EXPECT_EQ(near->CompareTo(*near), 0);
    EXPECT_EQ(near->GetIcon(), "🏅");
    EXPECT_EQ(near->ToString(),
              "Id: near, RequiredPetShop: pet_shop_001, PetShopExclusive: False, Progress: 9, "
              "ClaimedRewardsCount: 0");
}

}  // namespace

// The shipped achievements load from their bundle, each with its ladder, the references the
// game resolves, and its title and description in the string table.
TEST_F(AchievementTest, TheShippedAchievementsLoadWithTheirLaddersAndTexts) {
    // The kinds have to be registered before the bundle is loaded, since its files are turned into
    // objects of those kinds.
    RegisterAchievementKinds();
    engine::LogCapture log;
    auto shipped = ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAllAssets<Achievement>(
        AchievementSystem::AchievementsBundleName);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "achievement")) << "a shipped file was refused";
    // A lower bound, so adding achievements to the bundle does not break the test, while each one
    // loaded must have exactly three tiers.
    ASSERT_GE(shipped.size(), 8u);
    // If the table cannot be opened the text stays empty, and the title and description checks
    // below fail.
    std::ifstream table(std::string(PETSHOP_SOURCE_DATA_DIR) + "/localization/Achievements.csv");
    std::stringstream text;
    text << table.rdbuf();
    for (const auto& achievement : shipped) {
        SCOPED_TRACE(achievement->GetId());
        EXPECT_EQ(achievement->GetTargetsLength(), 3);
        EXPECT_NE(achievement->GetReward(), nullptr);
        EXPECT_FALSE(achievement->GetIcon().empty());
        // The leading line break and the closing comma make this match a whole key at the start of
        // a row: for an id "win", a row "first_win_title," does not count. A key on the table's
        // very first line would not be found.
        EXPECT_NE(text.str().find("\n" + achievement->GetId() + "_title,"), std::string::npos);
        EXPECT_NE(text.str().find("\n" + achievement->GetId() + "_description,"), std::string::npos);
    }
}

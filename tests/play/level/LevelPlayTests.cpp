// Whole levels played headless in the first pet shop's scene, built from its bundle by the real
// scene builder: a level begins from its record, the real managers run it, and the player's
// input is real taps (a press of the mouse at a screen point, picked through the selector).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "core/input/InputService.h"
#include "core/input/VoredudeInputProcessors.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "level/content/ShopContent.h"
#include "level/controller/GameplaySystem.h"
#include "level/pets/PetBreedProvider.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelCollection.h"
#include "level/rules/levels/LevelState.h"
#include "level/rules/objectives/DefeatConditions.h"
#include "level/rules/objectives/LevelRules.h"
#include "level/rules/pets/services/ServiceTypeProvider.h"
#include "level/rules/pets/states/PetStateFactory.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/workers/WorkerTypes.h"
#include "level/workstations/WorkstationDataSet.h"

namespace {

using namespace Voredude;
using namespace Voredude::Gameplay;
using namespace Voredude::Gameplay::Events;
using Scene::LevelSceneBuilder;
using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
using ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider;

constexpr const char* kShop = "pet_shop_001";

struct Outcome {
    std::string what;
    PlayerGameplayStats stats;
};

class LevelPlay : public ::testing::Test {
protected:
    static engine::EngineConfig TenthSecondFrames() {
        engine::EngineConfig config;
        config.fixedDeltaTime = 0.1f;
        return config;
    }

    void SetUp() override {
        Input::VoredudeInputProcessors::RegisterCustomProcessors();
        engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
        Currencies::CurrencyProvider::ResetForTesting();
        Workstations::WorkstationDataSet::RegisterAssetType();
        Workers::RegisterWorkerTypes();
        Pets::RegisterPetTypes();
        static const bool states =
            (Pets::States::RegisterPetStateTypes(engine::TypeRegistry::Global()), true);
        (void)states;
        auto provider = std::make_unique<BundleResourcesProvider>();
        provider->Init();
        BundleResources::SetProviderForTesting(std::move(provider));
        Pets::PetBreedProvider::Clear();
        Services::ServiceTypeProvider::Clear();
        ServiceLocator::GameServices::RegisterService<IEventManager>(&bus_);
        input_ = std::make_unique<Input::InputService>();
        ServiceLocator::GameServices::RegisterService<Input::IInputService>(input_.get());
        bus_.AddEventListener<LevelWonEvent>(this, &LevelPlay::Won);
        bus_.AddEventListener<LevelDefeatEvent>(this, &LevelPlay::Defeat);
        bus_.AddEventListener<GoalNotReachedEvent>(this, &LevelPlay::NotReached);
        level_ = LevelSceneBuilder::Build(kShop, engine_.Scenes().ActiveScene());
        engine_.RunFrames(2);
    }
    void TearDown() override {
        if (level_) level_->TearDown();
        engine_.RunFrames(1);
        bus_.RemoveEventListener<LevelWonEvent>(this, &LevelPlay::Won);
        bus_.RemoveEventListener<LevelDefeatEvent>(this, &LevelPlay::Defeat);
        bus_.RemoveEventListener<GoalNotReachedEvent>(this, &LevelPlay::NotReached);
        ServiceLocator::GameServices::DeregisterService<Input::IInputService>();
        ServiceLocator::GameServices::DeregisterService<IEventManager>();
        Pets::PetBreedProvider::Clear();
        Services::ServiceTypeProvider::Clear();
        BundleResources::SetProviderForTesting(nullptr);
        engine::Folders::SetStreamingAssetsPath({});
    }

    void Won(LevelWonEvent* e) { outcomes_.push_back({"won", e->Stats()}); }
    void Defeat(LevelDefeatEvent* e) {
        outcomes_.push_back(
            {"defeat:" + (e->DefeatCondition() ? e->DefeatCondition()->TypeName() : std::string("?")),
             e->Stats()});
    }
    void NotReached(GoalNotReachedEvent* e) {
        outcomes_.push_back({e->LoseByGiveUp() ? "given up" : "missed", e->Stats()});
    }

    // Begins a level of the shop from a record in the shop's level format.
    bool Begin(const std::string& record) {
        auto content = Content::PetShopContent::WithCatalogues();
        Goals::InstallLevelRules(content);
        auto level =
            std::make_shared<Levels::LevelState>(0, Levels::LevelRecordReader::ReadRecord(record), content);
        bus_.DispatchEvent(LevelBeginEvent(kShop, std::move(level), 0, nullptr, {}));
        engine_.RunUntil([&] { return level_->System()->Phase() == GameplaySystem::LevelPhase::Running; },
                         200);
        return level_->System()->Phase() == GameplaySystem::LevelPhase::Running;
    }

    void TapAt(engine::Vector2 screen) {
        inject_.MousePress(screen);
        engine_.RunFrames(1);
        inject_.MouseRelease(screen);
        engine_.RunFrames(1);
    }

    // Runs the level until an outcome arrives, within the given game time.
    bool RunUntilOutcome(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 10) && outcomes_.empty(); ++frame)
            engine_.RunFrames(1);
        return !outcomes_.empty();
    }

    engine::Engine engine_{TenthSecondFrames()};
    engine::input::InputSystem inputSystem_{&engine_};
    engine::input::InputInjector inject_;
    KVEventManager bus_;
    std::unique_ptr<Input::InputService> input_;
    std::unique_ptr<Scene::LevelScene> level_;
    std::vector<Outcome> outcomes_;
};

// A level of the first shop's kind: two Beagles wanting a shower, two clients to serve, and a
// clock of the given seconds.
std::string Record(int seconds) {
    return R"({"PatienceEnabled": false, "ClientSpawning": {"ClientDataList": [
        {"SpawnTime": 0, "WillShop": false, "PetBreed": "Beagle", "PetServices": ["shower"]},
        {"SpawnTime": 2, "WillShop": false, "PetBreed": "Beagle", "PetServices": ["shower"]}],
        "BurstSpawnInterval": 2.0, "TimeBetweenLoops": 11},
        "Goal": {"Type": "ServeClients", "Amount": 2}, "DefeatConditions": [],
        "LevelEnd": {"Type": "Time", "Amount": )" +
           std::to_string(seconds) + "}}";
}

// The endings a level reaches while its clients wait unserved: the clock runs out, or the player
// gives up. A tap where nothing stands counts as the one missed touch.
TEST_F(LevelPlay, LevelsEndByTheClockAndByGivingUp) {
    struct Case {
        const char* what;
        std::string record;
        std::function<void()> during;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {"time runs out", Record(20), nullptr, "missed"},
        {"given up", Record(600), [this] { bus_.DispatchEvent(LevelGiveUpEvent()); }, "given up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        outcomes_.clear();
        ASSERT_TRUE(Begin(c.record));
        engine_.RunFrames(5);
        TapAt({5, 5});  // the bottom corner of the screen: nothing to tap there
        if (c.during) c.during();
        ASSERT_TRUE(RunUntilOutcome(300));
        ASSERT_EQ(outcomes_.size(), 1u);
        EXPECT_EQ(outcomes_[0].what, c.outcome);
        EXPECT_EQ(outcomes_[0].stats, (PlayerGameplayStats{0, 0, 0, 1, 0, 0, 0, 0}));
        engine_.RunUntil([&] { return level_->System()->Phase() == GameplaySystem::LevelPhase::Idle; }, 300);
    }
}

}  // namespace

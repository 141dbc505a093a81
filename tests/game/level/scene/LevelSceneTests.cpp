// A pet shop's level scene built from the shipped bundles through the real builder: every placed
// object is there, a level begins through the level controller and runs, and tearing the scene
// down leaves nothing behind.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "level/content/ShopContent.h"
#include "level/controller/GameplaySystem.h"
#include "level/pets/PetBreedProvider.h"
#include "level/rules/pets/services/ServiceTypeProvider.h"
#include "level/rules/pets/states/PetStateFactory.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/workers/WorkerTypes.h"
#include "level/workstations/Workstation.h"
#include "level/workstations/WorkstationDataSet.h"

namespace {

using namespace Voredude;
using namespace Voredude::Gameplay;
using Scene::LevelSceneBuilder;
using Scene::TappableKind;
using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
using ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider;

size_t CountObjects(const engine::GameObject& object) {
    size_t count = 1;
    for (auto* child : object.Children()) count += CountObjects(*child);
    return count;
}

class LevelSceneTest : public ::testing::Test {
protected:
    static engine::EngineConfig TenthSecondFrames() {
        engine::EngineConfig config;
        config.fixedDeltaTime = 0.1f;
        return config;
    }

    void SetUp() override {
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
    }
    void TearDown() override {
        ServiceLocator::GameServices::DeregisterService<IEventManager>();
        Pets::PetBreedProvider::Clear();
        Services::ServiceTypeProvider::Clear();
        BundleResources::SetProviderForTesting(nullptr);
        engine::Folders::SetStreamingAssetsPath({});
    }

    size_t LiveObjects() {
        size_t count = 0;
        for (auto* scene : engine_.Scenes().AllScenes())
            for (auto* root : scene->GetRootGameObjects()) count += CountObjects(*root);
        return count;
    }
    struct Counts {
        size_t objects, tasks, listeners;
        int tweens;
        bool operator==(const Counts&) const = default;
    };
    Counts Now() {
        return {LiveObjects(), engine_.Tasks().PendingCount(), bus_.ListenerCount(),
                engine::tween::TweenManager::Instance().ActiveCount()};
    }

    engine::Engine engine_{TenthSecondFrames()};
    KVEventManager bus_;
};

std::string Errors(const engine::LogCapture& log) {
    std::string text;
    for (const auto& entry : log.Entries())
        if (entry.level >= engine::LogLevel::Error) text += std::string(entry.message) + "\n";
    return text;
}

TEST_F(LevelSceneTest, EachShopBuildsEveryPlacedObjectAndPlaysALevelWithoutErrors) {
    for (int shopId = 1; shopId <= 2; ++shopId) {
        const auto key = Content::PetShopContent::BundleName(shopId);
        SCOPED_TRACE(key);
        engine::LogCapture log;
        const auto placement = Content::PetShopContent::LoadScene(key);
        auto& scene = engine_.Scenes().ActiveScene();
        engine_.RunFrames(1);
        const auto before = Now();

        auto level = LevelSceneBuilder::Build(key, scene);
        ASSERT_NE(level->System(), nullptr);
        ASSERT_EQ(engine::Camera::Main(), level->Camera());

        // Every placed station (the reception and play pen besides), every worker.
        std::map<std::string, int> stations;
        for (const auto& t : level->Tappables(TappableKind::Station)) ++stations[t.Name];
        EXPECT_EQ(stations.size(), placement.Stations.size() + 2);
        for (const auto& station : placement.Stations)
            EXPECT_EQ(stations[station.Waypoint], 1) << station.Waypoint;
        EXPECT_EQ(stations["Reception"], 1);
        EXPECT_EQ(stations["PlayPen"], 1);
        EXPECT_EQ(level->Tappables(TappableKind::Worker).size(), placement.Workers.size());
        // The framing shows the whole shop: every tappable thing lies on the screen.
        for (const auto& t : level->Tappables()) EXPECT_TRUE(t.OnScreen) << t.Name;

        engine_.RunFrames(2);
        ASSERT_GT(level->LevelCount(), 0);
        ASSERT_TRUE(level->BeginLevel(0));
        engine_.RunUntil([&] { return level->System()->Phase() == GameplaySystem::LevelPhase::Running; },
                         100);
        EXPECT_EQ(level->System()->Phase(), GameplaySystem::LevelPhase::Running);
        // The stations were set up at their saved (here: first) level and are active.
        for (const auto& t : level->Tappables(TappableKind::Station)) {
            auto* station = t.Object->GetComponent<Workstations::Workstation>();
            if (station) EXPECT_TRUE(station->IsActive()) << t.Name;
        }
        engine_.RunFrames(50);  // five seconds of play
        EXPECT_EQ(Errors(log), "");

        level->TearDown();
        level->TearDown();
        EXPECT_EQ(level->System(), nullptr);
        engine_.RunFrames(2);
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(engine::Camera::Main(), nullptr);
    }
}

TEST_F(LevelSceneTest, TappingAStationsScreenPointHitsThatStation) {
    auto level = LevelSceneBuilder::Build("pet_shop_001", engine_.Scenes().ActiveScene());
    engine_.RunFrames(1);
    for (const auto& t : level->Tappables()) {
        SCOPED_TRACE(t.Name);
        auto world = level->Camera()->ScreenToWorldPoint({t.ScreenPoint.x, t.ScreenPoint.y, 0});
        std::vector<engine::RaycastHit2D> hits(16);
        int count = engine::Physics2D::GetRayIntersectionNonAlloc(world, {0, 0, 1}, hits, 100);
        bool found = false;
        for (int i = 0; i < count; ++i)
            for (auto* o = &hits[static_cast<size_t>(i)].collider->GetGameObject(); o; o = o->Parent())
                found = found || o == t.Object;
        EXPECT_TRUE(found);
    }
}

TEST_F(LevelSceneTest, AShopThatCannotBeBuiltSaysWhichAndLeavesNothing) {
    auto& scene = engine_.Scenes().ActiveScene();
    engine_.RunFrames(1);
    const auto before = Now();
    try {
        LevelSceneBuilder::Build("pet_shop_999", scene);
        FAIL() << "built a shop that does not exist";
    } catch (const Scene::LevelSceneError& error) {
        EXPECT_NE(std::string(error.what()).find("pet_shop_999"), std::string::npos) << error.what();
    }
    engine_.RunFrames(1);
    EXPECT_EQ(Now(), before);
}

}  // namespace

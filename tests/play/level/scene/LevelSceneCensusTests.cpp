// The census of a real play: the whole game booted headless, the test player tapping its way into
// a busy level of each shop, and at that moment the shipped level scene (built by the real scene
// builder from the shipped data) is counted: what every client, pet, worker and station carries,
// and, through the scene dump the game writes for `--dump-scene`, whether it is drawn.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneDump.h"
#include "level/carrying/Carrier.h"
#include "level/controller/GameplaySystem.h"
#include "level/pets/Pet.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/workers/Courier.h"
#include "level/workers/Worker.h"
#include "persistence/save/PetShopSaveData.h"
#include "play/qa/AutoPlayHarness.h"
#include "ui/level/views/clients/ClientView.h"
#include "ui/level/views/pets/PetView.h"
#include "ui/level/views/workers/WorkerView.h"
#include "ui/level/views/workstations/WorkstationView.h"

namespace {

using Voredude::Gameplay::GameplaySystem;
using Voredude::Gameplay::Scene::LevelScene;
using Voredude::Gameplay::Scene::TappableKind;
using Json = nlohmann::ordered_json;
namespace Views = Voredude::Gameplay;

LevelScene* Level() {
    auto* launcher = autoplay_test::AutoPlayRun::Launcher();
    return launcher ? launcher->Level() : nullptr;
}

bool Running() {
    auto* level = Level();
    auto* system = level ? level->System() : nullptr;
    return system && system->Phase() == GameplaySystem::LevelPhase::Running;
}

// A courier with a pet in its hands.
bool ACourierCarriesAPet() {
    for (auto& t : Level()->Tappables(TappableKind::Worker)) {
        auto* courier = t.Object->GetComponent<Voredude::Gameplay::Workers::Courier>();
        auto* carrier = courier ? courier->GetCarrier() : nullptr;
        if (carrier && dynamic_cast<Voredude::Gameplay::Pets::Pet*>(carrier->Object())) return true;
    }
    return false;
}

// The dump's entries by instance id.
std::map<uint64_t, Json> ByInstance(const Json& dump) {
    std::map<uint64_t, Json> entries;
    for (const auto& entry : dump["objects"]) entries[entry["instance"].get<uint64_t>()] = entry;
    return entries;
}

struct Case {
    const char* shop;
    int firstShopLevels;  // completed in the first shop
    bool firstShopCompleted;
    int secondShopLevels;
};

class LevelSceneCensus : public ::testing::TestWithParam<Case> {};

TEST_P(LevelSceneCensus, EveryCharacterAndStationOfABusyRealPlayCarriesItsViews) {
    const Case c = GetParam();
    autoplay_test::AutoPlayRun run;
    ASSERT_TRUE(run.StartAfter(
        [&] {
            auto* shops = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>()
                              ->SaveData()
                              ->GetData<Voredude::SaveService::PetShopSaveData>();
            shops->GetData("pet_shop_001");
            shops->GetData("pet_shop_002");
            shops->SetLevelsCompleted("pet_shop_001", c.firstShopLevels, 0, c.firstShopCompleted);
            shops->SetLevelsCompleted("pet_shop_002", c.secondShopLevels, 0, false);
        },
        Voredude::QA::AutoPlayMode::Play));
    ASSERT_TRUE(run.RunUntil(Running, 6000));
    ASSERT_EQ(Level()->PetShopKey(), c.shop);
    // A busy moment: clients in the shop, pets about, and a courier carrying one of them.
    ASSERT_TRUE(run.RunUntil(
        [] {
            return Running() && Level()->Tappables(TappableKind::Client).size() >= 2 &&
                   Level()->Tappables(TappableKind::Pet).size() >= 2 && ACourierCarriesAPet();
        },
        20000));

    const Json dump = engine::SceneDump::Dump(run.Engine().Scenes(), 0);
    const auto entries = ByInstance(dump);
    auto entryOf = [&](const engine::GameObject& object) -> const Json* {
        auto it = entries.find(object.InstanceId());
        return it == entries.end() ? nullptr : &it->second;
    };

    for (auto& t : Level()->Tappables(TappableKind::Client)) {
        SCOPED_TRACE(t.Name);
        auto* view = t.Object->GetComponent<Views::Clients::View::ClientView>();
        ASSERT_NE(view, nullptr);
        EXPECT_NE(t.Object->Find("ClientModel"), nullptr);
        EXPECT_NE(entryOf(*t.Object), nullptr);
    }
    for (auto& t : Level()->Tappables(TappableKind::Pet)) {
        SCOPED_TRACE(t.Name);
        EXPECT_NE(t.Object->GetComponentInChildren<Views::Pets::View::PetView>(true), nullptr);
        EXPECT_NE(entryOf(*t.Object), nullptr);
    }
    for (auto& t : Level()->Tappables(TappableKind::Worker)) {
        SCOPED_TRACE(t.Name);
        EXPECT_NE(t.Object->GetComponentInChildren<Views::Workers::View::WorkerView>(true), nullptr);
    }
    for (auto& t : Level()->Tappables(TappableKind::Station)) {
        SCOPED_TRACE(t.Name);
        EXPECT_NE(t.Object->GetComponentInChildren<Views::Workstations::View::WorkstationView>(true),
                  nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Shops, LevelSceneCensus,
                         ::testing::Values(Case{"pet_shop_001", 4, false, 0},
                                           Case{"pet_shop_002", 12, true, 10}),
                         [](const auto& info) { return std::string(info.param.shop); });

}  // namespace

// The second shop's glass lift in a real play: the real boot, map and level scene, the test
// player tapping. Couriers are fetched at their floor, carried up or down the shaft by the cabin
// and walk on; none is ever left standing paused on its way, and a pet carried in the cabin rests
// its patience for the whole ride, as on any lift.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "core/navigation/ICanMove.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "idle/save/IdleSaveData.h"
#include "level/carrying/Carrier.h"
#include "level/controller/GameplaySystem.h"
#include "level/elevators/PanoramicElevatorView.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/pets/PetPatience.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/workers/Courier.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "play/qa/AutoPlayHarness.h"
#include "startup/IdleScenes.h"

namespace {

using Voredude::Gameplay::GameplaySystem;
using Voredude::Gameplay::PanoramicElevatorView;
using Voredude::Gameplay::Pets::Pet;
using Voredude::Gameplay::Scene::LevelScene;
using Voredude::Gameplay::Scene::TappableKind;

LevelScene* Level() {
    return Voredude::Master::Startup::PetShopLevelScene::Current();
}

bool Running() {
    auto* level = Level();
    auto* system = level ? level->System() : nullptr;
    return system && system->Phase() == GameplaySystem::LevelPhase::Running;
}

// The floor a y lies on (the shop's floors are 3.3 apart), or -1 between floors.
int FloorAt(float y) {
    const float floor = y / 3.3f;
    const int nearest = static_cast<int>(floor + 0.5f);
    return std::abs(floor - static_cast<float>(nearest)) * 3.3f < 0.05f ? nearest : -1;
}

}  // namespace

TEST(ShopLift, CarriesCouriersBetweenFloorsAndNeverLeavesOnePausedOnItsWay) {
    autoplay_test::AutoPlayRun run;
    ASSERT_TRUE(run.StartAfter(autoplay_test::InTheSecondShop(1), Voredude::QA::AutoPlayMode::Play));
    ASSERT_TRUE(run.RunUntil(Running, 6000));
    ASSERT_EQ(Level()->PetShopKey(), "pet_shop_002");
    // The lift stands in the level's own tree, beside its workers.
    std::vector<PanoramicElevatorView*> lifts;
    const auto workers = Level()->Tappables(TappableKind::Worker);
    ASSERT_FALSE(workers.empty());
    const engine::GameObject* root = workers.front().Object;
    while (root->Parent()) root = root->Parent();
    root->GetComponentsInChildren<PanoramicElevatorView>(lifts, true);
    ASSERT_EQ(lifts.size(), 1u);
    auto* lift = lifts.front();

    // Per courier: the floor it last stood on, and how long it has stood paused with a route.
    struct Watch {
        int floor = -1;
        int pausedFrames = 0;
        int longestPause = 0;
    };
    std::map<uint64_t, Watch> watches;
    int rides = 0;        // a courier arriving on another floor than it left
    int carried = 0;      // frames a courier rode the cabin between floors
    int petRides = 0;     // of them, frames it held a pet
    int petDraining = 0;  // of those, frames the pet's patience drained or it was not on the lift
    run.RunUntil(
        [&] {
            if (!Running()) return true;
            if (auto* rider = lift->CarriedPassenger()) {
                auto* object = dynamic_cast<engine::Behaviour*>(rider);
                if (object && FloorAt(object->GetGameObject().Position().y) < 0) {
                    ++carried;
                    auto* hands = object->GetGameObject().GetComponent<Voredude::Gameplay::Carrier>();
                    if (auto* pet = hands ? dynamic_cast<Pet*>(hands->Object()) : nullptr) {
                        ++petRides;
                        if (!pet->HasStatusEffect<Voredude::Gameplay::StatusEffects::UsingElevator>() ||
                            pet->Patience()->ShouldDrain())
                            ++petDraining;
                    }
                }
            }
            for (auto& t : Level()->Tappables(TappableKind::Worker)) {
                if (!t.Object->GetComponent<Voredude::Gameplay::Workers::Courier>()) continue;
                auto* movement = t.Object->GetComponent<Voredude::ICanMove>();
                Watch& watch = watches[t.Object->InstanceId()];
                const int floor = FloorAt(t.Object->Position().y);
                if (floor >= 0) {
                    if (watch.floor >= 0 && floor != watch.floor) ++rides;
                    watch.floor = floor;
                }
                const bool paused = movement && movement->IsPaused() && movement->HasPath();
                watch.pausedFrames = paused ? watch.pausedFrames + 1 : 0;
                watch.longestPause = std::max(watch.longestPause, watch.pausedFrames);
            }
            return rides >= 6;
        },
        60 * 60 * 6);
    EXPECT_GE(rides, 6);
    EXPECT_GT(carried, 0);  // seen in the cabin between floors
    EXPECT_GT(petRides, 0);
    EXPECT_EQ(petDraining, 0) << "of " << petRides << " frames of a pet carried in the cabin";
    for (const auto& [id, watch] : watches) {
        SCOPED_TRACE("courier " + std::to_string(id));
        // The longest wait is for the cabin to come from the far end of the shaft and to carry
        // another rider first: a few seconds, never for good.
        EXPECT_LT(watch.longestPause, 60 * 12);
    }
}

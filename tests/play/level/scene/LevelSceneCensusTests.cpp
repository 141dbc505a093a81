// The census of a real play: the whole game booted headless, the test player tapping its way into
// a busy level of each shop, and at that moment the shipped level scene (built by the real scene
// builder from the shipped data) is counted: what every client, pet, worker and station carries,
// and, through the scene dump the game writes for `--dump-scene`, whether it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/navigation/PathFollower.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneDump.h"
#include "engine/scene/SceneManager.h"
#include "idle/save/IdleSaveData.h"
#include "level/carrying/Carrier.h"
#include "level/controller/GameplaySystem.h"
#include "level/movement/Flying.h"
#include "level/pets/ISkinService.h"
#include "level/pets/Pet.h"
#include "level/rules/pets/appearances/PetAppearanceManager.h"
#include "level/rules/pets/escapes/NearbyFinders.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/workers/Courier.h"
#include "level/workers/Worker.h"
#include "level/workstations/Workstation.h"
#include "level/workstations/WorkstationDataSet.h"
#include "persistence/save/PetShopSaveData.h"
#include "play/qa/AutoPlayHarness.h"
#include "startup/IdleScenes.h"
#include "ui/framework/tooltips/Tooltip.h"
#include "ui/level/views/clients/ClientPatienceMeter.h"
#include "ui/level/views/clients/ClientView.h"
#include "ui/level/views/pets/PetPopups.h"
#include "ui/level/views/pets/PetView.h"
#include "ui/level/views/workers/ConfusionFeedback.h"
#include "ui/level/views/workers/WorkerOrderListView.h"
#include "ui/level/views/workers/WorkerSoundEffects.h"
#include "ui/level/views/workers/WorkerView.h"
#include "ui/level/views/workstations/DirtViews.h"
#include "ui/level/views/workstations/EmojiParticles.h"
#include "ui/level/views/workstations/ServiceStationViews.h"
#include "ui/level/views/workstations/StationSoundEffects.h"
#include "ui/level/views/workstations/StationViews.h"
#include "ui/level/views/workstations/WorkstationAddons.h"
#include "ui/level/views/workstations/WorkstationView.h"

namespace {

using Voredude::Gameplay::GameplaySystem;
using Voredude::Gameplay::Scene::LevelScene;
using Voredude::Gameplay::Scene::TappableKind;
using Json = nlohmann::ordered_json;
namespace ClientsView = Voredude::Gameplay::Clients::View;
namespace PetsView = Voredude::Gameplay::Pets::View;
namespace WorkersView = Voredude::Gameplay::Workers::View;
namespace StationsView = Voredude::Gameplay::Workstations::View;

// The result is asked for afresh at each use instead of being kept, since the current scene can
// change while frames run. It may be null: Running() allows for that, while the other callers
// dereference it at once and so must come after Running() has held.
LevelScene* Level() {
    // The level scene of the shop on the map.
    return Voredude::Master::Startup::PetShopLevelScene::Current();
}

// Answers false without a level scene, without a system or in another phase, so it can be polled
// from the first frame of the boot on.
bool Running() {
    auto* level = Level();
    auto* system = level ? level->System() : nullptr;
    return system && system->Phase() == GameplaySystem::LevelPhase::Running;
}

// A courier with a pet in its hands.
bool ACourierCarriesAPet() {
    // Level() is dereferenced unchecked here, so the caller has to test Running() first.
    for (auto& t : Level()->Tappables(TappableKind::Worker)) {
        // A worker of another kind gives a null courier and, through it, a null carrier, so it is
        // passed over. The cast below gives null both for empty hands and for a held object that
        // is not a pet.
        auto* courier = t.Object->GetComponent<Voredude::Gameplay::Workers::Courier>();
        auto* carrier = courier ? courier->GetCarrier() : nullptr;
        if (carrier && dynamic_cast<Voredude::Gameplay::Pets::Pet*>(carrier->Object())) return true;
    }
    return false;
}

// The dump's entries by instance id.
std::map<uint64_t, Json> ByInstance(const Json& dump) {
    // The entries are copied out of the dump, so the map stays usable on its own. Should an
    // instance id occur twice, the later entry replaces the earlier one.
    std::map<uint64_t, Json> entries;
    for (const auto& entry : dump["objects"]) entries[entry["instance"].get<uint64_t>()] = entry;
    return entries;
}

// The cases at the end of the file fill this by position, so a field that is moved or inserted
// here has to be moved or inserted there as well.
struct Case {
    const char* shop;
    int firstShopLevels;  // completed in the first shop
    bool firstShopCompleted;
    int secondShopLevels;
    // GoogleTest finds this by argument-dependent lookup and prints the shop key for a failing
    // case; without it the struct would appear as raw bytes.
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.shop; }
};

class LevelSceneCensus : public ::testing::TestWithParam<Case> {};

// The steps build on each other: seed the save, play until a level runs, wait for a busy frame,
// let one more frame pass, dump, then compare the live objects with the dump. An ASSERT inside a
// loop ends the whole test, so it stands where the next lines dereference the pointer; an EXPECT
// lets the remaining objects be checked too.
TEST_P(LevelSceneCensus, EveryCharacterAndStationOfABusyRealPlayCarriesItsViews) {
    const Case c = GetParam();
    autoplay_test::AutoPlayRun run;
    // The callback writes the progress and the active shop straight into the save data, so the
    // play does not have to win those levels first.
    ASSERT_TRUE(run.StartAfter(
        [&] {
            auto* shops = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>()
                              ->SaveData()
                              ->GetData<Voredude::SaveService::PetShopSaveData>();
            shops->GetData("pet_shop_001");
            shops->GetData("pet_shop_002");
            shops->SetLevelsCompleted("pet_shop_001", c.firstShopLevels, 0, c.firstShopCompleted);
            shops->SetLevelsCompleted("pet_shop_002", c.secondShopLevels, 0, false);
            // The map opens on the shop of the case.
            ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>()
                ->SaveData()
                ->GetData<Voredude::Idle::Save::IdleSaveData>()
                ->ChangeActivePetShop(c.shop);
        },
        Voredude::QA::AutoPlayMode::Play));
    // If no level runs within the limit, the test ends here, before the next line dereferences
    // Level().
    ASSERT_TRUE(run.RunUntil(Running, 6000));
    // Without this check a play that went into the other shop could pass under the wrong case's
    // name.
    ASSERT_EQ(Level()->PetShopKey(), c.shop);
    // A busy moment: clients in the shop, pets about, and a courier carrying one of them.
    ASSERT_TRUE(run.RunUntil(
        [] {
            // Running() comes first because the level may end during the wait; the short circuit
            // then keeps Level() from being dereferenced. The conditions share one predicate so
            // that they hold in the same frame, not one after the other.
            return Running() && Level()->Tappables(TappableKind::Client).size() >= 2 &&
                   Level()->Tappables(TappableKind::Pet).size() >= 2 && ACourierCarriesAPet();
        },
        20000));
    // A client that came in this very frame is dressed by the scene's next update.
    run.RunFrames(1);

    // No frame runs after this, so the dump and the live objects describe the same moment. A
    // RunFrames added further down would let them drift apart, for instance through a client that
    // has left.
    const Json dump = engine::SceneDump::Dump(run.Engine().Scenes(), 0);
    const auto entries = ByInstance(dump);
    // Gives null for an object the dump does not list. The pointer leads into `entries`, which is
    // const and outlives the lambda's uses.
    auto entryOf = [&](const engine::GameObject& object) -> const Json* {
        auto it = entries.find(object.InstanceId());
        return it == entries.end() ? nullptr : &it->second;
    };

    // Climbs from the object itself through its parents, so a popup nested at some depth below
    // LevelPopups counts too. A null argument gives false.
    auto onPopups = [](const engine::GameObject* popup) {
        for (auto* o = popup; o; o = o->Parent())
            if (o->Name() == "LevelPopups") return true;
        return false;
    };
    for (auto& t : Level()->Tappables(TappableKind::Client)) {
        SCOPED_TRACE(t.Name);
        auto* view = t.Object->GetComponent<ClientsView::ClientView>();
        ASSERT_NE(view, nullptr);
        EXPECT_NE(t.Object->Find("ClientModel"), nullptr);
        EXPECT_NE(entryOf(*t.Object), nullptr);
        // Its patience meter with the service icon, floating on the level's popup canvas.
        ASSERT_NE(view->_patienceMeter, nullptr);
        EXPECT_TRUE(onPopups(&view->_patienceMeter->GetGameObject()));
        EXPECT_NE(view->_patienceMeter->_serviceIcon, nullptr);
        EXPECT_NE(view->_animations, nullptr);
    }
    auto* skins = ServiceLocator::GameServices::GetService<Voredude::Gameplay::Pets::ISkinService>();
    for (auto& t : Level()->Tappables(TappableKind::Pet)) {
        SCOPED_TRACE(t.Name);
        // The pet's view may sit below the tapped object, so the children are searched; a client's
        // view is expected on the object itself.
        auto* view = t.Object->GetComponentInChildren<PetsView::PetView>(true);
        ASSERT_NE(view, nullptr);
        EXPECT_NE(entryOf(*t.Object), nullptr);
        ASSERT_NE(view->_patienceMeter, nullptr);
        EXPECT_TRUE(onPopups(&view->_patienceMeter->GetGameObject()));
        ASSERT_NE(view->GetServiceView(), nullptr);
        EXPECT_NE(view->Model(), nullptr);
        // Its footprint for finding a free place when let go, a dog's stations to settle on, and a
        // look the player has unlocked.
        auto* footprint = t.Object->GetComponent<engine::CircleCollider2D>();
        ASSERT_NE(footprint, nullptr);
        EXPECT_GT(footprint->Radius(), 0.f);
        // A pet without this finder is not a failure; one that has it must know at least one
        // station.
        if (auto* finder = t.Object->GetComponent<Voredude::Gameplay::Pets::Escape::NearbyStationFinder>()) {
            EXPECT_FALSE(finder->StationsToOccupy().empty());
        }
        auto* pet = t.Object->GetComponent<Voredude::Gameplay::Pets::Pet>();
        ASSERT_NE(pet, nullptr);
        ASSERT_NE(skins, nullptr);
        // The list of unlocked looks is read through the concrete manager, so a factory of another
        // type fails at the check below instead of being skipped.
        auto* unlocked =
            dynamic_cast<Voredude::Gameplay::Pets::PetAppearanceManager*>(skins->GetPetAppearanceFactory());
        ASSERT_NE(unlocked, nullptr);
        const auto& ids = unlocked->UnlockedIds();
        EXPECT_NE(std::find(ids.begin(), ids.end(), pet->Appearance().Id), ids.end()) << pet->Appearance().Id;
        // Birds fly (their template's arc), every other pet walks.
        const bool bird = pet->Breed() && pet->Breed()->TypeAssetName() == "Bird";
        // Compared with the flag both ways: a bird must have Flying and no PathFollower, another
        // pet the reverse. A pet without a breed counts as no bird.
        EXPECT_EQ(t.Object->GetComponent<Voredude::Gameplay::Flying>() != nullptr, bird);
        EXPECT_EQ(t.Object->GetComponent<Voredude::Navigation::PathFollower>() != nullptr, !bird);
    }
    // A badge list points to its courier, not the other way round, so the lists of the loaded
    // scenes are gathered once and searched for each courier. The same vector goes to root after
    // root, which relies on the call adding to it.
    std::vector<WorkersView::WorkerOrderListView*> badgeLists;
    for (auto* scene : run.Engine().Scenes().AllScenes())
        for (auto* root : scene->GetRootGameObjects())
            root->GetComponentsInChildren<WorkersView::WorkerOrderListView>(badgeLists, true);
    for (auto& t : Level()->Tappables(TappableKind::Worker)) {
        SCOPED_TRACE(t.Name);
        auto* view = t.Object->GetComponentInChildren<WorkersView::WorkerView>(true);
        ASSERT_NE(view, nullptr);
        // An animated rig, its sounds, the task meter and the popup that says why an order failed.
        EXPECT_NE(view->_animationSet, nullptr);
        EXPECT_NE(view->_animations, nullptr);
        EXPECT_NE(view->GetGameObject().GetComponent<WorkersView::WorkerSoundEffects>(), nullptr);
        ASSERT_NE(view->_taskView, nullptr);
        EXPECT_NE(view->_taskView->_progressMeter, nullptr);
        ASSERT_NE(view->_confusionFeedback, nullptr);
        EXPECT_TRUE(onPopups(&view->_confusionFeedback->GetGameObject()));
        // Other workers need neither these sounds nor badges, so the two checks are left out for
        // them.
        if (auto* courier = t.Object->GetComponent<Voredude::Gameplay::Workers::Courier>()) {
            EXPECT_NE(view->GetGameObject().GetComponent<WorkersView::CourierSoundEffects>(), nullptr);
            // Matches by identity: one list whose worker is this very courier is enough.
            const bool badged = std::any_of(badgeLists.begin(), badgeLists.end(),
                                            [&](auto* list) { return list->_worker == courier; });
            EXPECT_TRUE(badged) << "no order badges";
        }
    }
    for (auto& t : Level()->Tappables(TappableKind::Station)) {
        SCOPED_TRACE(t.Name);
        auto* view = t.Object->GetComponentInChildren<StationsView::WorkstationView>(true);
        ASSERT_NE(view, nullptr);
        // Its tooltip, reached by a tap the tooltip selector hands to the station's object.
        EXPECT_NE(view->_tooltip, nullptr);
        EXPECT_NE(t.Object->GetComponent<Voredude::UI::TooltipCallbackReceiver>(), nullptr);
        EXPECT_NE(t.Object->GetComponentInChildren<Voredude::Gameplay::Workstations::WorkstationAddons>(true),
                  nullptr);
        auto* station = t.Object->GetComponent<Voredude::Gameplay::Workstations::Workstation>();
        ASSERT_NE(station, nullptr);
        // The data set's id, not the object's name, decides which of the checks below apply to the
        // station.
        const std::string kind = station->DataSet()->Id();
        std::vector<StationsView::EmojiParticles*> effects;
        view->GetGameObject().GetComponentsInChildren<StationsView::EmojiParticles>(effects, true);
        // A station whose view is of another type skips this block, the dirt check included.
        if (auto* service = dynamic_cast<StationsView::ServiceWorkstationView*>(view)) {
            EXPECT_NE(service->_workstationServiceParticle, nullptr);
            EXPECT_NE(service->_cleanedParticles, nullptr);
            EXPECT_NE(service->_cleanStationBoosterParticles, nullptr);
            EXPECT_NE(service->_workstationMaintenanceBoosterParticles, nullptr);
            // Surgery is exempt from the dirt view; the other service stations must have one with
            // exactly three dirty levels.
            if (kind != "surgery") {
                auto* dirt = view->GetGameObject().GetComponent<StationsView::CleanableView>();
                ASSERT_NE(dirt, nullptr) << kind;
                EXPECT_NE(dirt->_dirtView, nullptr);
                EXPECT_EQ(dirt->_dirtyLevels.size(), 3u);
            }
        }
        // The kept players of the stations whose sounds never double.
        const auto& object = view->GetGameObject();
        // Each of the three named kinds asks for its own component. Any other kind yields true, so
        // the check below passes for a cushion, say.
        const bool sounds =
            kind == "shower" ? object.GetComponent<StationsView::ShowerStationSoundEffects>() != nullptr
            : kind == "surgery"
                ? object.GetComponent<Voredude::Gameplay::SurgeryStationSoundEffects>() != nullptr
            : kind == "play_pen" ? object.GetComponent<StationsView::PlayPenSoundEffects>() != nullptr
                                 : true;
        EXPECT_TRUE(sounds) << kind << " has no sound component";
        if (kind == "shop") {
            auto* stock = view->GetGameObject().GetComponent<StationsView::RefillableView>();
            ASSERT_NE(stock, nullptr);
            EXPECT_FALSE(stock->_refillableSprites.empty());
            EXPECT_NE(stock->_dirtView, nullptr);
        }
        if (kind == "utility_locker") {
            // An exact count: a third effect added to the locker fails here just as a missing one
            // does.
            EXPECT_EQ(effects.size(), 2u);
        }
        if (kind == "cushion" || kind == "terrarium") {
            // The vector's element type tells the search which component to collect. The check for
            // an empty result matters, because the loop after it would pass without a single slot.
            std::vector<Voredude::Gameplay::Workstations::CushionSlotView*> slots;
            t.Object->GetComponentsInChildren(slots, true);
            EXPECT_FALSE(slots.empty());
            for (auto* slot : slots) EXPECT_NE(slot->_serviceFinishedParticles, nullptr);
        }
    }
}

// The last argument names each case after its shop. GoogleTest requires these names to be unique,
// so a second case for the same shop would need a different naming scheme.
INSTANTIATE_TEST_SUITE_P(Shops, LevelSceneCensus,
                         ::testing::Values(Case{"pet_shop_001", 4, false, 0},
                                           Case{"pet_shop_002", 12, true, 10}),
                         [](const auto& info) { return std::string(info.param.shop); });

}  // namespace

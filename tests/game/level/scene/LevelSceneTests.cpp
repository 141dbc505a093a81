// A pet shop's level scene built from the shipped bundles through the real builder: every placed
// object is there, a level begins through the level controller and runs, and tearing the scene
// down leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/level/scene/LevelSceneWorld.h"
#include "level/content/ShopContent.h"
#include "level/controller/GameplaySystem.h"
#include "level/pets/ServiceType.h"
#include "level/rules/clients/ClientManager.h"
#include "level/rules/pets/services/ServiceManager.h"
#include "level/rules/pets/services/ServicingBehaviour.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/workstations/Workstation.h"

namespace {

using namespace level_scene_test;
using Scene::LevelSceneBuilder;
using Scene::TappableKind;
using LevelSceneTest = LevelSceneWorld;

// Both shops are built one after the other in the same engine and the same active scene, so the
// second pass also runs on top of whatever the first one left. The steps depend on their order:
// take the baseline count, build, begin a level, play for a minute, tear down, then compare with
// the baseline.
TEST_F(LevelSceneTest, EachShopBuildsEveryPlacedObjectAndPlaysALevelWithoutErrors) {
    for (int shopId = 1; shopId <= 2; ++shopId) {
        const auto key = Content::PetShopContent::BundleName(shopId);
        SCOPED_TRACE(key);
        engine::LogCapture log;
        const auto placement = Content::PetShopContent::LoadScene(key);
        auto& scene = engine_.Scenes().ActiveScene();
        // The baseline is taken after the placement is loaded and a frame has run, so whatever
        // those leave alive is not charged to the scene.
        engine_.RunFrames(1);
        const auto before = Now();

        auto level = LevelSceneBuilder::Build(key, scene);
        ASSERT_NE(level->System(), nullptr);
        ASSERT_EQ(engine::Camera::Main(), level->Camera());

        // Every placed station (the reception and play pen besides), every worker.
        std::map<std::string, int> stations;
        // Counting by name shows duplicates as well as gaps: a station built twice under one name
        // gives 2, where the checks below want exactly 1.
        for (const auto& t : level->Tappables(TappableKind::Station)) ++stations[t.Name];
        // This must come before the lookups below, because operator[] adds a missing name with a
        // count of 0 and would change the size.
        EXPECT_EQ(stations.size(), placement.Stations.size() + 2);
        for (const auto& station : placement.Stations)
            EXPECT_EQ(stations[station.Waypoint], 1) << station.Waypoint;
        EXPECT_EQ(stations["Reception"], 1);
        EXPECT_EQ(stations["PlayPen"], 1);
        EXPECT_EQ(level->Tappables(TappableKind::Worker).size(), placement.Workers.size());
        // The framing shows the whole shop: every tappable thing lies on the screen.
        for (const auto& t : level->Tappables()) EXPECT_TRUE(t.OnScreen) << t.Name;

        // The level controller starts with the frame after the build, so a level asked for before
        // any frame has run is refused.
        engine_.RunFrames(2);
        ASSERT_GT(level->LevelCount(), 0);
        // Not failed means just that the request was not refused. The level comes up over the
        // following frames, so the phase is awaited and then checked on its own.
        ASSERT_FALSE(level->BeginLevel(0)->IsFailed());
        engine_.RunUntil([&] { return level->System()->Phase() == GameplaySystem::LevelPhase::Running; },
                         100);
        EXPECT_EQ(level->System()->Phase(), GameplaySystem::LevelPhase::Running);
        // The level's pets get their services from every service the placed stations give, the
        // food dispensers' wishes among them.
        auto* services = level->System()->GetGameObject().GetComponent<Pets::ServiceManager>();
        ASSERT_NE(services, nullptr);
        ASSERT_NE(services->CurrentServicingBehaviour(), nullptr);
        std::vector<std::string> offered, placed;
        for (const auto* service : services->CurrentServicingBehaviour()->AvailableServices())
            offered.push_back(service->Name());
        // Stations without a service type offer no service to pets and are left out of the
        // comparison.
        for (const auto& station : placement.Stations)
            if (!station.ServiceType.empty()) placed.push_back(station.ServiceType);
        // Sorting makes the comparison independent of the order in which stations and services are
        // listed. Repeats still count, so a service listed twice on one side has to be listed
        // twice on the other.
        std::sort(offered.begin(), offered.end());
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(offered, placed);
        // Checked separately because the two lists would also be equal if the wish were missing
        // from both.
        EXPECT_NE(std::find(offered.begin(), offered.end(), "wish"), offered.end());
        // Clients leave their pets' boxes where the check-in looks for room: the reception's shelf.
        auto* clientsObject = level->System()->GetGameObject().Parent()->Find("Clients");
        ASSERT_NE(clientsObject, nullptr);
        auto* clients = clientsObject->GetComponent<Clients::ClientManager>();
        ASSERT_NE(clients, nullptr);
        // The storage comes back as an interface, so a cast to Behaviour is needed to reach its
        // game object. The cast gives null both when no storage is set and when the storage is not
        // a behaviour, and the assertion stops on either.
        auto* shelf = dynamic_cast<engine::Behaviour*>(clients->PetContainerStorage());
        ASSERT_NE(shelf, nullptr);
        EXPECT_EQ(shelf->GetGameObject().Name(), "PetContainerStorage");
        // The stations were set up at their saved (here: first) level and are active.
        for (const auto& t : level->Tappables(TappableKind::Station)) {
            auto* station = t.Object->GetComponent<Workstations::Workstation>();
            // A tappable station whose object has no Workstation component is passed over rather
            // than counted as a failure.
            if (station) {
                EXPECT_TRUE(station->IsActive()) << t.Name;
            }
        }
        // A minute of play: clients come in with their pets and queue at the desk.
        size_t clientsSeen = 0, petsSeen = 0;
        // Frames last a tenth of a second, so 600 of them make 60 seconds. The highest count seen
        // is kept, since a client or pet may have gone again by the last frame.
        for (int frame = 0; frame < 600; ++frame) {
            engine_.RunFrames(1);
            clientsSeen = std::max(clientsSeen, level->Tappables(TappableKind::Client).size());
            petsSeen = std::max(petsSeen, level->Tappables(TappableKind::Pet).size());
        }
        EXPECT_GT(clientsSeen, 0u);
        EXPECT_GT(petsSeen, 0u);
        // The capture was opened before the scene was loaded, so this covers loading, building,
        // beginning the level and the minute of play, but not the teardown that follows.
        EXPECT_EQ(Errors(log), "");

        // Tearing down twice checks that a second call on an already dismantled level does no
        // harm.
        level->TearDown();
        level->TearDown();
        EXPECT_EQ(level->System(), nullptr);
        // The count waits two frames so that anything removed while a frame runs has gone too.
        // Objects, pending tasks, event listeners and tweens must all be back at their earlier
        // numbers.
        engine_.RunFrames(2);
        EXPECT_EQ(Now(), before);

        // The level's camera was the main one while the scene stood, so it must not stay
        // registered once its scene is gone.
        EXPECT_EQ(engine::Camera::Main(), nullptr);
    }
}

// Goes the way a tap goes, from screen point to world point to a ray along z, for every tappable
// thing in the shop and not just the stations.
TEST_F(LevelSceneTest, TappingAStationsScreenPointHitsThatStation) {
    auto level = LevelSceneBuilder::Build("pet_shop_001", engine_.Scenes().ActiveScene());
    engine_.RunFrames(1);
    for (const auto& t : level->Tappables()) {
        SCOPED_TRACE(t.Name);
        auto world = level->Camera()->ScreenToWorldPoint({t.ScreenPoint.x, t.ScreenPoint.y, 0});
        // The query fills a buffer of fixed size and returns how many entries it used, so the loop
        // reads up to count and not to the end of the vector.
        std::vector<engine::RaycastHit2D> hits(16);
        int count = engine::Physics2D::GetRayIntersectionNonAlloc(world, {0, 0, 1}, hits, 100);
        bool found = false;
        // A collider may sit on a child of the tappable object, so each hit is followed up through
        // its parents. Any hit will do, not just the first, because things may overlap on the
        // screen.
        for (int i = 0; i < count; ++i)
            for (auto* o = &hits[static_cast<size_t>(i)].collider->GetGameObject(); o; o = o->Parent())
                found = found || o == t.Object;
        EXPECT_TRUE(found);
    }
}

// Each begin says what became of it, so the one who asked never waits for a level that will not
// come.
TEST_F(LevelSceneTest, EveryBeginSaysWhetherTheLevelBegan) {
    engine::LogCapture log;
    auto level = LevelSceneBuilder::Build("pet_shop_001", engine_.Scenes().ActiveScene());
    // No frame has run since the build, so the refusal is already settled when the call returns.
    auto early = level->BeginLevel(0);
    EXPECT_TRUE(early->IsFailed()) << "the level controller starts with the next frame";
    EXPECT_EQ(early->Reason(), "no level controller took it up");
    engine_.RunFrames(2);
    // Levels are numbered from 0, so LevelCount() is the first index past the end.
    auto pastTheLast = level->BeginLevel(level->LevelCount());
    EXPECT_TRUE(pastTheLast->IsFailed());
    EXPECT_EQ(pastTheLast->Reason(), "its level record cannot be built");

    // An accepted request starts unsettled and settles some frames later, unlike the refusals in
    // this test, which can be read at once.
    auto begun = level->BeginLevel(0);
    EXPECT_FALSE(begun->IsSettled());
    ASSERT_TRUE(engine_.RunUntil([&] { return begun->IsSettled(); }, 300));
    EXPECT_TRUE(begun->IsBegun());
    // The level already begun keeps its place; the second request is refused instead of being
    // queued or replacing it.
    auto meanwhile = level->BeginLevel(1);
    EXPECT_TRUE(meanwhile->IsFailed());
    EXPECT_EQ(meanwhile->Reason(), "a level is already in progress");

    // The level object outlives its scene and must still answer a request with a reason rather
    // than reach for objects that are gone.
    level->TearDown();
    auto afterwards = level->BeginLevel(0);
    EXPECT_TRUE(afterwards->IsFailed());
    EXPECT_EQ(afterwards->Reason(), "the scene was torn down");
    EXPECT_TRUE(
        log.Contains("[LevelScene] level 0 of pet_shop_001 cannot begin: no level controller took it up"));
}

TEST_F(LevelSceneTest, AShopThatCannotBeBuiltSaysWhichAndLeavesNothing) {
    auto& scene = engine_.Scenes().ActiveScene();
    engine_.RunFrames(1);
    const auto before = Now();
    // A try block is used so that the message can be examined: it has to name the shop. FAIL
    // returns from the test, so the counts below are compared just when the build threw.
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

namespace {

// Reads the aquarium from the shipped placements first, then feeds the parser damaged copies and
// checks that each error names the field at fault.
TEST_F(LevelSceneTest, TheCapitalPetsAquariumIsReadFromThePlacementAndABadOneIsNamed) {
    const auto shop = Content::PetShopContent::LoadScene("pet_shop_002");
    EXPECT_EQ(shop.Aquarium.Pets, (std::vector<std::string>{"Hamster", "Gecko"}));
    EXPECT_FLOAT_EQ(shop.Aquarium.PetShrinkPercentage, 60.f);
    EXPECT_TRUE(Content::PetShopContent::LoadScene("pet_shop_001").Aquarium.Pets.empty());

    // The shipped document serves as the base and just its aquarium is replaced, so the rest stays
    // valid and the error must come from the aquarium.
    auto document = nlohmann::json::parse(
        std::ifstream(std::string(PETSHOP_SOURCE_DATA_DIR) + "/Bundles/Android/pet_shop_002/scene.json"));
    struct Case {
        nlohmann::json aquarium;
        std::string field;
    };
    // Nested braces of name and value pairs become JSON objects. The cases are an array where an
    // object belongs, an empty pet list, and shrink percentages of 0 and 150, one on either side
    // of the accepted 60.
    const Case cases[] = {
        {nlohmann::json::array(), "aquarium"},
        {{{"pets", nlohmann::json::array()}}, "aquarium.pets"},
        {{{"pets", {"Hamster"}}, {"petShrinkPercentage", 0}}, "aquarium.petShrinkPercentage"},
        {{{"pets", {"Hamster"}}, {"petShrinkPercentage", 150}}, "aquarium.petShrinkPercentage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aquarium.dump());
        document["aquarium"] = c.aquarium;
        try {
            Content::ShopSceneData::FromJson(document, "shop");
            // Unlike FAIL, this records the failure and lets the remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const Content::ShopContentError& error) {
            // The closing colon keeps a field apart from its children: "shop: aquarium:" is not
            // found in a message about "shop: aquarium.pets:".
            EXPECT_NE(std::string(error.what()).find("shop: " + c.field + ":"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace

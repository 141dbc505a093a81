// The pet states and the escapes of each pet kind, through the pet entity and its state
// machine, on a flat floor.
#include <gtest/gtest.h>

#include <cmath>

#include "BuildPaths.h"
#include "core/navigation/INavigationService.h"
#include "core/navigation/Waypoint.h"
#include "economy/boosters/BoosterEvents.h"
#include "economy/boosters/InGameBooster.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "game/level/pets/PetTestWorld.h"
#include "level/carrying/ContainerSlot.h"
#include "level/carrying/IPetContainer.h"
#include "level/equipment/EquipmentComponent.h"
#include "level/equipment/ReptileGloves.h"
#include "level/pets/effects/Markers.h"
#include "level/rules/pets/escapes/EscapeWaypointProvider.h"
#include "level/rules/pets/escapes/HidingSpot.h"
#include "level/rules/pets/escapes/NearbyFinders.h"
#include "level/rules/pets/escapes/PetPositionSolver.h"
#include "level/rules/pets/states/PetStates.h"
#include "level/workstations/IWorkstation.h"

using namespace PetTests;
using namespace Voredude::Gameplay::Pets::States;
using Voredude::Gameplay::Pets::Escape::EscapeWaypointProvider;
using Voredude::Gameplay::Pets::Escape::HidingSpot;
using Voredude::Navigation::PositionInSurface;

namespace {

// A floor along y = 0 (or no floor at all); remembers every point asked about.
class Floor : public Voredude::Navigation::INavigationService {
public:
    // Notes the point before testing it, so a refused query is recorded too. A hit needs a height
    // within tolerance of 0 and lands straight below or above: {2, 3, 0} with tolerance 5 gives
    // {2, 0, 0}, with tolerance 1 it gives false. The surface is null even on a hit, so callers
    // here must go by the return value.
    bool TryGetNearestSurface(engine::Vector3 position, Voredude::Navigation::Surface*& surface,
                              engine::Vector3& point, float tolerance) const override {
        asked.push_back(position);
        surface = nullptr;
        if (!present || std::fabs(position.y) > tolerance) return false;
        point = {position.x, 0, position.z};
        return true;
    }
    // Ignores the list of surface kinds and forwards, so a query through here leaves one entry in
    // the asked list, the same as a direct one.
    bool TryGetNearestValidSurface(engine::Vector3 position, const Voredude::Navigation::SurfaceKindList&,
                                   Voredude::Navigation::Surface*& surface, engine::Vector3& point,
                                   float tolerance) const override {
        return TryGetNearestSurface(position, surface, point, tolerance);
    }
    bool TryGetNearestForegroundConnection(engine::Vector3, Voredude::Navigation::Surface*&,
                                           engine::Vector3&) const override {
        return false;
    }
    // Tests clear this to make each surface query fail while the service itself stays registered.
    bool present = true;
    // Mutable because the queries are const. It keeps growing for the life of the fixture, so a
    // test that compares the list has to clear it first.
    mutable std::vector<engine::Vector3> asked;
};

// A slot that can be asked for its pet. The pet is read from the slot's stored object on each call
// and not kept a second time, so the two cannot disagree after a store or a removal.
class PetSlot : public Voredude::Gameplay::ContainerSlot, public Voredude::Gameplay::IPetContainer {
public:
    PetChangeHandler& OnPetChanged() override { return _changed; }
    // The null check covers the empty slot; HasPet relies on it and needs no check of its own.
    Pet* GetPet() override { return Object() != nullptr ? Object()->AsPet() : nullptr; }
    bool HasPet() override { return GetPet() != nullptr; }

private:
    PetChangeHandler _changed;
};

// A workstation that is permanently active and otherwise does nothing, just enough for a dog to
// find. The name given to SetStationsToOccupy matches both this class and the object the dog test
// creates, so a rename has to change them together.
class Couch : public engine::Behaviour, public Voredude::Gameplay::Workstations::IWorkstation {
public:
    Voredude::Gameplay::Workstations::WorkstationDataSet* DataSet() const override { return nullptr; }
    int Level() const override { return 0; }
    bool IsActive() const override { return true; }
    void Setup(int) override {}
    void Dispose() override {}
    void SetActive(bool) override {}
    void GetAvailableTasks(std::vector<Voredude::Gameplay::Workstations::GameplayTask*>&) override {}
    void Begin() override {}
    void Stop() override {}
    void UpdateLevel(int) override {}
};

// A carrier that can also wear equipment. The getter dereferences the component without a check,
// so an EquipmentComponent must be added to the object before anything asks for it.
class Courier : public TestCarrier, public Voredude::Gameplay::IHasEquipments {
public:
    Voredude::Gameplay::EquipmentComponent& GetEquipmentComponent() override {
        return *GetComponent<Voredude::Gameplay::EquipmentComponent>();
    }
};

class PetStatesTest : public ::testing::Test {
protected:
    PetStatesTest() {
        // Escapes involve random picks; a fixed seed makes a run repeat the same ones, so a
        // failure can be reproduced.
        engine::Random::Default().Seed(7);
        ServiceLocator::GameServices::RegisterService<Voredude::Navigation::INavigationService>(&floor);
    }
    ~PetStatesTest() override {
        // The destructor body runs before the members are destroyed, so the service locator lets
        // go of the floor's address while the floor still exists.
        ServiceLocator::GameServices::DeregisterService<Voredude::Navigation::INavigationService>();
        // This also runs after tests that never made a provider or have already deregistered
        // theirs.
        ServiceLocator::GameServices::DeregisterService<
            Voredude::Gameplay::Pets::Escape::IPetEscapeWaypointProvider>();
    }

    // Waypoints lie on the floor line at y = 0 and z = 0, so the tests can describe them by x
    // alone.
    Voredude::Waypoint* MakeWaypoint(float x) {
        auto* object = engine::GameObject::Create("Waypoint", world.engine.Scenes().ActiveScene());
        object->SetPosition({x, 0, 0});
        return object->AddComponent<Voredude::Waypoint>();
    }
    EscapeWaypointProvider* MakeProvider(std::vector<float> xs) {
        auto* provider = world.Make<EscapeWaypointProvider>("Escape");
        std::vector<Voredude::Waypoint*> waypoints;
        for (float x : xs) waypoints.push_back(MakeWaypoint(x));
        provider->SetWaypoints(waypoints);
        // The object is switched off and on after the waypoints are set, so that whatever the
        // provider does on being enabled happens with its full list in place.
        provider->GetGameObject().SetActive(false);
        provider->GetGameObject().SetActive(true);
        return provider;
    }
    // The position and the collider are set before T is added, so T starts out on an object that
    // already has both.
    template <typename T>
    T* MakeAt(const std::string& name, engine::Vector3 position) {
        auto* object = engine::GameObject::Create(name, world.engine.Scenes().ActiveScene());
        object->SetPosition(position);
        object->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
        return object->AddComponent<T>();
    }
    // The cast also accepts a state derived from TState, and a machine with no current state gives
    // false instead of crashing.
    template <typename TState>
    static bool IsIn(Pet& pet) {
        return dynamic_cast<TState*>(pet.StateMachine().State()) != nullptr;
    }
    // Dereferences without a check: the pet must carry a TestMover. Tests use it to play the
    // walking by hand, through hasPath and Arrive.
    static TestMover& MoverOf(Pet& pet) { return *pet.GetComponent<TestMover>(); }
    // Starts an escape the way the game rules do, through empty patience, instead of setting the
    // escaping state directly. The machine therefore picks the state that fits the pet's kind and
    // place.
    static void Exhaust(Pet& pet) { pet.Patience()->DrainAllPatience(); }

    PetTestWorld world{std::filesystem::path(PETSHOP_FIXTURES_DIR) / "pet-kinds"};
    Floor floor;
};

}  // namespace

// The states are fetched from the machines and questioned without being entered, so the answers
// checked here belong to the state objects themselves and not to a pet's current situation.
TEST_F(PetStatesTest, EachStateSaysWhatMayBeDoneWithThePet) {
    Pet* dog = world.Create("Rex");
    Pet* rodent = world.Create("Squeak");
    struct Case {
        PetState* state;
        bool pickUp, interact, work;
    };
    auto& m = dog->StateMachine();
    const Case cases[] = {
        {m.GetState<Waiting>(), true, false, true},
        {m.GetState<Busy>(), false, false, false},
        {m.GetState<Carried>(), false, false, false},
        {m.GetState<OccupyingStation>(), true, false, false},
        {m.GetState<JumpingToGround>(), false, false, false},
        {m.GetState<Released>(), true, true, false},
        {m.GetState<ReturningToOwner>(), false, false, false},
        {m.GetState<DogEscaping>(), true, true, false},
        {rodent->StateMachine().GetState<Hiding>(), true, false, false},
    };
    for (const Case& c : cases) {
        // Must stop the test on a missing state, because the next line already calls through the
        // pointer.
        ASSERT_NE(c.state, nullptr);
        SCOPED_TRACE(c.state->ToString());
        EXPECT_EQ(c.state->CanBePickedUp(), c.pickUp);
        EXPECT_EQ(c.state->IsInteractable(), c.interact);
        EXPECT_EQ(c.state->CanBeWorkedOn(), c.work);
    }
}

// Walks one pet through four situations in a row, each starting from the one before. Busy is the
// one in which patience must stand still.
TEST_F(PetStatesTest, PatienceDrainsWhileWaitingCarriedOrReleasedAndAReleasedPetWalksToTheNearestWaypoint) {
    MakeProvider({-8, 3});
    Pet* pet = world.Create("Rex");
    EXPECT_TRUE(pet->Patience()->IsDraining());
    pet->SetBusy(true);
    EXPECT_FALSE(pet->Patience()->IsDraining());
    pet->SetBusy(false);
    auto* hands = world.Make<TestCarrier>("Hands");
    hands->Store(pet);
    EXPECT_TRUE(IsIn<Carried>(*pet));
    EXPECT_TRUE(pet->Patience()->IsDraining());
    hands->Release();
    // An assertion, because the destination read below means something only once the pet has been
    // released.
    ASSERT_TRUE(IsIn<Released>(*pet));
    EXPECT_TRUE(pet->Patience()->IsDraining());
    // Seen from x = 0 the waypoint at 3 is nearer than the one at -8, 3 units against 8, even
    // though -8 comes first in the list.
    EXPECT_FLOAT_EQ(MoverOf(*pet).destination.Position.x, 3);
    // Clearing the path makes the mover look idle. The path count is taken afterwards, so any
    // increase comes from the run below, which goes 0.05 s past the one second limit.
    MoverOf(*pet).hasPath = false;
    const int paths = MoverOf(*pet).paths;
    world.Run(*pet, 1.05f);
    EXPECT_GT(MoverOf(*pet).paths, paths);  // re-targeted after a second
    pet->SetBusy(true);
    EXPECT_FALSE(MoverOf(*pet).hasPath);  // leaving stops the walk
}

// Both rounds end in the same state with the same target; they differ in how the pet gets down and
// whether any time has to pass.
TEST_F(PetStatesTest, APetCalledFromAContainerJumpsDownFirstAndWithNoLandingPlaceLandsWhereItStands) {
    for (bool floorThere : {true, false}) {
        SCOPED_TRACE(floorThere ? "floor" : "no floor");
        // Set before the call, since the landing place is looked up when the pet is called. The
        // log capture below is made anew each round, so the error must come from the round that
        // expects it.
        floor.present = floorThere;
        engine::LogCapture log;
        Pet* pet = world.Create("Scales");  // jumps for 1 s
        auto* shelf = MakeAt<PetSlot>("Shelf", {2, 3, 0});
        shelf->Store(pet);
        ASSERT_TRUE(IsIn<Waiting>(*pet));
        pet->Call({nullptr, {6, 0, 0}});
        if (floorThere) {
            EXPECT_TRUE(IsIn<JumpingToGround>(*pet));
            EXPECT_FALSE(pet->IsInContainer());
            world.Run(*pet, 0.5f);
            // Half of a 1 s jump from height 3 gives 1.5; the tolerance of 0.11 leaves room for
            // the length of a frame. The next 0.6 s brings the total to 1.1 s, just past the
            // landing.
            EXPECT_NEAR(pet->GetGameObject().Position().y, 1.5f, 0.11f);
            world.Run(*pet, 0.6f);
            EXPECT_FLOAT_EQ(pet->GetGameObject().Position().y, 0);
        } else {
            // With nowhere to land there is no jump state and no waiting: the pet leaves the slot
            // at once, keeps its height of 3 and heads for its owner without a frame being run.
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No nearby surfaces to jump into"));
            EXPECT_FALSE(pet->IsInContainer());
            EXPECT_FLOAT_EQ(pet->GetGameObject().Position().y, 3);
        }
        EXPECT_TRUE(IsIn<ReturningToOwner>(*pet));
        // The target given to the call has to survive the jump, so x is 6 in both rounds and not
        // the landing point's x.
        EXPECT_FLOAT_EQ(MoverOf(*pet).destination.Position.x, 6);
    }
}

TEST_F(PetStatesTest, AJumpCutShortLeavesThePetOnTheGroundInTheNewState) {
    Pet* pet = world.Create("Scales");
    auto* shelf = MakeAt<PetSlot>("Shelf", {2, 3, 0});
    shelf->Store(pet);
    pet->Call({nullptr, {6, 0, 0}});
    world.Run(*pet, 0.3f);
    // Only 0.3 s of the 1 s jump has passed, so the pet is still in the air. A height of 0 below
    // must therefore come from leaving the jump state, which puts the pet on the ground, and not
    // from the jump running out.
    pet->SetBusy(true);
    EXPECT_TRUE(IsIn<Busy>(*pet));
    EXPECT_FLOAT_EQ(pet->GetGameObject().Position().y, 0);
}

TEST_F(PetStatesTest, AnEscapingCatRunsBetweenWaypointsAndIsReleasedWhenItsPatienceComesBack) {
    struct Case {
        std::vector<float> waypoints;
        bool provider;
    };
    // One waypoint, several waypoints and no provider at all. Each round takes its provider out
    // again, so the last one really starts without any.
    for (const Case& c : {Case{{5}, true}, Case{{5, -5, 9}, true}, Case{{}, false}}) {
        SCOPED_TRACE(c.waypoints.size());
        if (c.provider) MakeProvider(c.waypoints);
        engine::LogCapture log;
        Pet* pet = world.Create("Tabby");
        pet->GetGameObject().AddComponent<TestMover>();
        Exhaust(*pet);
        ASSERT_TRUE(IsIn<CatEscaping>(*pet));
        auto* escape = pet->StateMachine().GetState<CatEscaping>();
        // Without a provider the cat still enters its escaping state, but has no waypoint and
        // never asks the mover for a path.
        if (!c.provider) {
            EXPECT_EQ(escape->CurrentWaypoint(), nullptr);
            EXPECT_EQ(MoverOf(*pet).paths, 0);
            ServiceLocator::GameServices::DeregisterService<
                Voredude::Gameplay::Pets::Escape::IPetEscapeWaypointProvider>();
            continue;
        }
        Voredude::Waypoint* first = escape->CurrentWaypoint();
        ASSERT_NE(first, nullptr);
        bool changed = false;
        for (int i = 0; i < 20; ++i) {
            // Clearing the path plays a finished walk, and the second that follows gives the cat
            // time to choose again. The flag stays set once any choice differs from the first, so
            // a later return to the first waypoint does no harm.
            MoverOf(*pet).hasPath = false;
            world.Run(*pet, 1);
            changed = changed || escape->CurrentWaypoint() != first;
        }
        // With one waypoint there is nothing to change to in 20 rounds; with three, at least one
        // different pick is expected.
        EXPECT_EQ(changed, c.waypoints.size() > 1);
        pet->Patience()->RestoreAllLevels();
        // Restoring patience is followed by a short run, so the escape has updates in which to
        // notice it and hand over to the released state.
        world.Run(*pet, 0.1f);
        EXPECT_TRUE(IsIn<Released>(*pet));
        ServiceLocator::GameServices::DeregisterService<
            Voredude::Gameplay::Pets::Escape::IPetEscapeWaypointProvider>();
    }
}

// The same couch serves both rounds, so the order matters: the reservation made for another pet in
// the first is cancelled in the second.
TEST_F(PetStatesTest, AnEscapingDogSettlesOnAFreeStationOnly) {
    MakeProvider({5, -5});
    auto* couch = MakeAt<Couch>("Couch", {1, 0, 0});
    auto* seat = couch->GetGameObject().AddComponent<PetSlot>();
    for (bool free : {false, true}) {
        SCOPED_TRACE(free ? "free" : "reserved");
        if (free) {
            seat->CancelReservation();
        } else {
            seat->Reserve(world.Create("Tabby"));
        }
        Pet* dog = world.Create("Rex");
        dog->GetComponent<Voredude::Gameplay::Pets::Escape::NearbyStationFinder>()->SetStationsToOccupy(
            {"Couch"});
        Exhaust(*dog);
        auto* escape = dog->StateMachine().GetState<DogEscaping>();
        ASSERT_TRUE(IsIn<DogEscaping>(*dog));
        // Heading for a spot may take several picks, so the dog is asked up to 40 times and the
        // loop ends early on success. For the reserved seat the proof is that all 40 attempts
        // fail.
        for (int i = 0; i < 40 && !escape->IsHeadingForSpot(); ++i) escape->MoveToNextWaypoint();
        EXPECT_EQ(escape->IsHeadingForSpot(), free);
        if (!free) continue;
        // Arrival is reported by hand and the state must change inside that call, as no frame is
        // run before the checks.
        MoverOf(*dog).Arrive();
        EXPECT_TRUE(IsIn<OccupyingStation>(*dog));
        EXPECT_EQ(seat->GetPet(), dog);
        // Settling on a station ends the escape, unlike a rodent's hiding, which still counts as
        // escaping.
        EXPECT_FALSE(dog->IsEscaping());
        auto* hands = world.Make<TestCarrier>("Hands");
        std::string block;
        ASSERT_TRUE(dog->CanBeTransferred(hands, block));
        hands->Store(dog);
        EXPECT_TRUE(IsIn<Carried>(*dog));
        // Taking the dog into the hands must also empty the seat, or the couch would stay occupied
        // by a pet that has left.
        EXPECT_EQ(seat->GetPet(), nullptr);
    }
}

TEST_F(PetStatesTest, ARodentHidesAndComesBackOutButACaughtOneStaysCaught) {
    MakeProvider({5, -5});
    for (bool caught : {false, true}) {
        SCOPED_TRACE(caught ? "caught" : "left alone");
        auto* spot = MakeAt<HidingSpot>("Spot", {-1, 0, 0});
        Pet* rodent = world.Create("Squeak");  // hides for 3 s
        Exhaust(*rodent);
        auto* escape = rodent->StateMachine().GetState<RodentEscaping>();
        // Asks for up to 40 moves until one leads to the hiding spot, then lets the mover arrive;
        // hiding begins on arrival and not when the spot is chosen.
        for (int i = 0; i < 40 && !escape->IsHeadingForSpot(); ++i) escape->MoveToNextWaypoint();
        ASSERT_TRUE(escape->IsHeadingForSpot());
        MoverOf(*rodent).Arrive();
        ASSERT_TRUE(IsIn<Hiding>(*rodent));
        // While hidden the rodent is still escaping but cannot be tapped itself; the spot holds it
        // and is the way to catch it.
        EXPECT_TRUE(rodent->IsEscaping());
        EXPECT_FALSE(rodent->IsInteractable());
        EXPECT_EQ(spot->GetPet(), rodent);
        if (caught) {
            auto* hands = world.Make<TestCarrier>("Hands");
            std::string block;
            spot->Get(hands, block);
            hands->Store(rodent);
            ASSERT_TRUE(IsIn<Carried>(*rodent));
            // Five seconds is well past the 3 s of hiding, so a hiding timer that outlived the
            // catch would show up here by pulling the rodent out of the hands.
            world.Run(*rodent, 5);
            EXPECT_TRUE(IsIn<Carried>(*rodent));
            EXPECT_FALSE(rodent->HasStatusEffect<Voredude::Gameplay::StatusEffects::Escaped>());
            continue;
        }
        // 2.9 s stays just inside the 3 s of hiding and the next 0.2 s goes just past it, to 3.1
        // s. The state right after coming out is left open; a further second must bring the rodent
        // back to escaping.
        world.Run(*rodent, 2.9f);
        EXPECT_TRUE(IsIn<Hiding>(*rodent));
        world.Run(*rodent, 0.2f);
        EXPECT_FALSE(IsIn<Hiding>(*rodent));
        world.Run(*rodent, 1);
        EXPECT_TRUE(IsIn<RodentEscaping>(*rodent));
        // The spot has to be empty again, or it would go on holding a rodent that is running
        // about.
        EXPECT_EQ(spot->GetPet(), nullptr);
    }
}

// One escape is announced once, and the views hear every switch in the order it happened, the
// last naming the state the pet is in: a rodent in a slot is heard escaping, then jumping down,
// then running once it lands (when its owner hears of the escape); hiding and coming out of its
// spot again is the same escape.
TEST_F(PetStatesTest, AnEscapeIsAnnouncedOnceAndEverySwitchIsHeardInOrder) {
    MakeProvider({5, -5});
    MakeAt<HidingSpot>("Spot", {-1, 0, 0});
    // The height of 3 is what forces the jump; a rodent already on the floor would have no reason
    // to go through that state.
    auto* shelf = MakeAt<PetSlot>("Shelf", {2, 3, 0});
    Pet* rodent = world.Create("Squeak");  // jumps for 0.5 s, hides for 3 s
    shelf->Store(rodent);
    int escapes = 0;
    engine::ScopedConnection escaped = rodent->OnEscaped.Connect([&](Pet*) { ++escapes; });
    std::vector<std::string> heard;
    PetState* lastHeard = nullptr;
    engine::ScopedConnection changed =
        rodent->StateMachine().OnStateChanged.Connect([&](PetState*, PetState* now) {
            heard.push_back(now ? Voredude::TypeNameOf(*now) : "none");
            lastHeard = now;
        });

    // Both switches happen within this one call: the escaping state is entered and gives way to
    // the jump before any time passes. A listener told of the inner switch first would be left
    // with RodentEscaping as the last state.
    Exhaust(*rodent);
    ASSERT_TRUE(IsIn<JumpingToGround>(*rodent));
    EXPECT_EQ(lastHeard, rodent->StateMachine().State()) << "the views show the jump";
    EXPECT_EQ(heard, (std::vector<std::string>{"RodentEscaping", "JumpingToGround"}));
    EXPECT_EQ(escapes, 0) << "the owner hears of it once the pet runs";
    // 0.6 s covers the 0.5 s jump. The count goes from 0 to 1 only with the landing, although the
    // escaping state had already been entered once before the jump.
    world.Run(*rodent, 0.6f);
    ASSERT_TRUE(IsIn<RodentEscaping>(*rodent));
    EXPECT_EQ(escapes, 1);

    auto* escape = rodent->StateMachine().GetState<RodentEscaping>();
    for (int i = 0; i < 40 && !escape->IsHeadingForSpot(); ++i) escape->MoveToNextWaypoint();
    ASSERT_TRUE(escape->IsHeadingForSpot());
    MoverOf(*rodent).Arrive();
    ASSERT_TRUE(IsIn<Hiding>(*rodent));
    world.Run(*rodent, 3.1f);
    EXPECT_FALSE(IsIn<Hiding>(*rodent));
    world.Run(*rodent, 1);
    ASSERT_TRUE(IsIn<RodentEscaping>(*rodent));
    EXPECT_EQ(lastHeard, rodent->StateMachine().State());
    EXPECT_EQ(escapes, 1) << "hiding and coming out is the same escape";

    // Caught, it may escape again later: that is a new escape.
    auto* hands = world.Make<TestCarrier>("Hands");
    // Being carried ends the first escape, and the release puts the pet back on the floor with its
    // patience free to run out again. That is why the count may now reach 2.
    hands->Store(rodent);
    hands->Release();
    Exhaust(*rodent);
    EXPECT_TRUE(rodent->IsEscaping());
    EXPECT_EQ(escapes, 2);
}

// The back-to-the-station booster ends the escape of a hiding rodent for good: with no station to
// go back to it comes out of its spot, can be picked up, and does not run off again when its
// hiding time would have been up.
TEST_F(PetStatesTest, BroughtBackWhileHidingARodentDoesNotRunOffAgain) {
    MakeProvider({5, -5});
    auto* spot = MakeAt<HidingSpot>("Spot", {-1, 0, 0});
    Pet* rodent = world.Create("Squeak");
    int escapes = 0;
    engine::ScopedConnection escaped = rodent->OnEscaped.Connect([&](Pet*) { ++escapes; });
    Exhaust(*rodent);
    auto* escape = rodent->StateMachine().GetState<RodentEscaping>();
    for (int i = 0; i < 40 && !escape->IsHeadingForSpot(); ++i) escape->MoveToNextWaypoint();
    ASSERT_TRUE(escape->IsHeadingForSpot());
    MoverOf(*rodent).Arrive();
    ASSERT_TRUE(IsIn<Hiding>(*rodent));

    Voredude::Boosters::BackToTheStationBooster booster;
    // The event is handled during the dispatch: the checks below run without a frame in between,
    // and the single confirmation shows that one pet answered the booster.
    world.events.DispatchEvent(Voredude::Boosters::Events::BackToTheStationBoosterEvent(&booster));
    EXPECT_EQ(booster.ConfirmationCount(), 1);
    EXPECT_FALSE(rodent->IsEscaping());
    EXPECT_EQ(spot->GetPet(), nullptr);
    // Asks what the state allows instead of naming it, so the test holds whichever state the
    // rodent is put into.
    EXPECT_TRUE(rodent->StateMachine().State()->CanBePickedUp());
    // Ten seconds is more than three times the hiding time, enough for a leftover timer to fire
    // and start the escape again.
    world.Run(*rodent, 10);
    EXPECT_FALSE(rodent->IsEscaping());
    EXPECT_FALSE(rodent->HasStatusEffect<Voredude::Gameplay::StatusEffects::Escaped>());
    EXPECT_EQ(escapes, 1);
}

// A pet stored while it jumps down (a booster, the end of a level) is where its holder is, not at
// the landing point it was heading for.
TEST_F(PetStatesTest, APetStoredWhileJumpingStaysWithItsHolder) {
    Pet* pet = world.Create("Scales");  // jumps for 1 s
    auto* shelf = MakeAt<PetSlot>("Shelf", {2, 3, 0});
    shelf->Store(pet);
    pet->Call({nullptr, {6, 0, 0}});
    world.Run(*pet, 0.3f);
    ASSERT_TRUE(IsIn<JumpingToGround>(*pet));
    // Differs from the shelf and from the ground in both x and y, so a pet moved to its landing
    // point after being stored could not pass by chance. Leaving a jump normally drops the pet to
    // the ground; being stored must win over that.
    auto* box = MakeAt<PetSlot>("Box", {-4, 2, 0});
    box->Store(pet);
    EXPECT_TRUE(IsIn<Waiting>(*pet));
    EXPECT_FLOAT_EQ(pet->GetGameObject().Position().x, -4);
    EXPECT_FLOAT_EQ(pet->GetGameObject().Position().y, 2);
}

// Both kinds add a condition of their own to being picked up, and the block text tells which one
// refused.
TEST_F(PetStatesTest, ABirdCannotBeCaughtInFlightNorAReptileWithoutGloves) {
    MakeProvider({5, -5});
    Pet* bird = world.Create("Tweety");
    Exhaust(*bird);
    ASSERT_TRUE(IsIn<BirdEscaping>(*bird));
    auto* hands = world.Make<Courier>("Hands");
    std::string block;
    // For a bird, having a path means being in flight. The flag is set by hand both ways, so the
    // result does not depend on where the bird was heading.
    MoverOf(*bird).hasPath = true;
    EXPECT_FALSE(bird->CanBeTransferred(hands, block));
    EXPECT_EQ(block, "Generic");
    MoverOf(*bird).hasPath = false;
    EXPECT_TRUE(bird->CanBeTransferred(hands, block));

    Pet* reptile = world.Create("Scales");
    Exhaust(*reptile);
    ASSERT_TRUE(IsIn<ReptileEscaping>(*reptile));
    // Added only now, since the bird's check does not need it. It has to be there before the
    // reptile is asked about, because the courier's getter dereferences it.
    auto* equipment = hands->GetGameObject().AddComponent<Voredude::Gameplay::EquipmentComponent>();
    equipment->Setup(hands);
    EXPECT_FALSE(reptile->CanBeTransferred(hands, block));
    EXPECT_EQ(block, "WithoutGloves");
    Voredude::Gameplay::ReptileGloves gloves;
    equipment->Equip(&gloves);
    EXPECT_TRUE(reptile->CanBeTransferred(hands, block));
    reptile->SetBusy(true);  // the plain rule still holds
    EXPECT_FALSE(reptile->CanBeTransferred(hands, block));
    // The gloves are still on, so the reason changes from WithoutGloves to Generic: the busy state
    // refuses by itself.
    EXPECT_EQ(block, "Generic");
}

TEST_F(PetStatesTest, ThePositionSolverTriesRingsOnBothSidesAndKeepsPetsApart) {
    Pet* pet = world.Create("Rex");
    auto* solver = pet->GetComponent<PetPositionSolver>();
    auto* collider = pet->GetGameObject().AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(0.5f);
    solver->SetCollider(collider);
    solver->SetOffset(0.15f);

    // With no floor each candidate fails, which makes the solver go through its whole list of
    // positions and leaves that list in the floor's record.
    floor.present = false;
    // Creating the pet may already have asked the floor, and the comparison below needs the
    // solver's points alone.
    floor.asked.clear();
    PositionInSurface found;
    EXPECT_FALSE(solver->TryFindNearestAvailablePosition({nullptr, {10, 0, 0}}, found));
    // Even after a failed search the result holds the position that was asked for.
    EXPECT_FLOAT_EQ(found.Position.x, 10);
    std::vector<float> xs;
    // Distances from x = 10 are rounded to hundredths, because the vectors are compared exactly
    // and the sums carry small float errors.
    for (const auto& p : floor.asked) xs.push_back(std::round((p.x - 10) * 100) / 100);
    // The centre comes first, then right and left in turn. A ring is one diameter wide, 2 * 0.5 =
    // 1. The right side adds the 0.15 offset for each ring after the first, giving 1, 2.15 and
    // 3.3, while the left side goes -1, -2 and -3.
    EXPECT_EQ(xs, (std::vector<float>{0, 1, -1, 2.15f, -2, 3.3f, -3}));

    floor.present = true;
    Pet* sitter = world.Create("Rex");
    sitter->GetGameObject().SetPosition({10, 0, 0});
    sitter->GetGameObject().AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
    ASSERT_TRUE(solver->TryFindNearestAvailablePosition({nullptr, {10, 0, 0}}, found));
    // The sitter covers x = 10. At 11 the centres are 1 apart, more than the radii 0.5 + 0.4 =
    // 0.9, so the first candidate on the right is free.
    EXPECT_FLOAT_EQ(found.Position.x, 11);
    MoverOf(*sitter).hasPath = true;  // a walking pet is no obstacle
    ASSERT_TRUE(solver->TryFindNearestAvailablePosition({nullptr, {10, 0, 0}}, found));
    // The sitter has not moved; having a path is enough to free the centre again.
    EXPECT_FLOAT_EQ(found.Position.x, 10);
}

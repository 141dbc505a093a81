/*
 * Exercises the stations that treat pets, from the moment a pet enters a station's container until
 * it is billed and let go. Typically a test builds a station on the fixture's engine, stores a
 * StationPet, drives the station's tasks by hand or runs engine frames, and reads the outcome from
 * the pet's bills, state and patience decay and from the container's lock. Time moves in steps of
 * a quarter second, so durations are counted in frames. Boosters reach the stations over the
 * fixture's event bus. The last two tests check the feature switch and the bare containers.
 */
#include <functional>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "StationTestSupport.h"
#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "economy/boosters/BoosterEvents.h"
#include "economy/boosters/InGameBooster.h"
#include "engine/core/Folders.h"
#include "level/carrying/InvalidObjectStoredException.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/stations/FeatureSwitches.h"
#include "level/stations/containers/ReservableContainer.h"
#include "level/stations/services/TreatmentStations.h"

using namespace stations_test;
using Voredude::Gameplay::StatusEffects::PatienceDecayReduced;
using Voredude::Gameplay::Workstations::GameplayTask;

namespace {

// What a worker does at a station: take the first task it can perform and work it to the end.
int WorkAtStation(Workstations::Workstation& station, float performance = 1.f, float frame = 0.25f) {
    // The result is the number of Perform calls, so a 4 s task at performance 1 takes 4 / 0.25 =
    // 16 frames. A station that offers no task gives 0, which sets "nothing to do" apart from work
    // done.
    std::vector<GameplayTask*> tasks;
    station.GetAvailableTasks(tasks);
    if (tasks.empty()) return 0;
    GameplayTask* task = tasks.front();
    task->Begin();
    int frames = 0;
    // The cap of 1000 frames turns a task that never completes into a wrong frame count instead of
    // a hanging test run.
    while (task->InProgress() && frames < 1000) {
        task->Perform(frame * performance);
        ++frames;
    }
    return frames;
}

// Folds CanStore's two outputs into one string, so a table row can name the expected answer
// directly. The reason counts only on a refusal; when storing is allowed, whatever CanStore left
// in it is dropped.
std::string Refusal(IObjectContainer& container, ICarriableObject* object) {
    std::string reason;
    const bool allowed = container.CanStore(object, reason);
    return allowed ? "allowed" : reason;
}

// Adds nothing to StationWorld and just gives these tests their own suite name. Pets are locals of
// the test bodies, so they are disposed before the fixture's engine, bus and data go away.
class ServiceStations : public StationWorld {};

}  // namespace

// Walks one pet through a whole visit. The refusals are checked in turn, and for dirt and
// occupancy the pet offered is one that wants this station's service, so that the condition under
// test alone explains the answer.
TEST_F(ServiceStations, TheContainerRefusesByServiceDirtAndOccupancyAndHoldsThePetWhileServiced) {
    auto* station = MakeStation<GroomingStation>("Grooming", services_.grooming.get());
    auto& container = *station->PetContainer();
    StationPet wantsGrooming({services_.grooming.get()}, "Groomer");
    StationPet wantsShower({services_.shower.get()}, "Showerer");
    StationPet another({services_.grooming.get()}, "Another");
    auto* hands = MakeHands();

    struct Case {
        const char* what;
        ICarriableObject* object;
        std::string expected;
    };
    // An empty offer gets the general reason, while a pet that needs something else gets a
    // specific one. The last row is the control: the same container accepts a pet whose service
    // matches.
    for (const Case& c :
         {Case{"nothing", nullptr, "Generic"}, Case{"another service", wantsShower.get(), "ServiceNotNeeded"},
          Case{"this service", wantsGrooming.get(), "allowed"}}) {
        EXPECT_EQ(Refusal(container, c.object), c.expected) << c.what;
    }
    // This pet was allowed a moment ago, so the new refusal can come from the dirt alone. The flag
    // is cleared again because the steps below need a usable station.
    station->Cleanable()->SetDirty(true);
    EXPECT_EQ(Refusal(container, wantsGrooming.get()), "StationDirty");
    station->Cleanable()->SetDirty(false);

    container.Store(wantsGrooming.get());
    EXPECT_EQ(Refusal(container, another.get()), "StationBusy");
    EXPECT_TRUE(container.IsLocked());
    std::string reason;
    // While the service is still owed, the container refuses in both directions: no second pet
    // goes in, and the stored one can't be fetched by a carrier. Without this lock a worker could
    // carry the pet off untreated.
    EXPECT_EQ(container.Get(hands, reason), nullptr);
    EXPECT_EQ(reason, "StationBusy");
    // Storing the pet costs nothing yet; the bill is written when the service finishes.
    EXPECT_TRUE(wantsGrooming.Services().bills.empty());

    // The worker grooms: 4 s of service at performance 1, billed 5 at the end.
    EXPECT_EQ(WorkAtStation(*station), 16);
    ASSERT_EQ(wantsGrooming.Services().bills.size(), 1u);
    EXPECT_EQ(wantsGrooming.Services().bills[0].first, services_.grooming.get());
    EXPECT_EQ(wantsGrooming.Services().bills[0].second, 5);
    // Finishing the service opens the lock, so the same Get that was refused above now succeeds.
    EXPECT_FALSE(container.IsLocked());
    EXPECT_EQ(container.Get(hands, reason), wantsGrooming.get());
    // The string still held "StationBusy" from the refused Get, so finding it empty shows that a
    // successful Get clears the reason it is given.
    EXPECT_TRUE(reason.empty());
}

// Runs the same visit for three station kinds at level 1. Surgery is not in the table because its
// service goes on after the worker's task, in the recuperation that has its own tests below.
TEST_F(ServiceStations, EachKindRunsEndToEndWithAWorkerAndIsBilledAtItsLevel) {
    struct Case {
        const char* dataSet;
        const ServiceType* service;
        std::function<Workstations::Workstation*(StationWorld*)> make;
    };
    // The makers capture the fixture because MakeStation is a protected member of it. They return
    // the common Workstation type, so that different station templates fit into one table.
    auto grooming = [this](StationWorld*) -> Workstations::Workstation* {
        return MakeStation<GroomingStation>("Grooming", services_.grooming.get(), 1);
    };
    auto esthetics = [this](StationWorld*) -> Workstations::Workstation* {
        return MakeStation<EstheticsStation>("Esthetics", services_.esthetics.get(), 1);
    };
    auto clinic = [this](StationWorld*) -> Workstations::Workstation* {
        return MakeStation<Clinic>("Clinic", services_.clinic.get(), 1);
    };
    for (const Case& c : {Case{"Grooming", services_.grooming.get(), grooming},
                          Case{"Esthetics", services_.esthetics.get(), esthetics},
                          Case{"Clinic", services_.clinic.get(), clinic}}) {
        // The cast gives access to the service data, the pet container and the use count, which
        // the table's Workstation pointer doesn't offer here. A null result ends the test before
        // anything is read through it.
        auto* station = dynamic_cast<PetServiceStation*>(c.make(this));
        ASSERT_NE(station, nullptr) << c.dataSet;
        const auto* data = station->ServiceData();
        StationPet pet({c.service});
        station->PetContainer()->Store(pet.get());
        WorkAtStation(*station);
        ASSERT_EQ(pet.Services().bills.size(), 1u) << c.dataSet;
        // The expected price is read from the station's own data for its current level, so the
        // test follows the fixture data instead of repeating a number.
        EXPECT_EQ(pet.Services().bills[0].second, data->Cost()) << c.dataSet;
        EXPECT_FALSE(pet.Busy()) << c.dataSet;
        EXPECT_FALSE(station->PetContainer()->IsLocked()) << c.dataSet;
        // A count of 1 also means the station has not turned dirty, because turning dirty sets the
        // count back to 0, as the next test shows.
        EXPECT_EQ(station->UsesSinceLastCleaning(), 1) << c.dataSet;
    }
}

// Calls FinishService directly, with no pet and no task, because only the counting of uses matters
// here. It then checks the two ways, booster and Stop, in which a dirty station becomes clean
// without a worker.
TEST_F(ServiceStations, AStationTurnsDirtyAfterItsUsesAndTheBoosterCleansOnlyDirtyOnes) {
    auto* grooming = MakeStation<GroomingStation>("Grooming", services_.grooming.get());  // 2 uses
    auto* clinic = MakeStation<Clinic>("Clinic", services_.clinic.get());
    auto* surgery = MakeStation<SurgeryStation>("Surgery", services_.surgery.get());
    std::vector<bool> dirtyAfterEachUse;
    for (int i = 0; i < 4; ++i) {
        grooming->FinishService();
        surgery->FinishService();
        dirtyAfterEachUse.push_back(grooming->Cleanable()->IsDirty());
    }
    // With a limit of 2 uses, the count runs 1, 2 (dirty, back to 0), 1, 2 (dirty, back to 0).
    // Nothing cleans the station between the calls, so the third entry shows that a use below the
    // limit also leaves the flag false.
    EXPECT_EQ(dirtyAfterEachUse, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(grooming->UsesSinceLastCleaning(), 0);
    EXPECT_FALSE(surgery->Cleanable()->IsDirty());  // surgery data counts no uses
    EXPECT_EQ(surgery->UsesSinceLastCleaning(), 0);

    // The counter is declared before the connection, so the connection is dropped first at the end
    // of the test and the lambda never writes to a dead variable.
    int boosterUses = 0;
    engine::ScopedConnection used = grooming->OnCleanStationBoosterUsed.Connect([&] { ++boosterUses; });
    Voredude::Boosters::CleanStationBooster booster;
    bus_.Bus().DispatchEvent(Voredude::Boosters::Events::CleanStationBoosterEvent(&booster));
    EXPECT_EQ(booster.ConfirmationCount(), 1);  // the dirty grooming station only
    EXPECT_EQ(boosterUses, 1);
    EXPECT_FALSE(grooming->Cleanable()->IsDirty());
    // The confirmation count adds up over dispatches, so an unchanged 1 means that no station
    // answered the second event. A confirmation tells the booster that it had something to clean.
    bus_.Bus().DispatchEvent(Voredude::Boosters::Events::CleanStationBoosterEvent(&booster));
    EXPECT_EQ(booster.ConfirmationCount(), 1);  // every station clean: nobody confirms

    // Two uses bring grooming to its limit again, while the clinic gets a single use and is not
    // stopped. Its count of 1 at the end shows that stopping one station leaves the others' counts
    // alone.
    clinic->FinishService();
    grooming->FinishService();
    grooming->FinishService();
    grooming->Stop();
    EXPECT_FALSE(grooming->Cleanable()->IsDirty());
    EXPECT_EQ(grooming->UsesSinceLastCleaning(), 0);
    EXPECT_EQ(clinic->UsesSinceLastCleaning(), 1);
}

// Follows the patience decay and the busy state of one pet that needs two services, grooming and
// then a shower. Whichever way the pet leaves a station, that station's reduction has to leave
// with it, or the pet would stay more patient for the rest of its visit.
TEST_F(ServiceStations, APetLeavesWithoutTheStationsEffectAndNeverBusyOrLockedAfterAnInterruption) {
    auto* grooming = MakeStation<GroomingStation>("Grooming", services_.grooming.get());
    auto* shower = MakeStation<ShowerStation>("Shower", services_.shower.get());
    StationPet pet({services_.grooming.get(), services_.shower.get()});
    const float before = pet.Decay();
    auto* hands = MakeHands();

    grooming->PetContainer()->Store(pet.get());
    // Being stored is enough for the reduction; no worker has begun yet. A decay of 1 would read
    // 0.8 here.
    EXPECT_FLOAT_EQ(pet.Decay(), before * 0.8f);
    std::vector<GameplayTask*> tasks;
    grooming->GetAvailableTasks(tasks);
    ASSERT_EQ(tasks.size(), 1u);
    tasks[0]->Begin();
    EXPECT_TRUE(pet.Busy());
    // One second is a quarter of the 4 s grooming, so the task is still under way when it is
    // interrupted.
    tasks[0]->Perform(1.f);
    tasks[0]->Interrupt();  // the worker was called away
    EXPECT_FALSE(pet.Busy());
    EXPECT_TRUE(grooming->PetContainer()->IsLocked());  // still waits for its grooming

    // Its patience ran out meanwhile: the next service is due, so the grooming station lets go.
    pet.Services().SkipService();
    EXPECT_FALSE(grooming->PetContainer()->IsLocked());
    std::string reason;
    // An ASSERT, because the steps below go on to store this pet in the hands and in other
    // stations.
    ASSERT_EQ(grooming->PetContainer()->Get(hands, reason), pet.get());
    hands->Store(pet.get());
    EXPECT_FLOAT_EQ(pet.Decay(), before);

    // Put straight into another station by another path (sent back to its original holder, say):
    // the first station forgets it and its decay reduction goes with it.
    grooming->PetContainer()->Store(pet.get());
    EXPECT_FLOAT_EQ(pet.Decay(), before * 0.8f);
    // The pet goes into the shower without being removed from grooming first, so grooming has to
    // notice the move by itself. If it kept its reduction, two would be in force, which would give
    // 0.64 instead of 0.8 if they multiplied.
    shower->PetContainer()->Store(pet.get());
    EXPECT_EQ(grooming->ActivePet(), nullptr);
    EXPECT_FLOAT_EQ(pet.Decay(), before * 0.8f);  // the shower's own reduction, once
    // Remove takes the pet out although its shower is still due, a situation in which Get would
    // refuse. The reduction must go on this path too.
    EXPECT_EQ(shower->PetContainer()->Remove(pet.get()), pet.get());
    EXPECT_FLOAT_EQ(pet.Decay(), before);
}

// Surgery has two phases: the worker's task, then a recovery on the table that runs by itself with
// the engine's frames. The service finishes, and the bill comes, at the end of the second phase.
TEST_F(ServiceStations, SurgeryThenRecuperationFinishesTheServiceFasterWithTheBooster) {
    struct Case {
        float bonus;  // 0: no booster
        int frames;   // of a quarter second for 20 s of recovery
    };
    // Without a booster, 20 s of recovery in steps of 0.25 s takes 80 frames. A bonus of 1 raises
    // the performance from 1 to 2, so each frame counts for 0.5 s and 40 are enough.
    for (const Case& c : {Case{0.f, 80}, Case{1.f, 40}}) {
        auto* station = MakeStation<SurgeryStation>("Surgery", services_.surgery.get());
        StationPet pet({services_.surgery.get()});
        Voredude::Boosters::CleanStationBooster booster;
        // The event reaches stations that exist when it is dispatched, so it has to come after
        // MakeStation, and before the recovery whose length it changes.
        if (c.bonus > 0)
            bus_.Bus().DispatchEvent(Voredude::Boosters::Events::WorkstationMaintenanceBoosterEvent(c.bonus));
        station->PetContainer()->Store(pet.get());
        int finished = 0, stopped = 0;
        engine::ScopedConnection f = station->OnServiceFinished.Connect([&] { ++finished; });
        engine::ScopedConnection s =
            station->Recuperation()->OnRecuperationStopped.Connect([&] { ++stopped; });
        WorkAtStation(*station);  // the surgery itself
        EXPECT_TRUE(station->Recuperation()->InProgress());
        EXPECT_TRUE(station->PetContainer()->IsLocked());
        EXPECT_TRUE(pet.get()->HasStatusEffect<Voredude::Gameplay::StatusEffects::Recovering>());
        // The worker is done, but the service isn't: the pet stays locked in until it has
        // recovered.
        EXPECT_EQ(finished, 0);
        int frames = 0;
        // The recovery needs no worker, so it is advanced by whole engine frames and not by
        // WorkAtStation. The cap of 500 lies well above the 80 frames expected at most and ends
        // the loop if the recovery never does.
        while (station->Recuperation()->InProgress() && frames < 500) {
            engine_.RunFrame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.bonus;
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(stopped, 1);
        EXPECT_TRUE(pet.get()->HasStatusEffect<Voredude::Gameplay::StatusEffects::Healed>());
        ASSERT_EQ(pet.Services().bills.size(), 1u);
        EXPECT_FALSE(station->PetContainer()->IsLocked());
        station->Stop();
        EXPECT_FLOAT_EQ(station->Recuperation()->Performance().Value(), 1.f);  // the bonus is gone
        // Each row gets a fresh station. Taking the old one down here keeps it from hearing the
        // booster event of the next row.
        station->Dispose();
        engine::GameObject::Destroy(&station->GetGameObject());
    }
}

// Covers the level ending in the second phase of surgery, when no worker is involved any more. The
// pet has to come free, and an unfinished service must not be charged.
TEST_F(ServiceStations, StoppingDuringRecuperationStopsItOnceAndBillsNothing) {
    auto* station = MakeStation<SurgeryStation>("Surgery", services_.surgery.get());
    StationPet pet({services_.surgery.get()});
    station->PetContainer()->Store(pet.get());
    Voredude::Boosters::CleanStationBooster booster;
    // Two different bonuses are used so that the final check can tell "all bonuses removed" from
    // "the last bonus removed".
    for (float bonus : {0.5f, 0.25f})
        bus_.Bus().DispatchEvent(Voredude::Boosters::Events::WorkstationMaintenanceBoosterEvent(bonus));
    WorkAtStation(*station);
    // Four frames are 1 s, far short of the 20 s of recovery even with the bonuses, so the stop
    // falls in the middle of it.
    engine_.RunFrames(4);
    int stopped = 0;
    engine::ScopedConnection s = station->Recuperation()->OnRecuperationStopped.Connect([&] { ++stopped; });
    station->Stop();
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(pet.Services().bills.empty());
    EXPECT_FALSE(pet.Busy());
    EXPECT_FALSE(station->PetContainer()->IsLocked());
    // Both boosters' bonuses are taken off at the end of the level.
    EXPECT_FLOAT_EQ(station->Recuperation()->Performance().Value(), 1.f);
}

// Checks that Stop treats a running service differently by station kind: the clinic's task, busy
// pet and lock all survive it, while grooming and esthetics drop all three. The three must agree,
// since a pet left busy or locked in without a running task would be stuck.
TEST_F(ServiceStations, AtTheEndOfALevelTheClinicKeepsItsTreatmentWhileTheOthersStop) {
    struct Case {
        PetServiceStation* station;
        const ServiceType* service;
        bool keepsRunning;
    };
    for (const Case& c :
         {Case{MakeStation<Clinic>("Clinic", services_.clinic.get()), services_.clinic.get(), true},
          Case{MakeStation<GroomingStation>("Grooming", services_.grooming.get()), services_.grooming.get(),
               false},
          Case{MakeStation<EstheticsStation>("Esthetics", services_.esthetics.get()),
               services_.esthetics.get(), false}}) {
        StationPet pet({c.service});
        c.station->PetContainer()->Store(pet.get());
        std::vector<GameplayTask*> tasks;
        c.station->GetAvailableTasks(tasks);
        ASSERT_EQ(tasks.size(), 1u);
        tasks[0]->Begin();
        c.station->Stop();
        EXPECT_EQ(tasks[0]->InProgress(), c.keepsRunning) << c.station->GetGameObject().Name();
        EXPECT_EQ(pet.Busy(), c.keepsRunning) << c.station->GetGameObject().Name();
        EXPECT_EQ(c.station->PetContainer()->IsLocked(), c.keepsRunning) << c.station->GetGameObject().Name();
        // The clinic's container is still locked at this point because its treatment goes on, so
        // it is opened by hand. For the other two stations this changes nothing.
        c.station->PetContainer()->SetLocked(false);
    }
}

// A level that ends while a worker cleans a station stops the worker, who forgets the task; the
// station outlives the level. Its stop interrupts the cleaning, so in the next level the station,
// dirty again, is offered for cleaning instead of counting as being cleaned by nobody.
TEST_F(ServiceStations, AtTheEndOfALevelACleaningUnderWayStopsSoTheNextLevelCleansAgain) {
    struct Case {
        PetServiceStation* station;
    };
    for (const Case& c : {Case{MakeStation<GroomingStation>("Grooming", services_.grooming.get())},
                          Case{MakeStation<EstheticsStation>("Esthetics", services_.esthetics.get())},
                          Case{MakeStation<Clinic>("Clinic", services_.clinic.get())}}) {
        const std::string name = c.station->GetGameObject().Name();
        // Asks the station afresh at every call, because the list of offered tasks changes as the
        // station gets dirty, is cleaned or is stopped.
        auto available = [&] {
            std::vector<GameplayTask*> tasks;
            c.station->GetAvailableTasks(tasks);
            return tasks;
        };
        c.station->Cleanable()->SetDirty(true);
        // With no pet inside, a dirty station has exactly one thing to offer, its cleaning, so the
        // first task must be that one.
        ASSERT_EQ(available().size(), 1u) << name;
        GameplayTask* cleaning = available().front();
        int interrupted = 0;
        engine::ScopedConnection counted =
            cleaning->OnInterrupted.Connect([&](GameplayTask*) { ++interrupted; });
        cleaning->Begin();
        // A single step leaves the cleaning unfinished. Had it completed here, Stop would have
        // nothing to interrupt and the count below would stay 0.
        cleaning->Perform(0.25f);
        c.station->Stop();
        EXPECT_FALSE(cleaning->InProgress()) << name;
        EXPECT_EQ(interrupted, 1) << name;
        // Stop leaves the station clean even though the worker never finished, so it has to be
        // made dirty again for the next level.
        EXPECT_FALSE(c.station->Cleanable()->IsDirty()) << name;
        // The next level: dirty again, the station is offered for cleaning and a worker cleans it.
        c.station->Cleanable()->SetDirty(true);
        // Comparing the pointers shows that the station offers the same task object again, which
        // means the interruption left it ready to be begun a second time.
        EXPECT_EQ(available(), std::vector<GameplayTask*>{cleaning}) << name;
        EXPECT_GT(WorkAtStation(*c.station), 0) << name;
        EXPECT_FALSE(c.station->Cleanable()->IsDirty()) << name;
        c.station->Stop();  // nothing under way: nothing is interrupted again
        EXPECT_EQ(interrupted, 1) << name;
    }
}

// Uses the game's own data folder in place of the test fixtures. The path is set before the
// provider is initialised, and the provider is installed for the whole process, which is why it is
// taken out again at the end.
TEST_F(ServiceStations, TheShowerOpensWithItsFeatureSwitchFromTheGameBundle) {
    engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
    auto provider = std::make_unique<ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider>();
    provider->Init();
    ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(std::move(provider));

    auto* shower = MakeStation<ShowerStation>("Shower", services_.shower.get());
    shower->SetMechanicReference({FeatureSwitchBundle, "ShowerMechanic"});
    // A second station names a switch that the bundle doesn't have. It stays closed throughout, so
    // a reference that can't be resolved counts as "off" and not as "no switch needed".
    auto* missing = MakeStation<ShowerStation>("Shower", services_.shower.get());
    missing->SetMechanicReference({FeatureSwitchBundle, "NoSuchSwitch"});
    EXPECT_FALSE(shower->IsInteractable());
    EXPECT_FALSE(missing->IsInteractable());

    auto mechanic =
        ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAsset<Voredude::ModularMechanic>(
            FeatureSwitchBundle, "ShowerMechanic");
    ASSERT_TRUE(mechanic);
    EXPECT_EQ(mechanic->MechanicKey(), "shower");
    mechanic->SetIsEnabled(true);  // the same switch object the station holds
    EXPECT_TRUE(shower->IsInteractable());
    EXPECT_FALSE(missing->IsInteractable());
    // The switch is a shared object that others may hold, so it is put back to its disabled state.
    mechanic->SetIsEnabled(false);
    ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(nullptr);
}

// Tests the containers without stations, so it needs none of the fixture and makes its own engine.
// The engine comes first because pets and game objects are created in it, and as the first local
// it is also destroyed last.
TEST(StationContainers, ReservationsAndTheReceptionSlot) {
    engine::Engine engine;
    ServiceKinds services;
    StationPet pet({services.grooming.get()}, "Pet");
    StationPet other({services.grooming.get()}, "Other");
    auto* slot = engine::GameObject::Create("Slot")->AddComponent<ReservableContainer>();
    auto* reception = engine::GameObject::Create("Reception")->AddComponent<ReceptionPetContainer>();
    std::vector<std::pair<ICarriableObject*, ICarriableObject*>> changes;
    engine::ScopedConnection c = slot->OnObjectChanged().Connect(
        [&](ICarriableObject* a, ICarriableObject* b) { changes.emplace_back(a, b); });

    // A reservation on a plain slot keeps others out but still lets in the object it was made for.
    // The reception container is stricter: once reserved, it refuses even that object, as the
    // lines below show.
    slot->Reserve(pet.get());
    EXPECT_EQ(Refusal(*slot, other.get()), "Reservation");
    EXPECT_EQ(Refusal(*slot, pet.get()), "allowed");
    EXPECT_EQ(Refusal(*reception, pet.get()), "allowed");
    reception->Reserve(pet.get());
    EXPECT_EQ(Refusal(*reception, pet.get()), "Generic");  // a promised reception slot takes nobody
    reception->CancelReservation();

    slot->Store(pet.get());
    // Storing the reserved object uses up the reservation, so from here on the slot refuses others
    // because it is occupied, with "StationBusy" instead of "Reservation".
    EXPECT_FALSE(slot->HasReservation());
    EXPECT_EQ(Refusal(*slot, other.get()), "StationBusy");
    std::string reason;
    EXPECT_EQ(slot->Get(nullptr, reason), pet.get());  // handed over, and said so
    slot->Store(other.get());
    // Removing an object that isn't the stored one returns null and leaves the slot as it was, so
    // the next line can still take out the right one.
    EXPECT_EQ(slot->Remove(pet.get()), nullptr);
    EXPECT_EQ(slot->Remove(other.get()), other.get());
    // Store, taken out, store, remove: taking out is a change like the others.
    EXPECT_EQ(changes.size(), 4u);

    // The reception is empty and unreserved now, so the refusal comes from the effect: a pet that
    // has checked in can't go back into the reception slot. The other pet, without the effect, is
    // still accepted.
    pet->AddStatusEffect(std::make_shared<Voredude::Gameplay::StatusEffects::CheckedIn>());
    EXPECT_EQ(Refusal(*reception, pet.get()), "Generic");
    EXPECT_EQ(Refusal(*reception, other.get()), "allowed");

    auto* petSlot = engine::GameObject::Create("PetSlot")->AddComponent<ServicingStationPetContainer>();
    auto* anotherSlot = engine::GameObject::Create("Another")->AddComponent<ReservableContainer>();
    anotherSlot->Store(other.get());
    // Storing null is an error and not a way to empty the container. The exception leaves it
    // without a pet.
    EXPECT_THROW(petSlot->Store(nullptr), InvalidObjectStoredException);
    EXPECT_FALSE(petSlot->HasPet());
}

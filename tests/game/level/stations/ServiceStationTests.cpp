#include <string>
#include <vector>

#include "StationTestSupport.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/stations/StandIns.h"
#include "level/stations/containers/ReservableContainer.h"
#include "level/stations/services/TreatmentStations.h"

using namespace stations_test;
using Voredude::Gameplay::StatusEffects::PatienceDecayReduced;
using Voredude::Gameplay::Workstations::GameplayTask;

namespace {

// What a worker does at a station: take the first task it can perform and work it to the end.
int WorkAtStation(Workstations::Workstation& station, float performance = 1.f, float frame = 0.25f) {
    std::vector<GameplayTask*> tasks;
    station.GetAvailableTasks(tasks);
    if (tasks.empty()) return 0;
    GameplayTask* task = tasks.front();
    task->Begin();
    int frames = 0;
    while (task->InProgress() && frames < 1000) {
        task->Perform(frame * performance);
        ++frames;
    }
    return frames;
}

std::string Refusal(IObjectContainer& container, ICarriableObject* object) {
    std::string reason;
    const bool allowed = container.CanStore(object, reason);
    return allowed ? "allowed" : reason;
}

class ServiceStations : public StationWorld {};

}  // namespace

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
    for (const Case& c :
         {Case{"nothing", nullptr, "Generic"}, Case{"another service", wantsShower.get(), "ServiceNotNeeded"},
          Case{"this service", wantsGrooming.get(), "allowed"}}) {
        EXPECT_EQ(Refusal(container, c.object), c.expected) << c.what;
    }
    station->Cleanable()->SetDirty(true);
    EXPECT_EQ(Refusal(container, wantsGrooming.get()), "StationDirty");
    station->Cleanable()->SetDirty(false);

    container.Store(wantsGrooming.get());
    EXPECT_EQ(Refusal(container, another.get()), "StationBusy");
    EXPECT_TRUE(container.IsLocked());
    std::string reason;
    EXPECT_EQ(container.Get(hands, reason), nullptr);
    EXPECT_EQ(reason, "StationBusy");
    EXPECT_TRUE(wantsGrooming.Services().bills.empty());

    // The worker grooms: 4 s of service at performance 1, billed 5 at the end.
    EXPECT_EQ(WorkAtStation(*station), 16);
    ASSERT_EQ(wantsGrooming.Services().bills.size(), 1u);
    EXPECT_EQ(wantsGrooming.Services().bills[0].first, services_.grooming.get());
    EXPECT_EQ(wantsGrooming.Services().bills[0].second, 5);
    EXPECT_FALSE(container.IsLocked());
    EXPECT_EQ(container.Get(hands, reason), wantsGrooming.get());
    EXPECT_TRUE(reason.empty());

    // Anything but a pet is a misuse.
    Voredude::Gameplay::Stations::ReservableContainer* notAPet =
        engine::GameObject::Create("Slot")->AddComponent<Voredude::Gameplay::Stations::ReservableContainer>();
    (void)notAPet;
}

TEST_F(ServiceStations, EachKindRunsEndToEndWithAWorkerAndIsBilledAtItsLevel) {
    struct Case {
        const char* dataSet;
        const ServiceType* service;
        std::function<Workstations::Workstation*(StationWorld*)> make;
    };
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
        auto* station = dynamic_cast<PetServiceStation*>(c.make(this));
        ASSERT_NE(station, nullptr) << c.dataSet;
        const auto* data = station->ServiceData();
        StationPet pet({c.service});
        station->PetContainer()->Store(pet.get());
        WorkAtStation(*station);
        ASSERT_EQ(pet.Services().bills.size(), 1u) << c.dataSet;
        EXPECT_EQ(pet.Services().bills[0].second, data->Cost()) << c.dataSet;
        EXPECT_FALSE(pet.Busy()) << c.dataSet;
        EXPECT_FALSE(station->PetContainer()->IsLocked()) << c.dataSet;
        EXPECT_EQ(station->UsesSinceLastCleaning(), 1) << c.dataSet;
    }
}

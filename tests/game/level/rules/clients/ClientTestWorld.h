/*
 * Builds a small shop level around the real client manager and lets a test drive it frame by
 * frame. The world's constructor lays out floor, desks, slots and shop and hands them to the
 * manager; after that a test makes a level, begins it and steps. Clients walk to a desk by
 * themselves and wait there until the test starts and finishes the task. The manager gets its pets
 * through a factory that wraps the real pet manager and can be told to fail. Desks, slots and
 * waypoints are scene objects, so the world holds plain pointers to them.
 */
#pragma once
// A headless level for the client tests: a real navigation floor with waypoints, real pets
// from the client fixtures, real queues, slots and the real shop counter, desks that a test
// runs as the receptionist would, and the real client manager with the fixture's
// "ClientManagerData".
//
//   x:  -4 despawn   0 store exit   2 return   3 entrance   6..10 check-in line
//       14..18 check-out line   20 drop-off   22 storage   24 play pen   26..28 shop line
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "core/navigation/NavigationSystem.h"
#include "core/navigation/Waypoint.h"
#include "economy/currencies/CurrencyProvider.h"
#include "game/core/navigation/NavigationTestNetwork.h"
#include "game/level/pets/PetTestWorld.h"
#include "game/level/workstations/WorkstationTestSupport.h"
#include "level/carrying/ContainerSlot.h"
#include "level/pets/ServiceType.h"
#include "level/rules/clients/Client.h"
#include "level/rules/clients/ClientController.h"
#include "level/rules/clients/ClientManager.h"
#include "level/rules/clients/states/ClientStates.h"
#include "level/rules/levels/LevelCollection.h"
#include "level/rules/levels/LevelContent.h"
#include "level/rules/levels/LevelState.h"
#include "level/rules/objectives/LevelRules.h"
#include "level/rules/pets/capital/PetAquarium.h"
#include "level/stations/queues/PetShopQueue.h"
#include "level/stations/reception/NewReception.h"
#include "level/stations/resting/RestingStations.h"
#include "level/stations/shop/ShopStation.h"
#include "level/workstations/CleanableBase.h"

namespace ClientTests {

using namespace Voredude::Gameplay;
using namespace Voredude::Gameplay::Clients;
using Voredude::Gameplay::Pets::Pet;

// A pet's bill, set by the test.
class ClientTestServices : public PetTests::TestPetServices {
public:
    int TotalServicesCost() const override { return cost; }
    int HeartBonusCoins() const override { return heartBonus; }
    int TotalNonWishServices() const override { return nonWish; }
    int Hearts() const override { return hearts; }
    // Read afresh on each call, so a test can change a bill at any time before it is paid. Until
    // then a pet costs nothing and has earned no hearts.
    int cost = 0, heartBonus = 0, nonWish = 0, hearts = 0;
};

// A desk with a real line in front of it.
class QueueDesk : public engine::Behaviour, public Stations::IHasQueue {
public:
    Stations::PetShopQueue* Queue() const override { return queue; }
    void Join(Stations::ICanQueue* member) override { queue->Join(member); }
    // Takes the member out of the line first and then forgets the client if it was the one being
    // served. Somebody giving up further back leaves the running task alone.
    void Leave(Stations::ICanQueue* member) override {
        queue->Leave(member);
        if (member == served) Forget();
    }
    // Must clear both served and the derived desk's own client pointer; one left behind would name
    // a client that has gone.
    virtual void Forget() = 0;

    Stations::PetShopQueue* queue = nullptr;
    // The same person as the derived desk's client, seen through the queue's interface. Leave
    // receives that type, so it can compare the two directly.
    Stations::ICanQueue* served = nullptr;
};

// The receptionist's side is played by the test: StartTask, then FinishTask with a slot.
class CheckInDesk : public QueueDesk, public Workstations::ICheckInStation {
public:
    bool HasClient() const override { return client != nullptr; }
    Workstations::IPetDropOff* CurrentDropOff() const override { return nullptr; }
    Workstations::ICanCheckIn* CurrentCheckIn() const override { return client; }
    // Takes the head of the line as the one served, which holds only if the client that begins is
    // the first member.
    void BeginCheckIn(Workstations::ICanCheckIn* c) override {
        client = c;
        served = queue->FirstMember();
        ++begun;
    }
    void Forget() override {
        client = nullptr;
        served = nullptr;
    }
    // Needs a client at the desk: the pointer is null before BeginCheckIn and again after Forget.
    void StartTask() { client->HandleCheckInStarted(); }
    void FinishTask(IReservable* slot) {
        // Copied because Forget clears the member as soon as the client leaves the line; the rest
        // works on the copy.
        Workstations::ICanCheckIn* c = client;
        // The slot is reserved for the pet before the client hears that it is finished, so the
        // client is handed a slot that is already taken for it.
        slot->Reserve(c->PetSpec().Pet);
        c->HandleCheckInFinished(slot);
    }
    Workstations::ICanCheckIn* client = nullptr;
    // Counts check-ins begun over the life of the desk; Forget does not reset it.
    int begun = 0;
};

class CheckOutDesk : public QueueDesk, public Workstations::ICheckOutStation {
public:
    bool HasClient() const override { return client != nullptr; }
    // As at the check-in, the one served is read from the head of the line, so that Leave can tell
    // when the paying client goes.
    void BeginCheckOut(Workstations::ICanCheckOut* c) override {
        client = c;
        served = queue->FirstMember();
    }
    void Forget() override {
        client = nullptr;
        served = nullptr;
    }
    void StartTask() { client->HandleCheckoutStarted(); }
    // The multiplier is passed straight on to the client. The desk works out no payment itself.
    void FinishTask(float smilePayMultiplier) { client->HandleCheckOutFinished(smilePayMultiplier); }
    Workstations::ICanCheckOut* client = nullptr;
};

// The level's pet factory, which can put every new pet in an aquarium its owner carries.
class AquariumPetFactory : public Pets::IPetFactory {
public:
    // Keeps a reference, so the pet manager must outlive the factory.
    explicit AquariumPetFactory(Pets::PetManager& pets) : _pets(pets) {}
    // Both signals are the pet manager's own, so listeners hear of real pets only; an empty
    // container from noPetNext raises neither.
    engine::Signal<Pet*>& OnPetCreated() override { return _pets.OnPetCreated(); }
    engine::Signal<Pet*>& OnPetDestroyed() override { return _pets.OnPetDestroyed(); }
    Pets::PetSpawnSpec CreatePet(engine::Vector3 position, Pets::PetBreed* breed,
                                 const Services::ServiceCollection& services) override {
        // The failure is checked before a pet is made, so the throw leaves nothing behind. The
        // flag is cleared first, and the next call works again.
        if (failNext) {
            failNext = false;
            throw std::runtime_error("no pet of that breed today");
        }
        if (noPetNext) {
            // A factory that hands back only the container it made.
            noPetNext = false;
            auto* empty =
                engine::GameObject::Create("EmptyAquarium")->AddComponent<Pets::Capital::PetAquarium>();
            return {nullptr, empty};
        }
        Pets::PetSpawnSpec spec = _pets.CreatePet(position, breed, services);
        // Unlike the two failure flags this one stays set. The aquarium takes the pet's place as
        // the carriable, and DestroyPet later recognises it by that.
        if (inAquarium) {
            auto* aquarium =
                engine::GameObject::Create("Aquarium")->AddComponent<Pets::Capital::PetAquarium>();
            aquarium->Setup(spec.Pet);
            spec.Pet->SetOriginalContainer(aquarium);
            spec.Carriable = aquarium;
        }
        return spec;
    }
    void DestroyPet(Pets::PetSpawnSpec spec) override {
        // Counts calls and not pets: a spec holding just an empty container adds one as well.
        ++destroyed;
        // Cast before the pet is destroyed, because without an aquarium the carriable may be the
        // pet itself. The result is null in that case and the clean-up below is skipped.
        auto* aquarium = dynamic_cast<Pets::Capital::PetAquarium*>(spec.Carriable);
        // The pet is null for a container returned by noPetNext. The pet is named as its own
        // carriable, since the aquarium was put around it here and is taken down separately.
        if (spec.Pet != nullptr) _pets.DestroyPet({spec.Pet, spec.Pet});
        if (aquarium != nullptr) {
            aquarium->Dispose();
            engine::GameObject::Destroy(&aquarium->GetGameObject());
        }
    }
    bool inAquarium = false;
    bool failNext = false;
    bool noPetNext = false;
    int destroyed = 0;

private:
    Pets::PetManager& _pets;
};

inline std::filesystem::path ClientFixtures() {
    return std::filesystem::path(PETSHOP_FIXTURES_DIR) / "clients";
}

class ClientWorld {
public:
    // The engine's headless frame: walkers and clients share one clock.
    static constexpr float Frame = 1.0f / 60.0f;

    ClientWorld() {
        // Has to happen before the first pet is made, or Bill would find no such component on it.
        Pets::PetTemplate::RegisterComponent(
            "ClientTestServices", [](engine::GameObject& o) { o.AddComponent<ClientTestServices>(); });
        // Two surfaces that meet at x = 3, where the entrance stands: index 0 reaches from -5 to
        // 3, index 1 from 3 to 30. Slot relies on this order, so the floor comes before the slots.
        nav = engine::GameObject::Create("Navigation")
                  ->AddComponent<Voredude::Navigation::NavigationSystem>(
                      NavigationTest::MakeSurfaces({{{-5, 0}, {3, 0}}, {{3, 0}, {30, 0}}}));
        despawn = Spot("Despawn", -4);
        storeExit = Spot("StoreExit", 0);
        returnPosition = Spot("Return", 2);
        entrance = Spot("Entrance", 3);
        checkIn = Desk<CheckInDesk>("CheckIn", 6, 10);
        checkOut = Desk<CheckOutDesk>("CheckOut", 14, 18);
        dropOff = Slot("DropOff", 20);
        storage = Slot("Storage", 22);
        playPen = Slot("PlayPen", 24);

        auto* shopObject = engine::GameObject::Create("Shop");
        shopObject->AddComponent<Workstations::Cleanable>();
        shop = shopObject->AddComponent<Stations::ShopStation>();
        auto* line = engine::GameObject::Create("ShopLine")->AddComponent<Stations::PetShopQueue>();
        line->SetEnds(Spot("ShopHead", 26), Spot("ShopTail", 28));
        shop->SetQueue(line);
        shop->SetDataSet(stationData.Set("Shop"));
        shop->Setup(0);  // 3 coins a sale

        shopSwitch.SetIsEnabled(true);
        manager = engine::GameObject::Create("Clients")->AddComponent<ClientManager>();
        manager->SetStoreExit(storeExit);
        manager->SetDespawnPoint(despawn);
        manager->SetReturnPosition(returnPosition);
        manager->SetShopEnterPosition(entrance);
        manager->SetShopMechanic(&shopSwitch);
        // Comes after the positions and the shop switch are set. The check-out desk is passed
        // before the check-in desk.
        manager->Setup(&factory, checkOut, checkIn, storage, shop);

        shower = std::make_shared<ServiceType>();
        shower->Setup("shower", "shower");
    }

    // The combined reception desk serves both check-in and check-out from one line at 6..10;
    // checked-in pets go to a cushion of three slots (or as many as given) at 20 that takes the
    // pet type given.
    Stations::NewClientReception* UseReceptionDesk(const Pets::PetType* type, int slots = 3) {
        auto* cushionObject = engine::GameObject::Create("Cushion");
        auto* group = cushionObject->AddComponent<Stations::GenericPetCushionSlotGroup>();
        group->SetWaypoint(Spot("CushionSpot", 20));
        for (int i = 0; i < slots; ++i) {
            auto* slot = engine::GameObject::Create("CushionSlot" + std::to_string(i), cushionObject)
                             ->AddComponent<Stations::GenericPetCushionSlot>();
            // Surface 1 because x = 20 lies beyond the entrance.
            slot->ContainerSlot::Setup({nav->Surfaces()[1], {20, 0, 0}});
            slot->SetAllowedPets({type});
            group->AddSlot(slot);
        }
        cushion = cushionObject->AddComponent<Stations::GenericPetCushion>();
        cushion->SetCushionType(Stations::GenericPetCushion::CushionType::Default);
        cushion->SetDataSet(stationData.Set("Cushion"));
        cushion->Setup(4);
        auto* line = engine::GameObject::Create("ReceptionLine")->AddComponent<Stations::PetShopQueue>();
        line->SetEnds(Spot("ReceptionHead", 6), Spot("ReceptionTail", 10));
        reception = engine::GameObject::Create("Reception")->AddComponent<Stations::NewClientReception>();
        reception->SetDataSet(stationData.Set("Reception"));
        reception->Setup(0);
        reception->Setup(line, {cushion}, storage);
        // Sets the manager up a second time, with one object in both desk roles. The constructor's
        // two desks stay in the scene, but the manager is no longer given them.
        manager->Setup(&factory, reception, reception, storage, shop);
        return reception;
    }

    // A level of these client records ("Tabby" pets wanting "shower"), ending as given.
    std::shared_ptr<Levels::LevelState> Level(const std::string& clients, const std::string& levelEnd,
                                              bool patience = true) {
        Levels::LevelContent content;
        content.FindBreed = [](const std::string& name) -> const Pets::PetBreed* {
            return Pets::PetBreedProvider::GetBreed(name);
        };
        // Captures the world, so the level's lookups must not be used after the world is gone.
        content.FindService = [this](const std::string& name) -> const ServiceType* {
            return name == "shower" ? shower.get() : nullptr;
        };
        content.FindCurrency = [](const std::string& id) {
            return Voredude::Currencies::CurrencyProvider::Find(id);
        };
        // Adds the rules to the content before the LevelState is built from it, since the record
        // names its goal and level end by type.
        Goals::InstallLevelRules(content);
        // Both arguments are pasted in as they are: clients must be a JSON array and levelEnd a
        // JSON object. The burst interval of 0.5 s and the loop pause of 5 s set here are what the
        // tests' timings rest on. The goal of 1000 coins keeps a short test from winning by
        // accident.
        const std::string record =
            std::string(R"({"PatienceEnabled": )") + (patience ? "true" : "false") +
            R"(, "ClientSpawning": {"BurstSpawnInterval": 0.5, "TimeBetweenLoops": 5,
              "ClientDataList": )" +
            clients +
            R"(}, "Goal": {"Type": "EarnCoins", "Amount": 1000}, "DefeatConditions": [],
              "LevelEnd": )" +
            levelEnd + "}";
        return std::make_shared<Levels::LevelState>(0, Levels::LevelRecordReader::ReadRecord(record),
                                                    content);
    }

    // The manager is given a reference, so the world keeps the level alive for it.
    void Begin(const std::shared_ptr<Levels::LevelState>& level) {
        _level = level;
        manager->Begin(*level, level->PatienceEnabled());
    }

    // One frame: the walkers move, then the manager ticks its clients and the schedule.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            pets.engine.RunFrames(1);
            manager->Tick(Frame);
        }
    }
    // Rounds to the nearest frame, because plain truncation could lose one to float division: 0.45
    // s gives 27 frames.
    void Run(float seconds) { Step(static_cast<int>(seconds / Frame + 0.5f)); }
    // Steps until the predicate holds, at most the given seconds; whether it held.
    template <typename Pred>
    bool RunUntil(Pred pred, float seconds = 60) {
        // Tests before each step, so a condition that already holds costs no frame, and once more
        // after the last step. The predicate may run many times and should change nothing.
        for (int i = 0, n = static_cast<int>(seconds / Frame); i < n; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }

    // Needs a client whose pet still exists and whose template carries the component; both
    // pointers are followed unchecked.
    static ClientTestServices& Bill(Client& client) {
        return *client.Pet()->GetComponent<ClientTestServices>();
    }
    Client* Last() const { return manager->Clients().empty() ? nullptr : manager->Clients().back(); }

    template <typename T>
    T* Make(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    Voredude::Waypoint* Spot(const std::string& name, float x) {
        auto* object = engine::GameObject::Create(name);
        object->SetPosition({x, 0, 0});
        return object->AddComponent<Voredude::Waypoint>();
    }
    ContainerSlot* Slot(const std::string& name, float x) {
        auto* object = engine::GameObject::Create(name);
        object->SetPosition({x, 0, 0});
        auto* slot = object->AddComponent<ContainerSlot>();
        // Picks the surface by the seam at x = 3, so a slot at 20 lies on surface 1. One at
        // exactly 3 does too.
        slot->Setup({nav->Surfaces()[x < 3 ? 0 : 1], {x, 0, 0}});
        return slot;
    }
    template <typename T>
    T* Desk(const std::string& name, float head, float tail) {
        // Gives the desk a line of its own with a waypoint at each end. The queue has to be
        // assigned before a client joins, since Join and Leave use it unchecked.
        auto* queue = engine::GameObject::Create(name + "Line")->AddComponent<Stations::PetShopQueue>();
        queue->SetEnds(Spot(name + "Head", head), Spot(name + "Tail", tail));
        auto* desk = engine::GameObject::Create(name)->AddComponent<T>();
        desk->queue = queue;
        return desk;
    }

    // Order matters: the station data is read before the pets' bundles become the current ones.
    workstations_test::FixtureBundle stationData;
    // Declared before the factory, which is built from its pet manager, and so also destroyed
    // after it.
    PetTests::PetTestWorld pets{ClientFixtures()};
    AquariumPetFactory factory{*pets.manager};
    Voredude::ModularMechanic shopSwitch{"shop", "pet_shop_001", 0};
    std::shared_ptr<ServiceType> shower;
    // These pointers are filled in by the constructor, except cushion and reception, which stay
    // null until UseReceptionDesk is called.
    Voredude::Navigation::NavigationSystem* nav = nullptr;
    Voredude::Waypoint* despawn = nullptr;
    Voredude::Waypoint* storeExit = nullptr;
    Voredude::Waypoint* returnPosition = nullptr;
    Voredude::Waypoint* entrance = nullptr;
    CheckInDesk* checkIn = nullptr;
    CheckOutDesk* checkOut = nullptr;
    ContainerSlot* dropOff = nullptr;
    ContainerSlot* storage = nullptr;
    ContainerSlot* playPen = nullptr;
    Stations::ShopStation* shop = nullptr;
    Stations::GenericPetCushion* cushion = nullptr;
    Stations::NewClientReception* reception = nullptr;
    ClientManager* manager = nullptr;

private:
    std::shared_ptr<Levels::LevelState> _level;
};

}  // namespace ClientTests

// The client manager through the level's real schedule: who comes when, what it counts, what it
// records for the second chance, and how the clients go at the end of a level. Also the shipped
// client data and the client records' loaders.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "content/BundleResources.h"
#include "content/BundleResourcesProvider.h"
#include "core/ModularMechanicReference.h"
#include "engine/core/Folders.h"
#include "game/level/rules/clients/ClientTestWorld.h"
#include "level/pets/effects/MovementEffects.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/clients/ClientPatience.h"
#include "level/rules/clients/ClientSpawningBehaviour.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/events/LevelEvents.h"

using namespace ClientTests;
using namespace Voredude::Gameplay::Clients::States;
namespace Events = Voredude::Gameplay::Events;

namespace {

// Puts a comma before each record but the first, so an empty list gives "[]". Each record wants a
// shower, the one service ClientWorld::Level can look up; another name would come back null.
// Records({0, 10}) gives two Tabby records, at 0 and 10 s.
std::string Records(const std::vector<int>& spawnTimes, const std::string& breed = "Tabby") {
    std::string list = "[";
    for (size_t i = 0; i < spawnTimes.size(); ++i) {
        if (i > 0) list += ",";
        list += R"({"SpawnTime": )" + std::to_string(spawnTimes[i]) + R"(, "PetBreed": ")" + breed +
                R"(", "PetServices": ["shower"]})";
    }
    return list + "]";
}

// Registers both handlers on construction and takes the same two off in the destructor, so it must
// be declared after the world whose bus it uses and thus go first. It keeps bare pointers: once a
// client is destroyed, its entry may be counted but not followed.
struct Spawned {
    explicit Spawned(Voredude::KVEventManager& bus) : _bus(bus) {
        bus.AddEventListener<Events::ClientSpawnedEvent>(this, &Spawned::On);
        bus.AddEventListener<Events::ClientsOverEvent>(this, &Spawned::Over);
    }
    ~Spawned() {
        _bus.RemoveEventListener<Events::ClientSpawnedEvent>(this, &Spawned::On);
        _bus.RemoveEventListener<Events::ClientsOverEvent>(this, &Spawned::Over);
    }
    void On(Events::ClientSpawnedEvent* e) { clients.push_back(e->Client()); }
    void Over(Events::ClientsOverEvent*) { ++over; }
    std::vector<Client*> clients;
    int over = 0;

private:
    Voredude::KVEventManager& _bus;
};

}  // namespace

TEST(ClientManager, SpawnsThroughTheLevelScheduleAndCountsServedClients) {
    ClientWorld w;
    Spawned spawned(w.pets.events);
    // Times 0, 0 and 10 make two bursts. With the burst interval of 0.5 s that Level writes, the
    // clients are due in the first frame, half a second later and at about 10 s.
    w.Begin(w.Level(Records({0, 0, 10}), R"({"Type": "Time", "Amount": 60})", /*patience*/ false));
    w.Step();
    EXPECT_EQ(spawned.clients.size(), 1u);
    w.Run(0.5f);
    EXPECT_EQ(spawned.clients.size(), 2u);
    // 1 + 30 + 540 frames are about 9.5 s, still short of the second burst; the 60 frames after
    // them carry the clock past 10 s.
    w.Run(9.0f);
    EXPECT_EQ(spawned.clients.size(), 2u);
    w.Run(1.0f);
    ASSERT_EQ(spawned.clients.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(spawned.clients[i]->SpawnIndex(), i);
        EXPECT_TRUE(spawned.clients[i]->HasStatusEffect<StatusEffects::PatienceDrainingFrozen>());
    }
    EXPECT_EQ(w.manager->CreatedClients(), 3);
    EXPECT_EQ(w.manager->Clients(), spawned.clients);

    // Patience off: nobody runs out however long they wait.
    w.Run(100);
    for (Client* c : w.manager->Clients()) EXPECT_FALSE(c->IsLeavingImpatiently());

    // The first argument is null and no desk has worked, so the count must come from the events
    // themselves: two events, two served.
    w.pets.events.DispatchEvent(Events::ServiceFinishedEvent(nullptr, 10, 0, 0, 0, false));
    w.pets.events.DispatchEvent(Events::ServiceFinishedEvent(nullptr, 10, 0, 0, 0, false));
    EXPECT_EQ(w.manager->ServedClients(), 2);

    // Stopped, the manager hears nothing more of the level.
    w.manager->Stop();
    w.pets.events.DispatchEvent(Events::ServiceFinishedEvent(nullptr, 10, 0, 0, 0, false));
    // This names the real pet of a listed client, so it is the stop, and not an unknown pet, that
    // keeps the owner from setting off to the check-out.
    w.pets.events.DispatchEvent(Events::PetReadyToLeaveEvent(spawned.clients[0]->Pet()));
    EXPECT_EQ(w.manager->ServedClients(), 2);
    EXPECT_FALSE(spawned.clients[0]->IsIn<MovingToCheckOut>());
    EXPECT_TRUE(w.manager->MissedClientSpawnIndices().empty());
}

TEST(ClientManager, AGoalFulfilledStopsNewClientsAndATutorialPauseHoldsThem) {
    ClientWorld w;
    Spawned spawned(w.pets.events);
    w.Begin(w.Level(Records({0, 5}), R"({"Type": "Time", "Amount": 60})", false));
    // Sent before the first tick, so not even the client due at 0 slips in. The 8 s that follow
    // cover both spawn times.
    w.pets.events.DispatchEvent<Events::PauseClientSpawningEvent>();
    w.Run(8);
    EXPECT_TRUE(spawned.clients.empty());
    w.pets.events.DispatchEvent<Events::UnPauseClientSpawningEvent>();
    w.Step();
    EXPECT_EQ(spawned.clients.size(), 1u);
    w.pets.events.DispatchEvent<Events::GoalFulfilledEvent>();
    // 20 s are far more than the second record needs, so its absence is due to the goal and not to
    // a short wait.
    w.Run(20);
    EXPECT_EQ(spawned.clients.size(), 1u);
}

TEST(ClientManager, TheSecondChanceBringsBackTheClientThatLeftImpatiently) {
    ClientWorld w;
    Spawned spawned(w.pets.events);
    // Concerns the pet manager's patience setting. The level below keeps its default, patience on,
    // so it is the owner who gives up.
    w.pets.manager->SetPatienceEnabled(false);
    w.Begin(w.Level(Records({0}), R"({"Type": "Clients", "Amount": 1})"));
    ASSERT_TRUE(w.RunUntil([&] { return spawned.over == 1; }, 120));
    // The entry is the client's spawn index, 0 for the first one created.
    EXPECT_EQ(w.manager->ClientProvider()->MissedClientSpawnIndices(), (std::vector<int>{0}));

    w.pets.events.DispatchEvent<Events::SecondChanceOfferedEvent>();
    w.pets.events.DispatchEvent<Events::SecondChanceAcceptedEvent>();
    // The returning client is due 8 s after acceptance: 474 frames are 7.9 s and bring nobody, 12
    // more reach 8.1 s.
    w.Run(7.9f);
    EXPECT_EQ(spawned.clients.size(), 1u);
    w.Run(0.2f);
    ASSERT_EQ(spawned.clients.size(), 2u);
    // The returning client counts as a new one and takes the next index, although it stands for
    // missed client 0.
    EXPECT_EQ(spawned.clients[1]->SpawnIndex(), 1);
}

TEST(ClientManager, ALevelsEndSendsEveryClientHomeLastCreatedFirstHalfASecondApart) {
    ClientWorld w;
    w.Begin(w.Level(Records({0, 0, 0, 0, 0}), R"({"Type": "Clients", "Amount": 5})", false));
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients().size() == 5; }, 5));
    // A copy, because the manager's own list empties as the clients go, while the order is
    // compared against all five.
    const std::vector<Client*> clients = w.manager->Clients();
    std::vector<Client*> order;
    std::vector<engine::ScopedConnection> connections;
    for (Client* c : clients)
        connections.emplace_back(c->OnLeaving.Connect([&](Client* l) { order.push_back(l); }));

    w.manager->Stop();
    w.manager->SendAllClientsAwayAsync();
    // No frame has run yet: the first departure happens within the call, the others wait their
    // turn.
    EXPECT_EQ(order, (std::vector<Client*>{clients[4]}));
    // 27 frames are 0.45 s, inside the half second, and 6 more make 0.55 s, just past it. The
    // fifth departure is due at 2 s, which the last run passes at 2.05 s.
    w.Run(0.45f);
    EXPECT_EQ(order.size(), 1u);
    w.Run(0.1f);
    EXPECT_EQ(order.size(), 2u);
    w.Run(1.5f);
    EXPECT_EQ(order, (std::vector<Client*>{clients[4], clients[3], clients[2], clients[1], clients[0]}));
    EXPECT_TRUE(w.checkIn->queue->Members().empty());
    // Dropped before the wait in which the clients go away, since the signals are members of the
    // clients.
    connections.clear();
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients().empty(); }));
    EXPECT_EQ(w.factory.destroyed, 5);
}

TEST(ClientManager, DestroyingAllClientsMidWalkLeavesNoQueueNoPetsAndNoListeners) {
    ClientWorld w;
    int petsDestroyed = 0;
    engine::ScopedConnection destroyedPets =
        w.pets.manager->OnPetDestroyed().Connect([&](Pet*) { ++petsDestroyed; });
    w.Begin(w.Level(Records({0, 0, 0}), R"({"Type": "Clients", "Amount": 3})"));
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients().size() == 3; }, 5));
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients()[0]->IsIn<CheckingIn>(); }));
    EXPECT_TRUE(w.manager->Clients()[2]->HasPath());  // still walking
    // The first of the staggered departures has begun and two clients still wait for theirs when
    // everything is destroyed. That pending work has to be dropped as well, or it would reach for
    // clients that are gone.
    w.manager->SendAllClientsAwayAsync();
    w.manager->Stop();  // mid-check-in
    w.manager->DestroyAllClients();
    EXPECT_FALSE(w.manager->HasClients());
    EXPECT_FALSE(w.manager->IsSendingAway());
    EXPECT_EQ(petsDestroyed, 3);
    EXPECT_TRUE(w.checkIn->queue->Members().empty());
    // A CheckInDesk lets go of its client in Leave, so null here shows that the client left
    // through the desk and did not just vanish from the queue.
    EXPECT_EQ(w.checkIn->client, nullptr);
    // The walkers and the queue go on without anybody naming the gone clients.
    w.Run(2);
}

// A client whose object goes without its Dispose (a scene torn down around it) still leaves its
// place in the line: the desk never names a freed client.
TEST(ClientManager, AClientDestroyedWithoutDisposeLeavesTheLine) {
    ClientWorld w;
    w.Begin(w.Level(Records({0, 0}), R"({"Type": "Clients", "Amount": 2})"));
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients().size() == 2; }, 5));
    // Nobody works the desk, so the first client keeps its place and both are still members of the
    // line.
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients()[1]->IsIn<CheckingIn>(); }));
    Client* second = w.manager->Clients()[1];
    ASSERT_EQ(w.checkIn->queue->Members().size(), 2u);
    engine::GameObject::Destroy(&second->GetGameObject());
    // Runs the engine alone and not Step, so the manager does not tick: the client's own teardown
    // has to take it out of the line.
    w.pets.engine.RunFrames(1);
    ASSERT_EQ(w.checkIn->queue->Members().size(), 1u);
    EXPECT_NE(w.checkIn->queue->Members()[0], static_cast<Voredude::Gameplay::Stations::ICanQueue*>(second));
}

TEST(ClientManager, AFailedPetOrClientLosesOnlyThatClientAndLeavesNothingBehind) {
    ClientWorld w;
    Spawned spawned(w.pets.events);
    // A running balance, up on creation and down on destruction, so a pet left behind by a failed
    // client would show as more than 1 at the end.
    int pets = 0;
    engine::ScopedConnection created = w.pets.manager->OnPetCreated().Connect([&](Pet*) { ++pets; });
    engine::ScopedConnection destroyed = w.pets.manager->OnPetDestroyed().Connect([&](Pet*) { --pets; });
    w.factory.failNext = true;  // the first pet cannot be made
    w.Begin(w.Level(Records({0, 0, 0}), R"({"Type": "Clients", "Amount": 3})"));
    w.Step();
    EXPECT_TRUE(spawned.clients.empty());
    EXPECT_TRUE(w.manager->Clients().empty());
    w.factory.noPetNext = true;  // the second comes back without a pet: no client, its container goes back
    w.Run(0.5f);
    EXPECT_TRUE(spawned.clients.empty());
    // The first attempt threw and returned nothing to give back, so this one call is for the empty
    // container.
    EXPECT_EQ(w.factory.destroyed, 1);
    w.Run(0.6f);
    ASSERT_EQ(spawned.clients.size(), 1u);  // the rest of the burst comes
    EXPECT_EQ(pets, 1);
    EXPECT_EQ(w.manager->CreatedClients(), 1);
    // Failed attempts use up no spawn index: the client of the third record is number 0.
    EXPECT_EQ(spawned.clients[0]->SpawnIndex(), 0);
}

TEST(ClientData, RemoteRecordReplacesBothValuesAndBadDataIsNamed) {
    ClientData data = ClientData::FromJson(nlohmann::json::parse(R"({"BasePatience": 12, "Speed": 3})"));
    EXPECT_FLOAT_EQ(data.BasePatience(), 12);
    EXPECT_FLOAT_EQ(data.PostCheckOutSpeedMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(data.OwnerReturnTimeTolerance, 20);
    // Present, the record wins for both, its own default included.
    data.SetRemoteData(
        ClientRemoteData::FromJson(nlohmann::json::parse(R"({"CheckoutSpeedMultiplier": 2})")));
    // The remote record names no BasePatience, yet the 12 from above gives way to the record's
    // default of 20. Local values do not fill its gaps.
    EXPECT_FLOAT_EQ(data.BasePatience(), 20);
    EXPECT_FLOAT_EQ(data.PostCheckOutSpeedMultiplier(), 2);

    // Pairs a bad record with the text its error must contain, down to list index and key, so that
    // whoever edits the data can find the spot.
    const struct {
        const char* json;
        const char* names;
    } bad[] = {
        {R"({"ClientTemplates": []})", "ClientTemplates"},
        {R"({"ClientTemplates": [{"Data": {}}]})", "ClientTemplates[0].Name"},
        {R"({"ClientTemplates": [{"Name": "A", "Data": {"Speed": "fast"}}]})",
         "ClientTemplates[0].Data.Speed"},
        {R"({"ClientTemplates": [{"Name": "A"}], "SendOwnerToPickupInterval": -1})",
         "SendOwnerToPickupInterval"},
        {R"({"ClientTemplates": [{"Name": "A", "Data": {"AnimationData": {"Durations": {"x": "long"}}}}]})",
         "AnimationData.Durations.x"},
    };
    // Only std::runtime_error is caught. The JSON library's own exceptions do not derive from it,
    // so a raw type error would fail the test instead of passing for a named one.
    for (const auto& entry : bad) {
        try {
            ClientManagerData::FromJson(nlohmann::json::parse(entry.json));
            ADD_FAILURE() << entry.json << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(entry.names), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ClientRemoteData::FromJson(nlohmann::json::parse(R"({"BasePatience": "x"})")),
                 std::runtime_error);
}

TEST(ClientData, TheShippedBundlesHoldTheClientTemplatesAndTheShopSwitch) {
    // The path and the provider are static settings shared with later tests in the process, which
    // is why both are put back at the end.
    engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
    auto provider = std::make_unique<ZizivodiVuruv::AssetBundleSimplified::BundleResourcesProvider>();
    provider->Init();
    ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(std::move(provider));
    auto data = ClientManager::LoadData();
    ASSERT_NE(data, nullptr);
    EXPECT_GE(data->ClientTemplates.size(), 1u);
    EXPECT_FLOAT_EQ(data->SendOwnerToPickupInterval, 0.5f);
    for (const auto& t : data->ClientTemplates) EXPECT_FLOAT_EQ(t.Data->BasePatience(), 30) << t.Name;
    Voredude::ModularMechanic* shop = ClientManager::DefaultShopMechanic().Load();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->MechanicKey(), "shop");
    ZizivodiVuruv::AssetBundleSimplified::BundleResources::SetProviderForTesting(nullptr);
    engine::Folders::SetStreamingAssetsPath({});
}

TEST(ClientManager, NearTheEndOfATimedLevelCheckOutsAndOwnersSentForPickUpWalkFasterOnce) {
    ClientWorld w;
    w.pets.manager->SetPatienceEnabled(false);
    w.Begin(w.Level(Records({0, 0}), R"({"Type": "Time", "Amount": 45})", false));
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients().size() == 2; }, 2));
    Client& early = *w.manager->Clients()[0];
    Client& late = *w.manager->Clients()[1];
    for (Client* c : {&early, &late}) {
        // Both conditions count: StartTask calls through the desk's client pointer, which is null
        // until a client has begun its check-in.
        ASSERT_TRUE(w.RunUntil([&] { return c->IsIn<CheckingIn>() && w.checkIn->client != nullptr; }, 10));
        w.checkIn->StartTask();
        w.checkIn->FinishTask(c == &early ? w.dropOff : w.playPen);
    }
    // The early owner is called back at once and waits at the check-out, unserved.
    w.pets.events.DispatchEvent(Events::PetReadyToLeaveEvent(early.Pet()));
    ASSERT_TRUE(w.RunUntil([&] { return early.IsCheckingOut(); }, 14));
    EXPECT_FALSE(w.manager->ShouldBoostCheckOut());
    EXPECT_FALSE(early.HasStatusEffect<StatusEffects::SpeedBonus>());
    const float speed = early.Mover()->Speed().Value();

    ASSERT_TRUE(w.RunUntil([&] { return w.manager->ShouldBoostCheckOut(); }, 20));
    w.Step();
    EXPECT_TRUE(early.HasStatusEffect<StatusEffects::SpeedBonus>());
    EXPECT_GT(early.Mover()->Speed().Value(), speed);
    EXPECT_FALSE(late.HasStatusEffect<StatusEffects::SpeedBonus>());

    // Sent for pick-up from now on, an owner gets the bonus when it is sent; nobody gets it twice.
    ASSERT_TRUE(w.RunUntil([&] { return late.IsIn<Idle>(); }, 20));
    w.pets.events.DispatchEvent(Events::PetReadyToLeaveEvent(late.Pet()));
    // No step lies between the event and this check, so the bonus comes from being sent and not
    // from a later tick.
    EXPECT_TRUE(late.HasStatusEffect<StatusEffects::SpeedBonus>());
    // Read with the bonus already in place, so that a second helping from the repeated event would
    // show as a higher speed.
    const float boosted = early.Mover()->Speed().Value();
    w.pets.events.DispatchEvent(Events::PetReadyToLeaveEvent(early.Pet()));
    EXPECT_FLOAT_EQ(early.Mover()->Speed().Value(), boosted);
}

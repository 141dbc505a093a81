// The gameplay events on the real bus: signals without an object, refilled shared events, the
// outcome events' derived values, and the upgrade events' own copy of their record.
#include <gtest/gtest.h>

#include <vector>

#include "core/KVEventManager.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/events/UpgradeEvents.h"

using namespace Voredude::Gameplay;
using namespace Voredude::Gameplay::Events;

namespace {

struct Listener {
    std::vector<bool> giveUpsWithObject;
    std::vector<int> baseCosts;
    // Kept only to compare identity: a shared event is refilled between dispatches, so its values
    // cannot be read back from here later.
    std::vector<Events::ServiceFinishedEvent*> serviceEvents;
    // A signal dispatched without an object arrives as null, so only its presence is noted and it
    // is never dereferenced.
    void GiveUp(LevelGiveUpEvent* e) { giveUpsWithObject.push_back(e != nullptr); }
    void Service(ServiceFinishedEvent* e) {
        serviceEvents.push_back(e);
        // Copied during delivery. Read through the stored pointers after both dispatches, the cost
        // would be 12 twice instead of 30 and 12.
        baseCosts.push_back(e->BaseCost());
    }
};

}  // namespace

TEST(GameplayEvents, SignalsCarryNoObjectAndRefilledEventsCarryTheLatestValues) {
    Voredude::KVEventManager bus;
    Listener listener;
    bus.AddEventListener<LevelGiveUpEvent>(&listener, &Listener::GiveUp);
    bus.AddEventListener<ServiceFinishedEvent>(&listener, &Listener::Service);
    bus.DispatchEvent<LevelGiveUpEvent>();
    EXPECT_EQ(listener.giveUpsWithObject, (std::vector<bool>{false}));

    // Made-up addresses that serve only as distinct identities. They are compared and never
    // dereferenced, which spares the test from building clients.
    auto* first = reinterpret_cast<Clients::Client*>(0x10);
    auto* second = reinterpret_cast<Clients::Client*>(0x20);
    ServiceFinishedEvent shared;
    shared.Setup(first, 30, 5, 2, 0, true);
    bus.DispatchEvent(shared);
    shared.Setup(second, 12, 0, 0, 3, false);
    bus.DispatchEvent(shared);
    EXPECT_EQ(listener.baseCosts, (std::vector<int>{30, 12}));
    ASSERT_EQ(listener.serviceEvents.size(), 2u);
    // Both deliveries passed the very same object, so a listener that needs the values later must
    // copy them.
    EXPECT_EQ(listener.serviceEvents[0], listener.serviceEvents[1]);
    EXPECT_EQ(shared.Client(), second);
    EXPECT_FALSE(shared.DidSmile());
    EXPECT_EQ(shared.BoosterBonus(), 3);
    // The bus holds the address of a local listener, so each registration is taken back with the
    // same event type and method.
    bus.RemoveEventListener<LevelGiveUpEvent>(&listener, &Listener::GiveUp);
    bus.RemoveEventListener<ServiceFinishedEvent>(&listener, &Listener::Service);
}

TEST(GameplayEvents, OutcomesDeriveTheirValuesAndUpgradesKeepTheirRecord) {
    PlayerGameplayStats stats{4, 3, 6, 1, 100, 20, 10, 5};
    LevelWonEvent won(nullptr, stats);
    // The sum of the last four numbers: 100 + 20 + 10 + 5 = 135. Stars, smiles and served clients
    // are the first three, unchanged.
    EXPECT_EQ(won.EarnedCoins(), 135);
    EXPECT_EQ(won.EarnedStars(), 4);
    EXPECT_EQ(won.EarnedSmiles(), 3);
    EXPECT_EQ(won.ServedClients(), 6);
    EXPECT_FALSE(LevelDefeatEvent(nullptr, nullptr, stats).LoseByGiveUp());
    EXPECT_TRUE(GoalNotReachedEvent(nullptr, nullptr, stats, true).LoseByGiveUp());

    Save::UpgradeSaveData::Data record;
    record.DataSetId = "grooming";
    record.PetShopKey = "pet_shop_002";
    record.Level = 3;
    UpgradeDeliveredEvent delivered(record);
    // The previous level of -1 has to come back as it was given, without being clamped to zero.
    UpgradeClaimedEvent claimed(record, -1);
    // Changed after both events were built. An event that kept a reference would now report 9
    // instead of 3.
    record.Level = 9;
    EXPECT_EQ(delivered.Upgrade().Level, 3);
    EXPECT_EQ(delivered.PetShopKey(), "pet_shop_002");
    EXPECT_EQ(claimed.Upgrade().DataSetId, "grooming");
    EXPECT_EQ(claimed.PreviousLevel(), -1);
}

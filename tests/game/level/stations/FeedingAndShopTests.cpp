/*
 * Runs the food dispensers and the shop counter by hand, without a level or a worker. Dispensers
 * hand out items from a queue that refills itself and price them at the station's current level.
 * The shop sells to the client at the head of its line until the stock is gone, then needs a
 * resupply task before it can sell again. TestShopper records what the shop tells it, so the tests
 * can check who was served and charged.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "StationTestSupport.h"
#include "core/IHasStatusEffects.h"
#include "core/StatusEffectsComponent.h"
#include "level/pets/Patience.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/stations/feeding/FeedingStations.h"
#include "level/stations/shop/ShopStation.h"

using namespace stations_test;
using Voredude::Gameplay::Workstations::GameplayTask;

namespace {

// A client as the counter sees it: it queues, shops, and has patience and status effects.
class TestShopper : public Voredude::Entity,
                    public ICanQueue,
                    public ICanShop,
                    public Voredude::IHasStatusEffects {
public:
    void HandleQueuePositionUpdated(const PositionInQueue& p) override { index = p.Index; }
    void HandleFirstInQueue() override { first = true; }
    void HandleShoppingStarted() override { ++started; }
    void HandleShoppingFinished(int cost) override { paid.push_back(cost); }
    Voredude::StatusEffects::StatusEffectsComponent& StatusEffects() override { return effects; }

    int index = -1, started = 0;
    bool first = false;
    std::vector<int> paid;
    Voredude::StatusEffects::StatusEffectsComponent effects{this};
};

class FeedingAndShop : public StationWorld {
protected:
    // The data set goes in before Setup, which puts the station at the given level of that data.
    template <typename T>
    T* MakeDispenser(const std::string& dataSet, int level) {
        auto* station = engine::GameObject::Create(dataSet)->AddComponent<T>();
        station->SetDataSet(bundle_.Set(dataSet));
        station->Setup(level);
        return station;
    }
};

}  // namespace

TEST_F(FeedingAndShop, DispensersRefillAndPriceAtTheCurrentLevel) {
    auto* birdseed = MakeDispenser<BirdseedStation>("Birdseed", 0);
    auto* hands = MakeHands();
    std::set<ICarriableObject*> handedOut;
    std::string reason;
    for (int i = 0; i < 5; ++i) {
        // Object() shows the item that is next in line without taking it; there must be one before
        // every Get.
        ASSERT_NE(birdseed->Object(), nullptr);
        auto* item = dynamic_cast<Birdseed*>(birdseed->Get(hands, reason));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(reason.empty());
        EXPECT_TRUE(item->GetGameObject().ActiveSelf());
        EXPECT_EQ(item->ServiceCost(), 2);
        handedOut.insert(item);
    }
    // The fifth one refilled the queue with five new items.
    EXPECT_EQ(birdseed->Count(), 5u);
    // The next item is none of the five handed out, so a refill makes new objects instead of
    // offering again those that are already in use.
    EXPECT_EQ(handedOut.count(birdseed->Object()), 0u);
    // The queue was refilled at level 0, yet its next item costs 3 and not 2: the price follows
    // the level at the time of handing out, not at the time of filling.
    birdseed->UpdateLevel(1);
    EXPECT_EQ(dynamic_cast<Birdseed*>(birdseed->Get(hands, reason))->ServiceCost(), 3);
    EXPECT_EQ(Voredude::Gameplay::Stations::BirdseedStation::QueueSize, 5);
    // Dispensers take nothing back. CanStore refuses and gives a reason, while calling Store
    // regardless throws.
    EXPECT_FALSE(birdseed->CanStore(hands->Object(), reason));
    EXPECT_EQ(reason, "Generic");
    EXPECT_THROW(birdseed->Store(nullptr), std::logic_error);
    EXPECT_FALSE(birdseed->IsInteractable());  // no feature switch: closed

    auto* biscuits = engine::GameObject::Create("Biscuit")->AddComponent<BiscuitStation>();
    // The pool size is set before Setup, which fills the queue with that many items.
    biscuits->SetPoolSize(3);
    biscuits->SetDataSet(bundle_.Set("Biscuit"));
    biscuits->Setup(1);
    EXPECT_EQ(biscuits->Count(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dynamic_cast<Biscuit*>(biscuits->Get(hands, reason))->ServiceCost(), 3);
        // With a pool of 3 the counts after each Get are 2, 1 and 3: taking the last item refills
        // the queue at once, so it is not seen empty.
        EXPECT_EQ(biscuits->Count(), i < 2 ? static_cast<size_t>(2 - i) : 3u);
    }
}

TEST_F(FeedingAndShop, TheShopSellsItsStockTurnsDirtyAndIsResupplied) {
    auto* object = engine::GameObject::Create("Shop");
    object->AddComponent<Voredude::Gameplay::Workstations::Cleanable>();
    auto* queue = engine::GameObject::Create("Line")->AddComponent<PetShopQueue>();
    auto* shop = object->AddComponent<ShopStation>();
    shop->SetQueue(queue);
    shop->SetDataSet(bundle_.Set("Shop"));
    std::vector<int> stock;
    // Connected before Setup so that the opening stock of 4 is recorded too.
    engine::ScopedConnection s = shop->OnStockChanged.Connect([&](int value) { stock.push_back(value); });
    shop->Setup(0);  // four sales, 3 coins each
    struct Requests {
        void On(Events::CheckInRequestedEvent*) { ++count; }
        int count = 0;
    } requests;
    bus_.Bus().AddEventListener<Events::CheckInRequestedEvent>(&requests, &Requests::On);

    auto* client = engine::GameObject::Create("Client")->AddComponent<TestShopper>();
    auto* patience = client->GetGameObject().AddComponent<Voredude::Gameplay::Patience>();
    patience->Setup(60.f);
    const float normal = patience->PatienceDecay().Value();
    // A level of 60 seconds squeezed into 25 makes patience decay 60 / 25 = 2.4 times as fast.
    shop->Join(client);
    // While it queues here each patience level lasts the shop's 25 seconds.
    EXPECT_FLOAT_EQ(patience->PatienceDecay().Value(), normal * 60.f / 25.f);
    EXPECT_TRUE(client->first);
    EXPECT_FALSE(shop->Task()->CanPerform());  // nobody asked yet
    // Being first in line is not enough for a sale; the client also has to ask, which sends one
    // check-in request over the bus. This single request carries through all four sales below.
    shop->Request(client);
    EXPECT_EQ(requests.count, 1);
    // Someone joining the line and giving up during a sale leaves the sale to its client.
    auto* other = engine::GameObject::Create("Other")->AddComponent<TestShopper>();
    shop->Join(other);

    for (int sale = 0; sale < 4; ++sale) {
        EXPECT_TRUE(shop->Task()->CanPerform()) << sale;
        shop->Task()->Begin();
        // The other shopper leaves between Begin and Perform, while the sale is under way, and the
        // client must still be the one who pays.
        if (sale == 0) shop->Leave(other);
        shop->Task()->Perform(2.5f);
    }
    EXPECT_TRUE(other->paid.empty());
    EXPECT_EQ(client->started, 4);
    EXPECT_EQ(client->paid, (std::vector<int>{3, 3, 3, 3}));
    EXPECT_TRUE(shop->IsEmpty());
    // The client is still waiting and has asked, so it is the empty stock that blocks the sale.
    EXPECT_FALSE(shop->Task()->CanPerform());

    // The resupply is the cleanable's job for a worker.
    std::vector<GameplayTask*> tasks;
    // With the shop empty exactly one task is on offer, and it is not the sale.
    shop->GetAvailableTasks(tasks);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_NE(tasks[0], shop->Task());
    tasks[0]->Begin();
    tasks[0]->Perform(5.f);
    EXPECT_FALSE(shop->IsEmpty());
    EXPECT_EQ(shop->Stock(), 4);
    // The client kept its place and its request through the resupply, so selling can go on without
    // asking again.
    EXPECT_TRUE(shop->Task()->CanPerform());

    shop->Leave(client);
    EXPECT_FALSE(shop->HasClient());
    // Leaving takes the shop's effect off again and brings the decay back to its starting value.
    EXPECT_FLOAT_EQ(patience->PatienceDecay().Value(), normal);
    shop->Task()->Begin();  // a sale begun without a client changes nothing for anybody
    shop->Stop();
    // Setup gives 4, the sales count down to 0 and the resupply brings 4 back. The repeated 4
    // shows that the signal can also fire when the stock has not changed, so listeners must not
    // take each call for a change.
    EXPECT_EQ(stock, (std::vector<int>{4, 3, 2, 1, 0, 4, 4}));
    // The bus belongs to the fixture and outlives this local listener, so the listener must be
    // removed before the test returns.
    bus_.Bus().RemoveEventListener<Events::CheckInRequestedEvent>(&requests, &Requests::On);
}

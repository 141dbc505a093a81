// The services of a new pet (stations present or absent, random placeholders) and the
// counters a client pays from.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "BuildPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/level/pets/PetTestWorld.h"
#include "level/rules/pets/PetPatienceLevel.h"
#include "level/rules/pets/services/PetServiceWeights.h"
#include "level/rules/pets/services/PetServices.h"
#include "level/rules/pets/services/ServiceManager.h"
#include "level/rules/pets/services/ServiceTypeProvider.h"
#include "level/rules/pets/services/ServicingBehaviour.h"
#include "level/stations/services/PetServiceStation.h"
#include "level/workstations/IWorkstation.h"

using namespace PetTests;
using Voredude::Gameplay::Services::ServiceCollection;
using Voredude::Gameplay::Services::ServiceTypeProvider;

namespace {

std::filesystem::path KindsFixture() {
    return std::filesystem::path(PETSHOP_FIXTURES_DIR) / "pet-kinds";
}

// Service types sit in a process-wide provider. The member world is built before the constructor's
// body runs, so clearing there makes the next lookup read from the fixture folder, and clearing at
// the end leaves nothing for other tests.
class ServiceChoiceTest : public ::testing::Test {
protected:
    ServiceChoiceTest() { ServiceTypeProvider::Clear(); }
    ~ServiceChoiceTest() override { ServiceTypeProvider::Clear(); }

    static const ServiceType* S(const std::string& name) { return ServiceTypeProvider::GetService(name); }
    static std::vector<const ServiceType*> List(const std::vector<std::string>& names) {
        std::vector<const ServiceType*> services;
        // An unknown name puts a null in the list, and Names reads through each pointer, so tests
        // that use both must keep to names the bundle has. The placeholder "random" is looked up
        // in the same way as a real service.
        for (const auto& name : names) services.push_back(S(name));
        return services;
    }
    static std::vector<std::string> Names(const std::vector<const ServiceType*>& services) {
        std::vector<std::string> names;
        for (const ServiceType* service : services) names.push_back(service->Name());
        return names;
    }

    PetTestWorld world{KindsFixture()};
};

}  // namespace

TEST_F(ServiceChoiceTest, TheBundleServicesAndTheBreedsWeightsAreRead) {
    ASSERT_EQ(ServiceTypeProvider::Services().size(), 5u);
    ASSERT_NE(S("wash"), nullptr);
    EXPECT_EQ(S("nope"), nullptr);
    PetServiceWeights weights =
        PetServiceWeights::FromJson(PetBreedProvider::GetBreed("Rex")->ServiceWeights());
    EXPECT_EQ(Names(weights.GetServices()), (std::vector<std::string>{"wash", "groom"}));
    EXPECT_TRUE(weights.HasService(S("groom")));
    EXPECT_FLOAT_EQ(weights.GetWeightForService(S("wash")), 2);
    // A service the breed does not list has weight -1, which cannot be mistaken for a listed one.
    EXPECT_FLOAT_EQ(weights.GetWeightForService(S("treat")), -1);
}

TEST_F(ServiceChoiceTest, ServicesFollowTheStationsAndRandomPlaceholdersTakeTheBreedsServices) {
    // One row gives the services with a station, the services the client's collection asks for,
    // and what the pet should end up with. The error text is matched against the log when a row
    // has one.
    struct Case {
        const char* name;
        const char* breed;
        std::vector<std::string> available;
        std::vector<std::string> collection;
        std::vector<std::string> expected;  // as a set when `anyOrder`
        bool anyOrder = false;
        const char* error = nullptr;
    };
    // A fixed service without a station is dropped with an error, while a placeholder passes over
    // it. In a collection of wash and random, wash is taken already, so the placeholder can only
    // become groom. With two placeholders treat is available too, but Rex does not list it, so
    // both of his services are used.
    const Case cases[] = {
        {"all present", "Rex", {"wash", "groom"}, {"wash", "groom"}, {"wash", "groom"}},
        {"a station absent",
         "Rex",
         {"wash"},
         {"wash", "groom"},
         {"wash"},
         false,
         "Service 'Groom' is present in servicing behaviour, but is not available"},
        {"no station at all",
         "Rex",
         {},
         {"groom"},
         {},
         false,
         "No compatible services found! Check level configuration"},
        {"random fills what is missing", "Rex", {"wash", "groom"}, {"wash", "random"}, {"wash", "groom"}},
        {"random skips an absent station", "Rex", {"wash"}, {"random"}, {"wash"}},
        {"two randoms take both",
         "Rex",
         {"wash", "groom", "treat"},
         {"random", "random"},
         {"wash", "groom"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created inside the loop, so an error logged by one row cannot satisfy the next.
        engine::LogCapture log;
        ServicingBehaviour behaviour;
        behaviour.Setup(List(c.available));
        auto generated =
            behaviour.GeneratePet(PetBreedProvider::GetBreed(c.breed), ServiceCollection(List(c.collection)));
        std::vector<std::string> names = Names(generated.Services);
        std::vector<std::string> expected = c.expected;
        // Which placeholder gets which service is left to chance, so both sides are sorted before
        // they are compared.
        if (c.anyOrder) {
            std::sort(names.begin(), names.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(names, expected);
        if (c.error != nullptr) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        }
    }
}

TEST_F(ServiceChoiceTest, AnUnresolvablePlaceholderLosesOnlyThatPetAndTheLogNamesIt) {
    ServicingBehaviour behaviour;
    behaviour.Setup(List({"wash", "groom"}));
    // The breed lists only wash, which the pet already wants.
    try {
        behaviour.GeneratePet(PetBreedProvider::GetBreed("Bulky"),
                              ServiceCollection(List({"wash", "random"})));
        ADD_FAILURE() << "no exception";
    } catch (const InvalidManualServicingConfigurationException& error) {
        // The text is compared exactly, including the comma and the spaces after the last name.
        EXPECT_EQ(std::string(error.what()), "Couldn't resolve collection '{ wash, random,  }'");
    }

    // Through the pet manager: that client gets no pet, nothing is left behind, the next comes.
    auto* services = world.Make<ServiceManager>("Services");
    // Begin hands the behaviour the services of the stations it is given, here none, so the list
    // is set again afterwards. In the other order the behaviour would be left without any service.
    services->Begin({}, &behaviour);
    behaviour.Setup(List({"wash", "groom"}));
    world.manager->Setup(services, nullptr);
    engine::LogCapture log;
    // The exception still reaches the caller after it has been logged, and no spec of the
    // half-made pet stays in the manager.
    EXPECT_THROW(world.manager->CreatePet({}, PetBreedProvider::GetBreed("Bulky"),
                                          ServiceCollection(List({"wash", "random"}))),
                 InvalidManualServicingConfigurationException);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Couldn't resolve collection '{ wash, random,  }'"));
    EXPECT_TRUE(world.manager->PetSpecs().empty());
    // The same manager and behaviour are used again, which shows that the failed call did not
    // disturb them.
    Pet* next =
        world.manager->CreatePet({}, PetBreedProvider::GetBreed("Rex"), ServiceCollection(List({"random"})))
            .Pet;
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(world.manager->PetSpecs().size(), 1u);
    // The behaviour is a local of this test while the world outlives it, so the service manager is
    // stopped before the behaviour goes.
    services->Stop();
}

namespace {

// Stands in for a workstation that also offers a service. The service type is the one answer that
// matters; the rest satisfies the interface.
class ServiceStation : public engine::Behaviour,
                       public Voredude::Gameplay::Workstations::IWorkstation,
                       public Voredude::Gameplay::Stations::IServiceStation {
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
    const Voredude::Gameplay::ServiceType* ServiceType() const override { return service; }
    // Null until the test sets it, which has to happen before the manager begins with the station.
    const Voredude::Gameplay::ServiceType* service = nullptr;
};

}  // namespace

TEST_F(ServiceChoiceTest, TheManagerOffersTheServicesOfTheShopsServiceStations) {
    auto* wash = world.Make<ServiceStation>("Wash");
    wash->service = S("wash");
    auto* groom = world.Make<ServiceStation>("Groom");
    groom->service = S("groom");
    ServicingBehaviour behaviour;
    auto* services = world.Make<ServiceManager>("Services");
    services->Begin({wash, groom}, &behaviour);
    // The manager asks the stations for their services and passes them on in station order.
    EXPECT_EQ(Names(behaviour.AvailableServices()), (std::vector<std::string>{"wash", "groom"}));
    services->Stop();
}

// Counters --------------------------------------------------------------------------------

namespace {

// Puts patience and services on a plain object without a pet manager, so a test sets the level,
// the queue and the payments itself.
class PetServicesTest : public ::testing::Test {
protected:
    PetServicesTest() {
        object = engine::GameObject::Create("Pet", world.engine.Scenes().ActiveScene());
        patience = object->AddComponent<PetPatience>();
        services = object->AddComponent<PetServices>();
        wash.Setup("wash", "Wash");
        groom.Setup("groom", "Groom");
        wish.Setup("wish", "Wish");
        // The flag keeps this service out of the count of non-wish services.
        wish.SetIsWishService(true);
    }
    void UseLevel(float multiplier, bool heart) {
        level.Setup(multiplier, heart);
        // The meter gets a single level, so its multiplier and heart apply to whatever is serviced
        // next. The level is passed by address and therefore lives in the fixture.
        patience->Setup(10, {&level});
    }

    PetTestWorld world;
    engine::GameObject* object = nullptr;
    PetPatience* patience = nullptr;
    PetServices* services = nullptr;
    ServiceType wash, groom, wish;
    PetPatienceLevel level;
};

}  // namespace

TEST_F(PetServicesTest, ThePrizeRoundsHalvesToEvenAndOnlyARaiseCountsAsHeartBonus) {
    struct Case {
        float multiplier;
        int cost;
        int bonus;
    };
    // The bonus is the rounded product minus the cost. 1.5 x 5 is 7.5, rounded to 8, bonus 3; 1.5
    // x 3 is 4.5, rounded to 4, bonus 1; 2.5 x 1 gives 2, bonus 1; 2.5 x 3 gives 8, bonus 5. At
    // 0.5 x 5 the product is below the cost, and the bonus is 0 instead of negative.
    const Case cases[] = {{1.5f, 5, 3}, {1.5f, 3, 1}, {2.5f, 1, 1}, {2.5f, 3, 5}, {1.0f, 7, 0}, {0.5f, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multiplier << " x " << c.cost);
        // Totals add up over a pet's services, so each row needs a component that has not been
        // paid yet.
        auto* one = engine::GameObject::Create("One", world.engine.Scenes().ActiveScene())
                        ->AddComponent<PetServices>();
        UseLevel(c.multiplier, true);
        one->Setup({&wash}, *patience);
        one->HandleServiced(&wash, c.cost);
        EXPECT_EQ(one->HeartBonusCoins(), c.bonus);
        EXPECT_EQ(one->TotalServicesCost(), c.cost);
        // The heart comes from the level's flag, so it is counted even in the rows where the bonus
        // is 0.
        EXPECT_EQ(one->Hearts(), 1);
    }
}

TEST_F(PetServicesTest, TheQueueMovesOnAndOnlyTheCurrentServiceCounts) {
    UseLevel(1.5f, false);
    std::vector<std::string> said;
    // The handlers are connected before Setup because Setup already announces the first service.
    services->OnCurrentServiceChanged().Connect(
        [&](const ServiceType* s) { said.push_back("now " + s->Name()); });
    services->OnServiceFinished().Connect([&](const ServiceType* s, bool heart) {
        said.push_back("done " + s->Name() + (heart ? " heart" : ""));
    });
    services->OnAllServicesFinished().Connect([&] { said.push_back("all"); });
    services->Setup({&wash, &wish, &groom}, *patience);
    EXPECT_EQ(services->TotalNonWishServices(), 2);
    EXPECT_TRUE(services->NeedsService(&wash));

    // Groom is in the queue but not at its head, so the payment is ignored and the queue stays
    // where it is.
    services->HandleServiced(&groom, 10);  // not wanted now
    EXPECT_EQ(services->TotalServicesCost(), 0);
    services->HandleServiced(&wash, 4);
    services->SkipService();  // the wish ran out: nothing paid
    services->HandleServiced(&groom, 2);
    // The queue moves on before the finished service is announced: "now wish" comes before "done
    // wash", and "all" before "done groom". A listener to the finished event therefore sees the
    // next state already. The skipped wish has no "done" entry.
    EXPECT_EQ(said, (std::vector<std::string>{"now wash", "now wish", "done wash", "now groom", "all",
                                              "done groom"}));
    EXPECT_EQ(services->TotalServicesCost(), 6);
    // At 1.5 the 4 coins become 6 and the 2 coins become 3, so the bonuses are 2 and 1; the total
    // above holds the plain costs, 4 and 2.
    EXPECT_EQ(services->HeartBonusCoins(), 2 + 1);
    EXPECT_EQ(services->Hearts(), 0);
    EXPECT_FALSE(services->NeedsAnyServices());

    bool allAtOnce = false;
    auto* none =
        engine::GameObject::Create("None", world.engine.Scenes().ActiveScene())->AddComponent<PetServices>();
    // With nothing to do the pet is finished inside Setup itself, so a handler connected
    // afterwards would miss the event.
    none->OnAllServicesFinished().Connect([&] { allAtOnce = true; });
    none->Setup({}, *patience);
    EXPECT_TRUE(allAtOnce);
    EXPECT_FALSE(none->NeedsAnyServices());
}

// The client schedule: bursts, intervals, loops, the two end rules, the second chance's spacing,
// and what a client that cannot be created costs; and the payment of a client.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "engine/core/Log.h"
#include "level/pets/ServiceType.h"
#include "level/rules/clients/ClientPayment.h"
#include "level/rules/clients/ClientSpawningBehaviour.h"
#include "level/rules/events/LevelEvents.h"

using namespace Voredude::Gameplay;
using namespace Voredude::Gameplay::Clients;

namespace {

// The three services are made on first use and live as long as the process, so specs can hold
// plain pointers to them. An index outside 0 to 2 throws from at(); a negative one turns into a
// huge size_t and throws too.
const ServiceType* Service(int i) {
    static std::vector<std::unique_ptr<ServiceType>> services = [] {
        std::vector<std::unique_ptr<ServiceType>> list;
        for (const char* name : {"shower", "grooming", "feeding"}) {
            list.push_back(std::make_unique<ServiceType>());
            list.back()->Setup(name, name);
        }
        return list;
    }();
    return services.at(static_cast<size_t>(i)).get();
}

// Takes the first services of the table in order, so Spec(0, 2) wants shower and grooming. More
// than three throws in Service. The count matters for the second chance, whose spacing depends on
// it.
ClientSpecs Spec(int spawnTime, int services = 1, const std::string& breed = "dog") {
    ClientSpecs spec;
    spec.SpawnTime = spawnTime;
    spec._rawData.PetBreed = breed;
    std::vector<const ServiceType*> list;
    for (int i = 0; i < services; ++i) list.push_back(Service(i));
    spec.PetServices = Services::ServiceCollection(list);
    return spec;
}

std::vector<ClientSpecs> Specs(const std::vector<int>& spawnTimes) {
    std::vector<ClientSpecs> specs;
    for (int t : spawnTimes) specs.push_back(Spec(t));
    return specs;
}

// Puts its event manager into the global service locator for the length of a test. Declare it
// before the behaviour, so that it is registered first and outlives it; the destructor takes it
// out again for the next test or case.
struct Bus {
    Voredude::KVEventManager bus;
    int timeEnded = 0;
    Bus() {
        ServiceLocator::GameServices::RegisterService<Voredude::IEventManager>(&bus);
        bus.AddEventListener<Events::TimeEndedEvent>(this, &Bus::OnTimeEnded);
    }
    ~Bus() { ServiceLocator::GameServices::DeregisterService<Voredude::IEventManager>(); }
    void OnTimeEnded(Events::TimeEndedEvent*) { ++timeEnded; }
};

// Ticks in steps exact in binary, recording the behaviour's clock at each spawn.
struct Recorder {
    std::vector<float> spawnTimes;
    std::vector<int> spawnedSpawnTimes;
    // The callback holds references to the recorder and the behaviour, so both must live as long
    // as the behaviour may tick.
    void Attach(ClientSpawningBehaviour& behaviour) {
        behaviour.Setup([this, &behaviour](const ClientSpecs& spec) {
            spawnTimes.push_back(behaviour.Elapsed());
            spawnedSpawnTimes.push_back(spec.SpawnTime);
        });
    }
    // Ticks while t is below the given seconds: 8 s in steps of 0.125 are 64 ticks, the last of
    // which brings the clock to exactly 8.
    static void Run(ClientSpawningBehaviour& behaviour, float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds; t += step) behaviour.Tick(step);
    }
};

}  // namespace

TEST(ClientSpawning, BurstsGroupConsecutiveSpecsOfOneSpawnTime) {
    struct Case {
        std::vector<int> spawnTimes;
        std::vector<int> cooldowns;
        std::vector<size_t> sizes;
    };
    // A burst's cooldown is its spawn time minus that of the burst before it, the first counting
    // from 0: times 0, 10 and 25 give 0, 10 and 15. Going back from 4 to 0 gives -4, as the list
    // is not sorted.
    const std::vector<Case> cases = {
        {{0, 0, 10, 10, 10, 25}, {0, 10, 15}, {2, 3, 1}},
        {{5}, {5}, {1}},
        {{3, 3, 3}, {3}, {3}},
        // Only neighbours share a burst.
        {{0, 4, 0}, {0, 4, -4}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        const auto bursts = ClientSpawningBehaviour::BuildBursts(Specs(c.spawnTimes));
        ASSERT_EQ(bursts.size(), c.cooldowns.size());
        for (size_t i = 0; i < bursts.size(); ++i) {
            EXPECT_EQ(bursts[i].Cooldown, c.cooldowns[i]) << i;
            EXPECT_EQ(bursts[i].ClientSpecsList.size(), c.sizes[i]) << i;
        }
    }
}

TEST(ClientSpawning, ScheduleSpacesBurstsByCooldownAndClientsByInterval) {
    Bus bus;
    // The limit of 100 is far above what 31 s can bring, so only the intervals shape the result:
    // 0.5 s within a burst and 5 s between loops.
    Limited limited(Specs({0, 0, 10, 10, 10, 25}), {}, 0.5f, 5.f, 100, 0);
    Recorder recorder;
    recorder.Attach(limited);
    Recorder::Run(limited, 31.f);
    // The first tick moves the clock to 0.125; every later time counts from there.
    const std::vector<float> expected = {0.125f,  0.625f,  10.125f, 10.625f,
                                         11.125f, 25.125f, 30.125f, 30.625f};
    ASSERT_GE(recorder.spawnTimes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(recorder.spawnTimes[i], expected[i]) << i;
    EXPECT_EQ(recorder.spawnedSpawnTimes[6], 0) << "the second loop starts again at the first burst";
}

TEST(ClientSpawning, LimitedStopsInTheMiddleOfABurstAndCountsDown) {
    Bus bus;
    // One burst of six against a limit of four: the count has to be checked between the clients of
    // a burst and not only between bursts.
    Limited limited(Specs({0, 0, 0, 0, 0, 0}), {}, 0.5f, 5.f, 4, 0);
    std::vector<int> remaining;
    limited.OnRemainingClientsChanged.Connect([&](int r) { remaining.push_back(r); });
    Recorder recorder;
    recorder.Attach(limited);
    Recorder::Run(limited, 20.f);
    EXPECT_EQ(recorder.spawnTimes.size(), 4u);
    // The signal carries the number left after each client, so the first value is 3 and not 4.
    EXPECT_EQ(remaining, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_FALSE(limited.IsSpawning());
    EXPECT_FALSE(limited.CanSpawnMoreClients());
}

TEST(ClientSpawning, ClientThatCannotBeCreatedCostsOnlyItself) {
    Bus bus;
    engine::LogCapture log;
    Limited limited(Specs({0, 0, 0, 0}), {}, 0.5f, 5.f, 3, 0);
    int attempts = 0;
    std::vector<int> created;
    limited.Setup([&](const ClientSpecs&) {
        // The number is taken before the throw, so the failed attempt uses one up. Attempts 0, 1
        // and 2 exhaust the limit of 3, and the fourth spec of the burst is not tried.
        const int n = attempts++;
        if (n == 1) throw std::runtime_error("no pet for this breed");
        created.push_back(n);
    });
    Recorder::Run(limited, 10.f);
    EXPECT_EQ(created, (std::vector<int>{0, 2})) << "the rest of the burst comes";
    EXPECT_EQ(limited.RemainingClients(), 0) << "the failed client counts, so the level runs out";
    EXPECT_FALSE(limited.CanSpawnMoreClients());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no pet for this breed"));
}

TEST(ClientSpawning, TimedCountsWholeSecondsDownAndEndsOnce) {
    Bus bus;
    Timed timed(Specs({0, 20}), {}, 0.5f, 5.f, 60.f, 0.f);
    std::vector<int> seconds;
    timed.OnRemainingSecondsChanged.Connect([&](int s) { seconds.push_back(s); });
    Recorder recorder;
    recorder.Attach(timed);
    EXPECT_EQ(timed.RemainingSeconds(), 60);
    Recorder::Run(timed, 70.f);
    // The starting 60 is not signalled, so the values run from 59 to 0. The run goes on for 10 s
    // past the end to show that neither the seconds nor the ended event repeat.
    ASSERT_EQ(seconds.size(), 60u);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(seconds[static_cast<size_t>(i)], 59 - i);
    EXPECT_EQ(bus.timeEnded, 1);
    EXPECT_FALSE(timed.IsSpawning());
    EXPECT_FALSE(timed.CanSpawnMoreClients());
}

TEST(ClientSpawning, SecondChanceBringsMissedClientsBackSpacedByTheirServices) {
    struct Case {
        const char* what;
        std::vector<int> missed;
        std::vector<int> cooldowns;
        float bonusTime;
    };
    // The first-chance list: a client of two services, one of one, one of three.
    const std::vector<Case> cases = {
        {"two services then one", {0, 1}, {8, 14}, 90 + 14 + 8},
        {"three services then two", {2, 0}, {8, 20}, 90 + 20 + 14},
        {"a client of a later loop stands for its spec", {4}, {8}, 90 + 8},
    };
    for (const auto& c : cases) {
        Bus bus;
        Timed timed({Spec(0, 2), Spec(0, 1), Spec(0, 3)}, {}, 0.5f, 5.f, 60.f, 90.f);
        Recorder recorder;
        recorder.Attach(timed);
        Recorder::Run(timed, 60.f);
        for (int index : c.missed) timed.AddMissedIndex(index);
        ASSERT_TRUE(timed.CanOfferSecondChance()) << c.what;
        // Read before the setup, because the new duration is the bonus plus whatever the first
        // chance had left.
        const int remaining = timed.RemainingSeconds();
        timed.SetupSecondChance();
        const auto& bursts = timed.CurrentBursts();
        ASSERT_EQ(bursts.size(), c.cooldowns.size()) << c.what;
        for (size_t i = 0; i < bursts.size(); ++i) EXPECT_EQ(bursts[i].Cooldown, c.cooldowns[i]) << c.what;
        EXPECT_FLOAT_EQ(timed.TotalSecondChanceBonusTime(), c.bonusTime) << c.what;
        EXPECT_FLOAT_EQ(timed.TotalDuration(), c.bonusTime + static_cast<float>(remaining)) << c.what;
        EXPECT_EQ(timed.TotalSecondChanceBonusClients(), static_cast<int>(c.missed.size())) << c.what;

        // The recorder stays attached, so the clients of the first chance are already counted and
        // must be left out.
        const size_t before = recorder.spawnTimes.size();
        timed.HandleSecondChance();
        EXPECT_EQ(timed.RemainingSeconds(), static_cast<int>(std::ceil(timed.TotalDuration()))) << c.what;
        Recorder::Run(timed, 8.f);
        EXPECT_EQ(recorder.spawnTimes.size(), before + 1) << c.what << ": first returning client at 8 s";
    }
}

TEST(ClientSpawning, SecondChanceNeedsAMissedClientOrItsOwnClients) {
    Bus bus;
    // No client was missed and the list of second-chance specs is empty, so there is nothing to
    // offer.
    Limited plain(Specs({0}), {}, 0.5f, 5.f, 2, 0);
    Recorder recorder;
    recorder.Attach(plain);
    EXPECT_FALSE(plain.CanOfferSecondChance());

    Limited withOwn(Specs({0}), Specs({0, 0, 6}), 0.5f, 5.f, 2, 3);
    Recorder own;
    own.Attach(withOwn);
    Recorder::Run(withOwn, 5.f);
    ASSERT_TRUE(withOwn.CanOfferSecondChance());
    withOwn.SetupSecondChance();
    // The count is set to the three clients of the second chance and does not add what was left of
    // the first limit of 2.
    EXPECT_EQ(withOwn.RemainingClients(), 3) << "the second chance's clients come from its bursts";
    std::vector<int> remaining;
    withOwn.OnRemainingClientsChanged.Connect([&](int r) { remaining.push_back(r); });
    withOwn.HandleSecondChance();
    Recorder::Run(withOwn, 10.f);
    // The leading 3 is signalled by the start of the second chance itself, before a client comes;
    // the other values follow the spawns.
    EXPECT_EQ(remaining, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_FALSE(withOwn.CanSpawnMoreClients());
}

TEST(ClientPayment, BaseHeartSmileAndBoosterParts) {
    struct Case {
        const char* what;
        int base, heartBonus, nonWish, hearts;
        float smileMultiplier, profitMultiplier;
        bool smiles;
        int smileBonus, boosterBonus;
    };
    // The smile bonus is the base times the multiplier minus one, rounded down: 25 * 0.5 = 12.5
    // gives 12. The booster applies the same to base, hearts and smile together: (25 + 5 + 12) * 1
    // = 42, and (15 + 0 + 3) * 0.5 = 9. Hearts equal to the non-wish services earn the smile; one
    // fewer does not, and the booster then works on 30.
    const std::vector<Case> cases = {
        {"smiling, doubled profit", 25, 5, 2, 2, 1.5f, 2.f, true, 12, 42},
        {"smiling, no booster", 25, 5, 2, 2, 1.5f, 1.f, true, 12, 0},
        {"a heart short: no smile", 25, 5, 2, 1, 1.5f, 2.f, false, 0, 30},
        {"odd base floors the bonus", 15, 0, 1, 1, 1.25f, 1.5f, true, 3, 9},
    };
    for (const auto& c : cases) {
        const auto payment = ComputeServicePayment(c.base, c.heartBonus, c.nonWish, c.hearts,
                                                   c.smileMultiplier, c.profitMultiplier);
        EXPECT_EQ(payment.DidSmile, c.smiles) << c.what;
        EXPECT_EQ(payment.BaseCost, c.base) << c.what;
        EXPECT_EQ(payment.HeartBonus, c.heartBonus) << c.what;
        EXPECT_EQ(payment.SmileBonus, c.smileBonus) << c.what;
        EXPECT_EQ(payment.BoosterBonus, c.boosterBonus) << c.what;
    }
    EXPECT_EQ(BoosterBonus(2.f, 30), 30) << "a shopping bill of 30 doubled";
    EXPECT_EQ(BoosterBonus(1.f, 30), 0);
}

// The endings of a level that nobody serves, played headless in the first pet shop's scene.
#include <functional>
#include <string>
#include <vector>

#include "level/pets/Pet.h"
#include "level/workers/Courier.h"
#include "tests/play/level/LevelPlayFixture.h"

namespace {

using namespace levelplay;

// A level of the first shop's kind: two Beagles wanting a shower, two clients to serve, and a
// clock of the given seconds.
std::string Record(int seconds) {
    return R"({"PatienceEnabled": false, "ClientSpawning": {"ClientDataList": [
        {"SpawnTime": 0, "WillShop": false, "PetBreed": "Beagle", "PetServices": ["shower"]},
        {"SpawnTime": 2, "WillShop": false, "PetBreed": "Beagle", "PetServices": ["shower"]}],
        "BurstSpawnInterval": 2.0, "TimeBetweenLoops": 11},
        "Goal": {"Type": "ServeClients", "Amount": 2}, "DefeatConditions": [],
        "LevelEnd": {"Type": "Time", "Amount": )" +
           std::to_string(seconds) + "}}";
}

// The endings a level reaches while its clients wait unserved: the clock runs out, or the player
// gives up. A tap where nothing stands counts as the one missed touch.
TEST_F(LevelPlay, LevelsEndByTheClockAndByGivingUp) {
    struct Case {
        const char* what;
        std::string record;
        std::function<void()> during;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {"time runs out", Record(20), nullptr, "missed"},
        {"given up", Record(600), [this] { bus_.DispatchEvent(LevelGiveUpEvent()); }, "given up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        outcomes_.clear();
        ASSERT_TRUE(Begin(c.record));
        engine_.RunFrames(5);
        TapAt({5, 5});  // the bottom corner of the screen: nothing to tap there
        if (c.during) c.during();
        ASSERT_TRUE(RunUntilOutcome(300));
        ASSERT_EQ(outcomes_.size(), 1u);
        EXPECT_EQ(outcomes_[0].what, c.outcome);
        EXPECT_EQ(outcomes_[0].stats, (PlayerGameplayStats{0, 0, 0, 1, 0, 0, 0, 0}));
        engine_.RunUntil([&] { return level_->System()->Phase() == GameplaySystem::LevelPhase::Idle; }, 300);
    }
}

// The courier holding a pet, if any.
Workers::Courier* HolderOf(Scene::LevelScene& level, Pets::Pet* pet) {
    for (auto& t : level.Tappables(Scene::TappableKind::Worker))
        if (auto* courier = t.Object->GetComponent<Workers::Courier>())
            if (auto* carried = courier->CarriedObject(); carried && carried->AsPet() == pet) return courier;
    return nullptr;
}

// The pets waiting on the drop-off cushion for a courier.
std::vector<Scene::Tappable> PetsOnTheCushion(Scene::LevelScene& level) {
    std::vector<Scene::Tappable> waiting;
    for (auto& t : level.Tappables(Scene::TappableKind::Pet)) {
        auto* pet = t.Object->GetComponent<Pets::Pet>();
        auto* at = pet ? dynamic_cast<engine::Behaviour*>(pet->Container()) : nullptr;
        for (const engine::GameObject* o = at ? &at->GetGameObject() : nullptr; o; o = o->Parent())
            if (o->Name() == "Cushion_0") {
                waiting.push_back(t);
                break;
            }
    }
    return waiting;
}

// With two couriers, a player's taps give work to each: the first courier fetches the first pet;
// a tap on the second pet while the first courier holds its own goes to the other courier (not
// queued behind the busy one, as when every order went to the first courier).
TEST_F(LevelPlay, TapsGiveWorkToEachCourier) {
    ASSERT_TRUE(Begin(Record(600)));
    ASSERT_TRUE(engine_.RunUntil([&] { return !PetsOnTheCushion(*level_).empty(); }, 3000));
    const auto firstWaiting = PetsOnTheCushion(*level_).front();
    auto* first = firstWaiting.Object->GetComponent<Pets::Pet>();
    TapAt(firstWaiting.ScreenPoint);
    ASSERT_TRUE(engine_.RunUntil([&] { return HolderOf(*level_, first) != nullptr; }, 600));
    Workers::Courier* firstCourier = HolderOf(*level_, first);
    EXPECT_FALSE(firstCourier->Orders().HasOrders());
    // The next client's pet takes the freed cushion; the first courier still holds its pet.
    Pets::Pet* second = nullptr;
    ASSERT_TRUE(engine_.RunUntil(
        [&] {
            for (auto& t : PetsOnTheCushion(*level_))
                if (t.Object->GetComponent<Pets::Pet>() != first) {
                    second = t.Object->GetComponent<Pets::Pet>();
                    TapAt(t.ScreenPoint);
                    return true;
                }
            return false;
        },
        3000));
    ASSERT_TRUE(engine_.RunUntil([&] { return HolderOf(*level_, second) != nullptr; }, 600));
    EXPECT_NE(HolderOf(*level_, second), firstCourier);
    EXPECT_EQ(HolderOf(*level_, first), firstCourier);  // still in the first courier's hands
}

}  // namespace

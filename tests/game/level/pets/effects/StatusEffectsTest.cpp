/*
 * Checks status effects by what they do to their subject: each test builds a fresh World, adds
 * effects to the Subject's list and reads the patience meter, the walker's speed, the performance
 * stat or the object's scale. The effects reach the meter and the walker because World puts all
 * three components on one scene object. Most checks come in pairs, once with the effect on and
 * once after it is removed, since an effect must leave no trace.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Entity.h"
#include "core/IHasStatusEffects.h"
#include "core/StatusEffectsComponent.h"
#include "core/navigation/PathFollower.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "level/pets/effects/Markers.h"
#include "level/pets/effects/MovementEffects.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/pets/effects/Satisfied.h"
#include "level/pets/effects/Shrunk.h"
#include "level/pets/effects/WorkEffects.h"
#include "level/rules/pets/PetPatience.h"

namespace {

using namespace Voredude::Gameplay::StatusEffects;
using Voredude::Gameplay::InAquarium;
using Voredude::Gameplay::Pets::PetPatience;
using Voredude::Gameplay::Pets::PetPatienceLevel;
using Voredude::StatusEffects::InTerrarium;
using Voredude::StatusEffects::Shrunk;
using Voredude::StatusEffects::StatusEffectsComponent;

// A client-like subject: an entity with its own effect list, a patience meter of base 30 and
// a walker on its scene object.
class Subject : public Voredude::Entity,
                public Voredude::IHasStatusEffects,
                public Voredude::Gameplay::Pets::StandIns::ITaskPerformer {
public:
    StatusEffectsComponent& StatusEffects() override { return effects; }
    Voredude::Stat& Performance() override { return performance; }
    // Built with the subject itself as owner, which is how an effect added here finds the entity
    // it acts on.
    StatusEffectsComponent effects{this};
    Voredude::Stat performance{1, {0, 10}};
};

struct World {
    engine::Engine engine;
    PetPatienceLevel level;
    Subject* subject = nullptr;
    PetPatience* patience = nullptr;
    Voredude::Navigation::PathFollower* walker = nullptr;

    World() {
        auto* object = engine::GameObject::Create("Subject", engine.Scenes().ActiveScene());
        patience = object->AddComponent<PetPatience>();
        patience->Initialize({-100, 100});
        // The base of 30 is what the duration case in the table is measured against. The level is
        // passed by address, so a World must not be copied or moved.
        patience->Setup(30, {&level});
        walker = object->AddComponent<Voredude::Navigation::PathFollower>();
        subject = object->AddComponent<Subject>();
    }
    // Reads the multiplier and not the resulting value, so 1 means "no effect" whatever the base
    // is.
    float Decay() { return patience->PatienceDecay().Multiplier(); }
};

// Effects on one stat are summed, not multiplied. The speed case gives 1 + 0.25 + 0.25 + (1.5 - 1)
// = 2, where a product would be about 2.34; the performance case gives 1 + 0.5 + 0.25 = 1.75. A
// target of 20 s on a base of 30 s gives 30 / 20 = 1.5. A frozen meter subtracts 9999, which
// pushes the multiplier far below zero whatever else is added.
TEST(PetStatusEffects, StatEffectsAddUpAndLeaveNothingBehind) {
    struct Case {
        std::string name;
        // A factory rather than a ready list, so the effects are made only when their case runs.
        std::function<std::vector<std::shared_ptr<Voredude::StatusEffects::StatusEffect>>()> effects;
        float decayMultiplier;
        float speedMultiplier;
        float performanceMultiplier = 1;
    };
    const std::vector<Case> cases{
        {"a station at half decay",
         [] {
             return std::vector<std::shared_ptr<Voredude::StatusEffects::StatusEffect>>{
                 std::make_shared<PatienceDecayReduced>(0.5f)};
         },
         0.5f, 1},
        {"a queue of 20 s on a base of 30 s",
         [] {
             return std::vector<std::shared_ptr<Voredude::StatusEffects::StatusEffect>>{
                 std::make_shared<PatienceDurationSetter>(20.f)};
         },
         1.5f, 1},
        {"a station in a level without patience",
         [] {
             return std::vector<std::shared_ptr<Voredude::StatusEffects::StatusEffect>>{
                 std::make_shared<InCushion>(0.5f), std::make_shared<PatienceDrainingFrozen>()};
         },
         1 - 0.5f - 9999, 1},
        {"two speed boosters and a client boost",
         [] {
             return std::vector<std::shared_ptr<Voredude::StatusEffects::StatusEffect>>{
                 std::make_shared<SpeedBonus>(0.25f), std::make_shared<SpeedBonus>(0.25f),
                 std::make_shared<ClientSpeedBoost>(1.5f)};
         },
         1, 2},
        {"two maintenance boosters",
         [] {
             return std::vector<std::shared_ptr<Voredude::StatusEffects::StatusEffect>>{
                 std::make_shared<PerformanceBonus>(0.5f), std::make_shared<PerformanceBonus>(0.25f)};
         },
         1, 1, 1.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // The test keeps its own shared pointers, because Remove identifies an effect by its
        // address.
        auto effects = c.effects();
        for (auto& effect : effects) world.subject->effects.Add(effect);
        EXPECT_FLOAT_EQ(world.Decay(), c.decayMultiplier);
        EXPECT_FLOAT_EQ(world.walker->Speed().Multiplier(), c.speedMultiplier);
        EXPECT_FLOAT_EQ(world.subject->performance.Multiplier(), c.performanceMultiplier);
        // Removed in the order they were added, not in reverse, so the result must not depend on
        // unwinding the last one first.
        for (auto& effect : effects) world.subject->effects.Remove(effect.get());
        EXPECT_FLOAT_EQ(world.Decay(), 1);
        EXPECT_FLOAT_EQ(world.walker->Speed().Multiplier(), 1);
        EXPECT_FLOAT_EQ(world.subject->performance.Multiplier(), 1);
    }
}

TEST(PetStatusEffects, ARemovalTakesOffWhatWasAddedEvenAfterTheValueChanged) {
    World world;
    auto station = std::make_shared<InTerrarium>(0.5f);
    world.subject->effects.Add(station);
    // The effect took 0.5 off when it was added. If removal worked from the new value it would
    // give back 0.8 and leave 1.3, so the effect has to remember what it applied.
    station->SetDecayPercent(0.2f);  // the station was upgraded meanwhile
    // A changed base must not disturb the removal either: the multiplier still has to return to 1.
    world.patience->PatienceDecay().SetBaseValue(2);
    world.subject->effects.Remove(station.get());
    EXPECT_FLOAT_EQ(world.Decay(), 1);
    world.subject->effects.Add(station);  // the next pet gets the new value
    EXPECT_FLOAT_EQ(world.Decay(), 0.2f);
}

// The multiplier is the base divided by the target, so zero has no usable answer. The effect must
// be kept off the list altogether, not merely have no influence.
TEST(PetStatusEffects, APatienceTargetOfZeroIsRefused) {
    World world;
    world.subject->effects.Add(std::make_shared<PatienceDurationSetter>(0.f));
    EXPECT_FALSE(world.subject->effects.HasEffect<PatienceDurationSetter>());
    EXPECT_FLOAT_EQ(world.Decay(), 1);
}

TEST(PetStatusEffects, PauseEffectsKeepTheMeterPausedUntilTheLastIsGone) {
    World world;
    // Draining is switched on first, so that the false results below come from the effects and not
    // from a meter that was never running.
    world.patience->SetDraining(true);
    auto checkedOut = std::make_shared<CheckedOut>();
    auto elevator = std::make_shared<UsingElevator>();
    auto aquarium = std::make_shared<InAquarium>();
    world.subject->effects.Add(checkedOut);
    world.subject->effects.Add(elevator);
    world.subject->effects.Add(aquarium);
    EXPECT_FALSE(world.patience->ShouldDrain());
    // The middle one goes first, then the oldest. A single paused flag would be cleared by this
    // first removal; the pauses have to be counted.
    world.subject->effects.Remove(elevator.get());
    world.subject->effects.Remove(checkedOut.get());
    EXPECT_FALSE(world.patience->ShouldDrain());
    world.subject->effects.Remove(aquarium.get());
    EXPECT_TRUE(world.patience->ShouldDrain());
}

TEST(PetStatusEffects, SatisfiedExpiresAndMarkersKnowTheirSubjects) {
    World world;
    world.subject->effects.Add(std::make_shared<Satisfied>(3.f));
    // Five ticks of 0.5 s make 2.5 s, still short of 3. The sixth reaches 3.0 exactly, which
    // already counts as expired; halves add up without rounding, so the boundary is sharp.
    for (int i = 0; i < 5; ++i) world.subject->effects.Tick(0.5f);
    EXPECT_TRUE(world.subject->effects.HasEffect<Satisfied>());
    world.subject->effects.Tick(0.5f);
    EXPECT_FALSE(world.subject->effects.HasEffect<Satisfied>());

    // Pet-only markers refuse a subject that is not a pet; the others take anyone.
    world.subject->effects.Add(std::make_shared<Groomed>());
    world.subject->effects.Add(std::make_shared<Healed>());
    world.subject->effects.Add(std::make_shared<Showered>());
    world.subject->effects.Add(std::make_shared<Angry>());
    // Subject is an entity but not a Pet, so the first two never enter its list, and adding them
    // raises no error.
    EXPECT_FALSE(world.subject->effects.HasEffect<Groomed>());
    EXPECT_FALSE(world.subject->effects.HasEffect<Healed>());
    EXPECT_TRUE(world.subject->effects.HasEffect<Showered>());
    EXPECT_TRUE(world.subject->effects.HasEffect<Angry>());
}

TEST(PetStatusEffects, ShrunkKeepsTheMeterSizeAndSurvivesTheMeterGoing) {
    World world;
    engine::GameObject& object = world.subject->GetGameObject();
    auto* meter = engine::GameObject::Create("Meter", &object);
    // The lookup is shared by all Shrunk effects, so the test resets it at the end to keep it from
    // reaching later tests.
    Shrunk::SetMeterLookup([](engine::GameObject& o) { return o.Find("Meter"); });
    auto shrunk = std::make_shared<Shrunk>(0.5f);
    world.subject->effects.Add(shrunk);
    EXPECT_FLOAT_EQ(object.LocalScale().x, 0.5f);
    // The meter is a child and inherits the halved scale, so it is enlarged by 1 / 0.5 = 2 to keep
    // its visible size: 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(meter->LocalScale().x, 2.f);
    world.subject->effects.Remove(shrunk.get());
    EXPECT_FLOAT_EQ(object.LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(meter->LocalScale().x, 1.f);

    world.subject->effects.Add(shrunk);
    engine::GameObject::Destroy(meter);
    // A frame is run so that the destruction is done before the removal. The effect still has to
    // restore the object with no meter left to restore.
    world.engine.RunFrames(1);
    world.subject->effects.Remove(shrunk.get());
    EXPECT_FLOAT_EQ(object.LocalScale().x, 1.f);
    Shrunk::SetMeterLookup(nullptr);
}

}  // namespace

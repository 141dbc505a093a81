/*
 * Checks how a component applies, ticks, expires and removes status effects on one subject. The
 * test effect adds a speed bonus in Apply, takes it back in Remove and writes its calls into the
 * subject's list, so a wrong or missing call shows both in that list and in the speed multiplier.
 * Expiry is a separate way out, which raises the removed event without calling Remove. When an
 * effect throws from a hook, the component logs it and the effect does not stay in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Stat.h"
#include "core/StatusEffectsComponent.h"
#include "engine/core/Log.h"

namespace status_effects_test {

using Voredude::IHasStatusEffects;
using Voredude::StatusEffects::StatusEffect;
using Voredude::StatusEffects::StatusEffectsComponent;

// The subject of the effects. With base 10 and a range of 0 to 100, one bonus of 0.5 gives a speed
// of 15, well away from the clamp.
class Patient : public IHasStatusEffects {
public:
    StatusEffectsComponent& StatusEffects() override { return effects; }
    Voredude::Stat speed{10, {0, 100}};
    bool acceptsEffects = true;
    std::vector<std::string> calls;
    // Gets a pointer to the patient itself. Declared last, so it is destroyed first, while the
    // speed and the call list that effects write to still exist.
    StatusEffectsComponent effects{this};
};

// A speed bonus that records what happens to it and can be told to fail.
class SpeedBonus : public StatusEffect {
public:
    explicit SpeedBonus(std::string name = "bonus") : name(std::move(name)) {}

    // The cast here and in Owner holds because these tests attach the bonus to a Patient and to no
    // other kind of subject.
    bool CanApply(IHasStatusEffects* subject) override {
        return static_cast<Patient*>(subject)->acceptsEffects;
    }
    void Apply(IHasStatusEffects* subject) override {
        // The base class gets the subject first, because Record and the bonus below reach the
        // patient through Subject().
        StatusEffect::Apply(subject);
        Record("Apply");
        // Thrown after the call is recorded but before the bonus is added, so a failed Apply
        // leaves the multiplier at 1.
        if (failApply) throw std::runtime_error("apply failed");
        Owner().speed.AddBonus(0.5f);
    }
    void Remove() override {
        Record("Remove");
        Owner().speed.RemoveBonus(0.5f);
        // Thrown only after the bonus was taken back, so the speed is right even when Remove
        // fails.
        if (failRemove) throw std::runtime_error("remove failed");
    }
    void Tick(float) override {
        Record("Tick");
        if (onTick) onTick(*this);
    }

    std::string name;
    bool failApply = false, failRemove = false;
    // Receives the effect itself, so a test can make it expire, fail or remove itself from inside
    // its own tick.
    std::function<void(SpeedBonus&)> onTick;

private:
    Patient& Owner() { return *static_cast<Patient*>(Subject()); }
    void Record(const std::string& what) { Owner().calls.push_back(name + "." + what); }
};
class StrongSpeedBonus : public SpeedBonus {
    using SpeedBonus::SpeedBonus;
};

}  // namespace status_effects_test

namespace {

using namespace status_effects_test;
using Calls = std::vector<std::string>;

class StatusEffectsComponentTest : public ::testing::Test {
protected:
    StatusEffectsComponentTest() {
        subject.effects.OnEffectAdded.Connect([this](StatusEffect* e) { added.push_back(e); });
        subject.effects.OnEffectRemoved.Connect([this](StatusEffect* e) { removed.push_back(e); });
    }
    std::shared_ptr<SpeedBonus> Bonus(const std::string& name) { return std::make_shared<SpeedBonus>(name); }

    Patient subject;
    // Raw pointers, used only for counting and comparing addresses: an effect owned by the
    // component alone may be gone once it has been removed.
    std::vector<StatusEffect*> added, removed;
    engine::LogCapture log;
};

TEST_F(StatusEffectsComponentTest, AddAppliesToTheSubjectAndRaisesAdded) {
    auto bonus = Bonus("a");
    subject.effects.Add(bonus);
    EXPECT_EQ(bonus->Subject(), &subject);
    // 10 * (1 + 0.5) = 15.
    EXPECT_FLOAT_EQ(subject.speed.Value(), 15);
    EXPECT_EQ(added, std::vector<StatusEffect*>{bonus.get()});
    EXPECT_TRUE(subject.effects.HasEffect<SpeedBonus>());
}

TEST_F(StatusEffectsComponentTest, RefusedEffectIsNotAdded) {
    subject.acceptsEffects = false;
    subject.effects.Add(Bonus("a"));
    EXPECT_FALSE(subject.effects.HasEffect<SpeedBonus>());
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(subject.calls.empty()) << "not applied";
    // A refusal is a normal outcome and not an error, so nothing is logged.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(StatusEffectsComponentTest, FailedApplyIsLoggedAndTakenOutWithoutEverBeingRemoved) {
    auto bonus = Bonus("a");
    bonus->failApply = true;
    subject.effects.Add(bonus);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Failed applying effect 'status_effects_test::SpeedBonus'. Reason:\n\n"));
    EXPECT_TRUE(log.Contains("apply failed"));
    EXPECT_TRUE(added.empty());
    EXPECT_FALSE(subject.effects.HasEffect<SpeedBonus>());

    // Nothing can reach its Remove later: the bonus it never added is never taken away.
    subject.effects.Remove(bonus.get());
    subject.effects.Remove<SpeedBonus>();
    // The test's own pointer keeps the effect alive, so it can still expire, but the component no
    // longer reacts to it.
    bonus->Expire();
    subject.effects.Tick(0.1f);
    EXPECT_EQ(subject.calls, Calls{"a.Apply"});
    EXPECT_TRUE(removed.empty());
    // A stray Remove would have taken off 0.5 that was never added and left the multiplier at 0.5.
    EXPECT_FLOAT_EQ(subject.speed.Multiplier(), 1);
}

TEST_F(StatusEffectsComponentTest, SameClassTwiceKeepsBothAndRemoveByClassTakesTheFirst) {
    subject.effects.Add(Bonus("a"));
    subject.effects.Add(Bonus("b"));
    subject.effects.Remove<SpeedBonus>();
    EXPECT_EQ(subject.calls, (Calls{"a.Apply", "b.Apply", "a.Remove"}));
    EXPECT_TRUE(subject.effects.HasEffect<SpeedBonus>());
    subject.effects.Remove<SpeedBonus>();
    EXPECT_FALSE(subject.effects.HasEffect<SpeedBonus>());
    EXPECT_EQ(removed.size(), 2u);
    // The two bonuses had raised it to 1 + 0.5 + 0.5 = 2, and the two removals bring it back to 1.
    EXPECT_FLOAT_EQ(subject.speed.Multiplier(), 1);
}

TEST_F(StatusEffectsComponentTest, ExactClassAgainstIsATests) {
    subject.effects.Add(std::make_shared<StrongSpeedBonus>("strong"));
    // A lookup by typeid compares the exact class, while the template form of HasEffect accepts a
    // subclass too.
    EXPECT_FALSE(subject.effects.HasEffect(typeid(SpeedBonus)));
    EXPECT_TRUE(subject.effects.HasEffect(typeid(StrongSpeedBonus)));
    EXPECT_TRUE(subject.effects.HasEffect<SpeedBonus>());
    subject.effects.Remove<SpeedBonus>();  // exact class only: the subclass stays
    EXPECT_TRUE(subject.effects.HasEffect<StrongSpeedBonus>());
    subject.effects.Remove<StrongSpeedBonus>();
    EXPECT_FALSE(subject.effects.HasEffect<SpeedBonus>());
}

TEST_F(StatusEffectsComponentTest, RemoveCallsRemoveAndRaisesRemovedOnlyWhenPresent) {
    auto a = Bonus("a");
    auto stranger = Bonus("stranger");
    subject.effects.Add(a);
    subject.effects.Remove(stranger.get());
    EXPECT_TRUE(removed.empty());
    subject.effects.Remove(a.get());
    // The second call finds nothing, so there is neither another Remove nor another event.
    subject.effects.Remove(a.get());
    EXPECT_EQ(subject.calls, (Calls{"a.Apply", "a.Remove"}));
    EXPECT_EQ(removed, std::vector<StatusEffect*>{a.get()});
}

TEST_F(StatusEffectsComponentTest, FailingRemoveIsLogged) {
    auto a = Bonus("a");
    a->failRemove = true;
    subject.effects.Add(a);
    EXPECT_NO_THROW(subject.effects.Remove(a.get()));
    EXPECT_TRUE(log.Contains("Failed removing status effect 'status_effects_test::SpeedBonus'. Reason:\n\n"));
    EXPECT_FALSE(subject.effects.HasEffect<SpeedBonus>());
}

TEST_F(StatusEffectsComponentTest, ExpiryRaisesRemovedWithoutCallingRemove) {
    auto a = Bonus("a");
    subject.effects.Add(a);
    a->Expire();
    EXPECT_EQ(removed, std::vector<StatusEffect*>{a.get()});
    // An effect that has something to undo cannot count on Remove when it expires.
    EXPECT_EQ(subject.calls, Calls{"a.Apply"});
    EXPECT_FALSE(subject.effects.HasEffect<SpeedBonus>());
    a->Expire();  // no longer listened to
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(StatusEffectsComponentTest, EffectHeldOnlyByTheComponentCanExpireItself) {
    std::weak_ptr<SpeedBonus> weak;
    {
        auto a = Bonus("a");
        weak = a;
        // Moved in, so that after this block the component holds the only strong reference.
        subject.effects.Add(std::move(a));
    }
    // The temporary from lock() keeps the effect alive until Expire has returned, although the
    // component lets go of it during the call. It ends with this statement, so the weak pointer
    // has expired on the next line.
    weak.lock()->Expire();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(StatusEffectsComponentTest, FailingTickIsLoggedOnceAndTheEffectRemoved) {
    auto a = Bonus("a");
    a->onTick = [](SpeedBonus&) { throw std::runtime_error("tick failed"); };
    subject.effects.Add(a);
    subject.effects.Tick(0.1f);
    // The first tick logged the failure and took the effect out through Remove, so this one finds
    // nothing to tick and the count stays at 1.
    subject.effects.Tick(0.1f);
    EXPECT_EQ(log.Count("Failed to update effect 'status_effects_test::SpeedBonus'. Reason:\n\n"), 1u);
    EXPECT_EQ(subject.calls, (Calls{"a.Apply", "a.Tick", "a.Remove"}));
    EXPECT_EQ(removed, std::vector<StatusEffect*>{a.get()});
}

// In each case the first of three effects leaves during the tick loop, in a different way. A loop
// that simply moved on to the next index would then skip b, which has slid into the place of a.
TEST_F(StatusEffectsComponentTest, EveryEffectStillPresentIsTickedOncePerFrame) {
    struct Case {
        const char* name;
        std::function<void(SpeedBonus&)> firstOnTick;
        Calls ticks;
    };
    // Expiry leaves no a.Remove entry, while the other two ways do. Removal by class takes the
    // first SpeedBonus, which is a itself because it was added first.
    const std::vector<Case> cases = {
        {"first expires in its tick",
         [](SpeedBonus& self) { self.Expire(); },
         {"a.Tick", "b.Tick", "c.Tick"}},
        {"first fails in its tick",
         [](SpeedBonus&) { throw std::runtime_error("x"); },
         {"a.Tick", "a.Remove", "b.Tick", "c.Tick"}},
        {"first removes itself by class",
         [](SpeedBonus& self) { self.Subject()->StatusEffects().Remove<SpeedBonus>(); },
         {"a.Tick", "a.Remove", "b.Tick", "c.Tick"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Patient s;
        auto a = std::make_shared<SpeedBonus>("a");
        a->onTick = tc.firstOnTick;
        s.effects.Add(a);
        s.effects.Add(std::make_shared<SpeedBonus>("b"));
        s.effects.Add(std::make_shared<SpeedBonus>("c"));
        // Drops the three Apply entries, so that only the calls made during the tick are compared.
        s.calls.clear();
        s.effects.Tick(0.1f);
        EXPECT_EQ(s.calls, tc.ticks);
    }
}

TEST_F(StatusEffectsComponentTest, EffectRemovedByAnEarlierEffectIsNotTicked) {
    auto b = Bonus("b");
    auto a = Bonus("a");
    // a is added first and so ticks first, removing b while b is still ahead in the loop. The loop
    // has to pass over b and still reach c.
    a->onTick = [&](SpeedBonus&) { subject.effects.Remove(b.get()); };
    subject.effects.Add(a);
    subject.effects.Add(b);
    subject.effects.Add(Bonus("c"));
    subject.calls.clear();
    subject.effects.Tick(0.1f);
    EXPECT_EQ(subject.calls, (Calls{"a.Tick", "b.Remove", "c.Tick"}));
}

}  // namespace

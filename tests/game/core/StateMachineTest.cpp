/*
 * Checks how a state machine switches, looks up and ticks its states, and what it does when one of
 * their hooks throws. The states write their class name and the hook into one shared list and the
 * fixture collects the change events, so a test can compare both with the exact sequence it
 * expects. Lookups by class run over a list of idle, run and walk, in which run is a subclass of
 * walk. What a state or a change handler throws does not reach the caller, so the tests look for
 * it in the captured log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/IHasStates.h"
#include "core/StateMachine.h"

namespace state_machine_test {

using Voredude::Utilities::IState;

// Each hook records its call before it may throw, so a failing hook still shows up in the list.
// The name is taken from the run-time class, so the subclasses need no hooks of their own.
class TestState : public IState {
public:
    explicit TestState(std::vector<std::string>& calls) : calls_(calls) {}
    void Enter() override {
        calls_.push_back(Voredude::TypeNameOf(*this) + ".Enter");
        if (throwOnEnter) throw std::runtime_error("enter failed");
        if (onEnter) onEnter();
    }
    void Exit() override {
        calls_.push_back(Voredude::TypeNameOf(*this) + ".Exit");
        if (throwOnExit) throw std::runtime_error("exit failed");
    }
    void Tick(float) override {
        calls_.push_back(Voredude::TypeNameOf(*this) + ".Tick");
        if (throwOnTick) throw std::runtime_error("tick failed");
    }
    bool throwOnEnter = false, throwOnExit = false, throwOnTick = false;
    // Runs at the end of Enter, while the machine is still in the middle of the switch, which lets
    // a test ask for another switch from there. It is not reached when throwOnEnter is set.
    std::function<void()> onEnter;

private:
    std::vector<std::string>& calls_;
};
class IdleState : public TestState {
    using TestState::TestState;
};
class WalkState : public TestState {
    using TestState::TestState;
};
// Derives from WalkState so that a lookup of WalkState has two matches in the fixture's list.
class RunState : public WalkState {
    using WalkState::WalkState;
};
// Missing from the fixture's list, so a lookup finds nothing until a test adds one.
class SleepState : public TestState {
    using TestState::TestState;
};

}  // namespace state_machine_test

namespace {

using namespace state_machine_test;
using Calls = std::vector<std::string>;
using Machine = Voredude::Utilities::StateMachine<TestState>;

class StateMachineTest : public ::testing::Test {
protected:
    StateMachineTest() {
        changes_ = machine.OnStateChanged.Connect([this](TestState* previous, TestState* current) {
            changes.push_back({previous, current});
        });
    }

    // Declared before the states, which keep a reference to it.
    std::vector<std::string> calls;
    std::vector<std::pair<TestState*, TestState*>> changes;
    IdleState idle{calls};
    RunState run{calls};
    WalkState walk{calls};
    // Declared after the states it points to and before the machine built on it. The lookup tests
    // depend on run standing before walk.
    std::vector<TestState*> states{&idle, &run, &walk};
    Machine machine{states};
    engine::LogCapture log;

private:
    // The last member is destroyed first, while the machine it is connected to and the list its
    // handler writes to still exist.
    engine::ScopedConnection changes_;
};

TEST_F(StateMachineTest, FirstSwitchRaisesChangeWithNoPreviousState) {
    EXPECT_EQ(machine.State(), nullptr);
    machine.SetState(&idle);
    EXPECT_EQ(machine.State(), &idle);
    EXPECT_EQ(calls, Calls{"IdleState.Enter"});
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, nullptr);
    EXPECT_EQ(changes[0].second, &idle);
}

TEST_F(StateMachineTest, SwitchExitsThenEntersThenRaisesChange) {
    machine.SetState(&idle);
    calls.clear(), changes.clear();
    // Writes into the same list as the hooks, which shows where the event falls relative to Exit
    // and Enter.
    machine.OnStateChanged.Connect([this](TestState*, TestState*) { calls.push_back("changed"); });
    machine.SetState(&walk);
    EXPECT_EQ(calls, (Calls{"IdleState.Exit", "WalkState.Enter", "changed"}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(static_cast<TestState*>(&idle), static_cast<TestState*>(&walk)));
}

TEST_F(StateMachineTest, SettingTheCurrentStateAgainDoesNothing) {
    machine.SetState(&idle);
    calls.clear(), changes.clear();
    machine.SetState(&idle);
    // The lookup by class gives idle, which is already current, so this form has to be ignored as
    // well.
    machine.SetState<IdleState>();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(changes.empty());
}

TEST_F(StateMachineTest, SwitchToNoStateExitsAndReportsIt) {
    machine.SetState(&idle);
    changes.clear();
    machine.SetState(nullptr);
    EXPECT_EQ(machine.State(), nullptr);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].second, nullptr);
}

TEST_F(StateMachineTest, ExitFailureKeepsThePreviousStateAndNamesBothClasses) {
    machine.SetState(&idle);
    changes.clear();
    idle.throwOnExit = true;
    machine.SetState(&walk);
    EXPECT_EQ(machine.State(), &idle);
    EXPECT_EQ(calls, (Calls{"IdleState.Enter", "IdleState.Exit"})) << "nothing is entered";
    EXPECT_TRUE(changes.empty());
    // The message names the type the machine was made for and the run-time class of the requested
    // state.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Failed to set state of 'TestState' to 'WalkState'. Reason:\n\n"));
    EXPECT_TRUE(log.Contains("exit failed"));
}

TEST_F(StateMachineTest, EnterFailureLeavesRequestedStateCurrentWithoutChangeEvent) {
    machine.SetState(&idle);
    changes.clear();
    walk.throwOnEnter = true;
    EXPECT_NO_THROW(machine.SetState(&walk));
    // Idle was already exited when walk's Enter threw, so the machine stays on walk instead of
    // going back to a state that has been left.
    EXPECT_EQ(machine.State(), &walk);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(log.Contains("Failed to set state of 'TestState' to 'WalkState'. Reason:\n\n"));
    EXPECT_TRUE(log.Contains("enter failed"));
}

TEST_F(StateMachineTest, FailingChangeHandlerIsLoggedAndTheSwitchStands) {
    // Throws after run was entered. The failure is logged with the same text as a failed switch,
    // but the state is not rolled back.
    machine.OnStateChanged.Connect([](TestState*, TestState*) { throw std::logic_error("handler failed"); });
    EXPECT_NO_THROW(machine.SetState(&run));
    EXPECT_EQ(machine.State(), &run);
    EXPECT_TRUE(log.Contains("Failed to set state of 'TestState' to 'RunState'. Reason:\n\n"));
    EXPECT_TRUE(log.Contains("handler failed"));
}

// A state that hands over to another as it is entered (a pet jumping out of its slot before it
// runs) is heard entering first, then leaving: the last change heard names the current state.
TEST_F(StateMachineTest, ASwitchAskedForDuringASwitchFollowsItAndIsHeardInOrder) {
    machine.SetState(&idle);
    calls.clear(), changes.clear();
    bool pendingSeen = false;
    // The handler refers to the local pendingSeen, so the connection is declared after it and goes
    // first at the end of the test.
    engine::ScopedConnection listener = machine.OnStateChanged.Connect([&](TestState*, TestState* current) {
        if (current == &walk) pendingSeen = machine.HasPendingSwitch();
    });
    // Both requests arrive while walk is being entered, so neither runs at once. The later one
    // replaces the earlier, which is why idle is not entered again, and run follows after the
    // change to walk was raised.
    walk.onEnter = [&] {
        machine.SetState(&idle);  // overridden by the later request
        machine.SetState(&run);
    };
    machine.SetState(&walk);
    EXPECT_EQ(machine.State(), &run);
    EXPECT_EQ(calls, (Calls{"IdleState.Exit", "WalkState.Enter", "WalkState.Exit", "RunState.Enter"}));
    using Change = std::pair<TestState*, TestState*>;
    EXPECT_EQ(changes, (std::vector<Change>{{&idle, &walk}, {&walk, &run}}));
    EXPECT_TRUE(pendingSeen) << "a listener can tell that the state it hears of is left again";
    EXPECT_FALSE(machine.HasPendingSwitch());

    // Two states that keep handing over to each other are stopped, and the machine still works.
    walk.onEnter = [&] { machine.SetState(&run); };
    // Each of the two asks for the other on entry, so without a limit on chained switches the
    // SetState below would not return.
    run.onEnter = [&] { machine.SetState(&walk); };
    machine.SetState(&idle);
    machine.SetState(&walk);
    EXPECT_TRUE(log.Contains("switches in a row"));
    walk.onEnter = nullptr;
    run.onEnter = nullptr;
    machine.SetState(&idle);
    EXPECT_EQ(machine.State(), &idle);
}

TEST_F(StateMachineTest, GetStateMatchesClassOrSubclassInListOrder) {
    // The first match in list order wins: run at index 1 comes before walk at index 2, and for
    // TestState idle at index 0 already matches.
    EXPECT_EQ(machine.GetState<WalkState>(), &run) << "the subclass is listed first";
    EXPECT_EQ(machine.GetState<RunState>(), &run);
    EXPECT_EQ(machine.GetState<TestState>(), &idle);
    EXPECT_EQ(machine.GetState<SleepState>(), nullptr);
    // The machine works on the owner's list itself.
    SleepState sleep{calls};
    states.push_back(&sleep);
    EXPECT_EQ(machine.GetState<SleepState>(), &sleep);
}

TEST_F(StateMachineTest, SetStateByClass) {
    machine.SetState<WalkState>();
    // Same rule as the lookup: run is a WalkState and is listed before walk, so asking for
    // WalkState does not give the walk object here.
    EXPECT_EQ(machine.State(), &run);
    machine.SetState<SleepState>();
    EXPECT_EQ(machine.State(), &run) << "an unknown class keeps the current state";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "State 'SleepState' not found"));
}

TEST_F(StateMachineTest, FailingTickIsLoggedEveryFrameAndTheStateStays) {
    machine.Tick(0.1f);  // no state: nothing
    EXPECT_TRUE(calls.empty());
    machine.SetState(&walk);
    walk.throwOnTick = true;
    machine.Tick(0.1f);
    machine.Tick(0.1f);
    EXPECT_EQ(machine.State(), &walk);
    // Two failing ticks give two entries: the state is not dropped after the first failure and the
    // message is not held back.
    EXPECT_EQ(log.Count("Failed to update state 'WalkState'. Reason:\n\n"), 2u);
    EXPECT_TRUE(log.Contains("tick failed"));
}

class Walker : public Voredude::IHasStates<TestState> {
public:
    Machine& StateMachine() override { return machine_; }

private:
    // Must be declared before the machine, whose initialiser takes this list.
    std::vector<TestState*> states_;
    Machine machine_{states_};
};

TEST(IHasStates, ExposesTheOwnersMachine) {
    Walker walker;
    Voredude::IHasStates<TestState>& owner = walker;
    // Compares addresses, so the interface has to hand out the owner's own machine and not a copy.
    EXPECT_EQ(&owner.StateMachine(), &walker.StateMachine());
    EXPECT_EQ(owner.StateMachine().State(), nullptr);
}

}  // namespace

/*
 * These tests drive the game's input actions with injected keys, mouse and touch events and check
 * which actions respond. The first group compares the action maps, bindings and control schemes
 * with fixed tables, so a change to the input setup has to be repeated here. The others inject an
 * event, run a frame so that it is processed, and compare the recorded notifications in order.
 * Actions are reached through the service, which starts with everything enabled, except where a
 * test builds its own wrapper.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/input/InputService.h"
#include "core/input/OneMinusProcessor.h"
#include "core/input/VoredudeInputActions.h"
#include "core/input/VoredudeInputProcessors.h"
#include "engine/core/Engine.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"

using namespace engine;
using namespace engine::input;
using namespace Voredude::Input;

namespace {

using Strings = std::vector<std::string>;
using Row = std::tuple<std::string, std::string, std::string>;  // action, path, group

// Members are built from top to bottom: the input system takes a pointer to the engine, and the
// service comes after both. Each test gets fresh objects, so switches and masks set in one test do
// not carry over.
class InputServiceTest : public ::testing::Test {
protected:
    // This runs once, before the first fixture and its service are constructed, so the custom
    // processors are already registered when the actions are created.
    static void SetUpTestSuite() { VoredudeInputProcessors::RegisterCustomProcessors(); }

    // Counts the performed notifications of the named actions.
    void CountPerformed(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            // The name is copied into a string that the callback captures by value, because the
            // callback runs long after this loop has ended.
            std::string name = n;
            connections.emplace_back(actions().FindAction(n, true)->Performed.Connect(
                [this, name](const InputAction::CallbackContext&) { performed.push_back(name); }));
        }
    }
    VoredudeInputActions& actions() { return service.InputActions(); }
    // Press and release get a frame each, so both are seen as separate changes and the key is up
    // again for the next call.
    void Back() {
        inject.KeyDown(Key::Back);
        engine.RunFrame();
        inject.KeyUp(Key::Back);
        engine.RunFrame();
    }

    Engine engine;
    InputSystem input{&engine};
    InputInjector inject;
    InputService service;
    Strings performed;
    // Declared last and so destroyed first, which disconnects the callbacks before the list they
    // write to and the service are gone.
    std::vector<ScopedConnection> connections;
};

// Names are kept in map order, so a comparison fails on a moved action as well as on a missing
// one.
Strings NamesOf(const engine::input::InputActionMap& map) {
    Strings out;
    for (auto& a : map.Actions()) out.push_back(a->Name());
    return out;
}

// Reduces each binding to the three fields that the tables list, in the order in which the map
// holds them.
std::vector<Row> RowsOf(const engine::input::InputActionMap& map) {
    std::vector<Row> out;
    for (auto& b : map.Bindings()) out.emplace_back(b.action, b.path, b.groups);
    return out;
}

TEST_F(InputServiceTest, ActionMapsHoldTheActionsInOrderWithTheirKinds) {
    auto idle = actions().Idle();
    auto shared = actions().Shared();
    EXPECT_EQ(NamesOf(idle.Get()),
              (Strings{"PanDelta", "CursorZoom", "CursorZoomPosition", "PinchA", "PinchB", "Pinch", "Pan",
                       "Interact", "InteractSecond", "InteractThird", "InteractFourth", "InteractFifth",
                       "InteractSixth"}));
    EXPECT_EQ(
        NamesOf(shared.Get()),
        (Strings{"SelectPosition", "SelectPositionSecond", "SelectPositionThird", "SelectPositionFourth",
                 "SelectPositionFifth", "SelectPositionSixth", "Select", "SelectSecond", "SelectThird",
                 "SelectFourth", "SelectFifth", "SelectSixth", "Return", "Skip"}));

    struct Kind {
        InputAction* action;
        InputActionType type;
        ControlType control;
        bool initialStateCheck;
        bool tap;
    };
    // This is a sample of the actions, not the full list. In it the initial state check goes with
    // the Value type, and the tap interaction with the Interact actions.
    const std::vector<Kind> kinds = {
        {&idle.PanDelta(), InputActionType::Value, ControlType::Vector2, true, false},
        {&idle.CursorZoom(), InputActionType::PassThrough, ControlType::Axis, false, false},
        {&idle.CursorZoomPosition(), InputActionType::Value, ControlType::Vector2, true, false},
        {&idle.PinchA(), InputActionType::PassThrough, ControlType::Vector2, false, false},
        {&idle.PinchB(), InputActionType::PassThrough, ControlType::Vector2, false, false},
        {&idle.Pinch(), InputActionType::Button, ControlType::Button, false, false},
        {&idle.Pan(), InputActionType::Button, ControlType::Button, false, false},
        {&idle.Interact(), InputActionType::Button, ControlType::Button, false, true},
        {&idle.InteractSixth(), InputActionType::Button, ControlType::Button, false, true},
        {&shared.SelectPositionThird(), InputActionType::PassThrough, ControlType::Vector2, false, false},
        {&shared.SelectFifth(), InputActionType::Button, ControlType::Button, false, false},
        {&shared.Return(), InputActionType::Button, ControlType::Button, false, false},
        {&shared.Skip(), InputActionType::Button, ControlType::Button, false, false},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.action->Name());
        EXPECT_EQ(k.action->Type(), k.type);
        EXPECT_EQ(k.action->ExpectedControlType(), k.control);
        EXPECT_EQ(k.action->InitialStateCheck(), k.initialStateCheck);
        EXPECT_EQ(k.action->HasTapInteraction(), k.tap);
    }
    // Every map, action and binding carries an identifier of its own.
    std::set<std::string> ids{idle.Get().Id(), shared.Get().Id()};
    for (auto* a : actions().Actions()) ids.insert(a->Id());
    for (auto& b : actions().bindings()) ids.insert(b.id);
    EXPECT_EQ(ids.size(), 2u + 27u + 32u);
}

TEST_F(InputServiceTest, BindingsMatchTheTablesInOrder) {
    // The order is that of the bindings, not of the actions: PanDelta appears first for touch and
    // again six rows later for the mouse. An empty group means the binding belongs to neither
    // control scheme.
    const std::vector<Row> idle = {
        {"PanDelta", "<Touchscreen>/delta", "Mobile"},
        {"CursorZoom", "<Mouse>/scroll/y", "Desktop"},
        {"PinchA", "<Touchscreen>/primaryTouch/position", "Mobile"},
        {"PinchB", "<Touchscreen>/touch1/position", "Mobile"},
        {"CursorZoomPosition", "<Mouse>/position", "Desktop"},
        {"Pinch", "<Touchscreen>/touch1/press", "Mobile"},
        {"PanDelta", "<Mouse>/delta", "Desktop"},
        {"Pan", "<Mouse>/leftButton", "Desktop"},
        {"Pan", "<Touchscreen>/press", "Mobile"},
        {"Interact", "<Mouse>/press", ""},
        {"Interact", "<Touchscreen>/touch0/tap", ""},
        {"InteractSecond", "<Touchscreen>/touch1/tap", ""},
        {"InteractThird", "<Touchscreen>/touch2/tap", ""},
        {"InteractFourth", "<Touchscreen>/touch3/tap", ""},
        {"InteractFifth", "<Touchscreen>/touch4/tap", ""},
        {"InteractSixth", "<Touchscreen>/touch5/tap", ""},
    };
    // Return and Skip share one path, so a single back press reaches both, in this order.
    const std::vector<Row> shared = {
        {"SelectPosition", "<Mouse>/position", "Desktop"},
        {"SelectPosition", "<Touchscreen>/touch0/position", "Mobile"},
        {"Select", "<Touchscreen>/touch0/press", "Mobile"},
        {"Select", "<Mouse>/leftButton", "Desktop"},
        {"SelectSecond", "<Touchscreen>/touch1/press", ""},
        {"SelectThird", "<Touchscreen>/touch2/press", ""},
        {"SelectFourth", "<Touchscreen>/touch3/press", ""},
        {"SelectFifth", "<Touchscreen>/touch4/press", ""},
        {"SelectSixth", "<Touchscreen>/touch5/press", ""},
        {"SelectPositionSecond", "<Touchscreen>/touch1/position", ""},
        {"SelectPositionThird", "<Touchscreen>/touch2/position", ""},
        {"SelectPositionFourth", "<Touchscreen>/touch3/position", ""},
        {"SelectPositionFifth", "<Touchscreen>/touch4/position", ""},
        {"SelectPositionSixth", "<Touchscreen>/touch5/position", ""},
        {"Return", "*/{Back}", ""},
        {"Skip", "*/{Back}", ""},
    };
    EXPECT_EQ(RowsOf(actions().Idle().Get()), idle);
    EXPECT_EQ(RowsOf(actions().Shared().Get()), shared);
    // Bindings carry no processors or interactions of their own. The tap that the Interact actions
    // report is therefore set on the action and applies to whichever of its bindings fires.
    for (auto& b : actions().bindings()) {
        EXPECT_TRUE(b.processors.empty() && b.interactions.empty() && !b.isComposite) << b.path;
    }
    // Every binding reaches a control of this machine's devices.
    for (auto* a : actions().Actions()) EXPECT_FALSE(a->Controls().empty()) << a->Name();
}

TEST_F(InputServiceTest, ControlSchemesNameTheirGroupsAndDevices) {
    const auto& mobile = actions().MobileScheme();
    const auto& desktop = actions().DesktopScheme();
    EXPECT_EQ(mobile.name, "Mobile");
    EXPECT_EQ(mobile.bindingGroup, "Mobile");
    ASSERT_EQ(mobile.deviceRequirements.size(), 1u);
    EXPECT_EQ(mobile.deviceRequirements[0].controlPath, "<Touchscreen>");
    EXPECT_EQ(desktop.bindingGroup, "Desktop");
    ASSERT_EQ(desktop.deviceRequirements.size(), 2u);
    EXPECT_EQ(desktop.deviceRequirements[0].controlPath, "<Keyboard>");
    EXPECT_EQ(desktop.deviceRequirements[1].controlPath, "<Mouse>");
    // A second call must hand back the same object, so references taken earlier stay usable.
    EXPECT_EQ(&actions().DesktopScheme(), &desktop);
    EXPECT_EQ(actions().controlSchemes().size(), 2u);
}

TEST_F(InputServiceTest, StartsEnabledAndTheSwitchSilencesEveryAction) {
    EXPECT_TRUE(actions().Idle().enabled());
    EXPECT_TRUE(actions().Shared().enabled());
    for (auto* a : actions().Actions()) EXPECT_TRUE(a->Enabled()) << a->Name();
    // Connected while enabled and kept through the switch below, so the same connections prove
    // both the silence and the return of notifications.
    CountPerformed({"Return", "Skip", "Select", "Interact"});

    service.SetEnabled(false);
    for (auto* a : actions().Actions()) EXPECT_FALSE(a->Enabled()) << a->Name();
    Back();
    inject.MousePress({10, 10});
    engine.RunFrame();
    // The button is released while input is still off, so no held button is left over when the
    // actions are enabled again.
    inject.MouseRelease({10, 10});
    engine.RunFrame();
    EXPECT_TRUE(performed.empty());

    service.SetEnabled(true);
    Back();
    inject.MousePress({10, 10});
    engine.RunFrame();
    inject.MouseRelease({10, 10});
    engine.RunFrame();
    // Select performs on the press, but Interact is a tap and performs only on the release, so it
    // comes last.
    EXPECT_EQ(performed, (Strings{"Return", "Skip", "Select", "Interact"}));
}

TEST_F(InputServiceTest, OneBackPressTriggersReturnAndSkip) {
    CountPerformed({"Return", "Skip"});
    // Escape is used instead of the Back key to show that the {Back} usage in the binding path
    // covers it too.
    inject.KeyDown(Key::Escape);
    engine.RunFrame();
    EXPECT_EQ(performed, (Strings{"Return", "Skip"}));
}

TEST_F(InputServiceTest, PanReadsZeroWhilePressed) {
    auto idle = actions().Idle();
    std::vector<float> atPerformed;
    connections.emplace_back(idle.Pan().Performed.Connect(
        [&](const InputAction::CallbackContext& c) { atPerformed.push_back(c.ReadValue<float>()); }));
    inject.MousePress({200, 300});
    engine.RunFrame();
    EXPECT_TRUE(idle.Pan().IsPressed());
    // A pressed button has the raw value 1, and one minus that is 0. The action still counts as
    // pressed, so code that tests the value instead of IsPressed would take it for released.
    EXPECT_FLOAT_EQ(idle.Pan().ReadValue<float>(), 0.0f);
    // The callback sees the same processed value as a direct read.
    EXPECT_EQ(atPerformed, (std::vector<float>{0.0f}));
    OneMinusProcessor processor;
    // Calling the processor directly shows the rule on a value between the ends: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(processor.Process(0.25f, nullptr), 0.75f);
}

TEST_F(InputServiceTest, MapSwitchesOnTopOfTheService) {
    CountPerformed({"Pan", "Select"});
    // Idle() is called afresh each time, yet the change sticks, so what it returns works on the
    // shared map and not on a copy of its state.
    actions().Idle().Disable();
    inject.MousePress({1, 1});
    engine.RunFrame();
    // Both actions are bound to the left mouse button, so only the disabled map explains why Pan
    // is absent.
    EXPECT_EQ(performed, (Strings{"Select"}));
    EXPECT_FALSE(actions().Idle().enabled());
    EXPECT_TRUE(actions().Shared().enabled());
}

TEST_F(InputServiceTest, SecondFingerPinchesAndTapsOnItsOwnActions) {
    CountPerformed({"Pinch", "InteractSecond", "Interact", "PinchB"});
    // The first finger down becomes touch0 and the second touch1. The ids 11 and 12 only tell the
    // fingers apart and do not choose the slot.
    inject.TouchPress(11, {100, 100});
    inject.TouchPress(12, {300, 300});
    engine.RunFrame();
    inject.TouchRelease(12, {300, 300});
    engine.RunFrames(2);
    // Interact is counted too but must not appear: the first finger stays down, so its tap is
    // never completed. Releasing the second finger completes the tap on touch1.
    EXPECT_EQ(performed, (Strings{"PinchB", "Pinch", "InteractSecond"}));
    // The first finger is still held at its starting point, so PinchA keeps its position after the
    // other finger has gone.
    EXPECT_EQ(actions().Idle().PinchA().ReadValue<Vector2>(), (Vector2{100, 100}));
}

// Writes down each callback as the action name, a dot and the phase, so one list shows which
// handler ran, for which phase and in what order. Each handler passes its own name, which exposes
// a callback wired to the wrong action.
struct Receiver : IIdleActions {
    Strings calls;
    void OnPanDelta(const CallbackContext& c) override { Note("PanDelta", c); }
    void OnCursorZoom(const CallbackContext& c) override { Note("CursorZoom", c); }
    void OnCursorZoomPosition(const CallbackContext& c) override { Note("CursorZoomPosition", c); }
    void OnPinchA(const CallbackContext& c) override { Note("PinchA", c); }
    void OnPinchB(const CallbackContext& c) override { Note("PinchB", c); }
    void OnPinch(const CallbackContext& c) override { Note("Pinch", c); }
    void OnPan(const CallbackContext& c) override { Note("Pan", c); }
    void OnInteract(const CallbackContext& c) override { Note("Interact", c); }
    void OnInteractSecond(const CallbackContext& c) override { Note("InteractSecond", c); }
    void OnInteractThird(const CallbackContext& c) override { Note("InteractThird", c); }
    void OnInteractFourth(const CallbackContext& c) override { Note("InteractFourth", c); }
    void OnInteractFifth(const CallbackContext& c) override { Note("InteractFifth", c); }
    void OnInteractSixth(const CallbackContext& c) override { Note("InteractSixth", c); }
    void Note(const char* name, const CallbackContext& c) {
        calls.push_back(std::string(name) + "." + InputActionPhaseName(c.phase()));
    }
};

TEST_F(InputServiceTest, CallbackReceiversAreHookedOnceAndUnhookedByName) {
    Receiver first, second;
    auto idle = actions().Idle();
    // Three registrations must count as one. If the repeated call were accepted, each entry in the
    // list below would appear twice, and the null receiver has to be skipped without a failure.
    idle.AddCallbacks(&first);
    idle.AddCallbacks(&first);  // already registered: ignored
    idle.AddCallbacks(nullptr);
    inject.MousePress({5, 5});
    engine.RunFrame();
    // Each notification once: the mouse moved in from the corner, then pressed.
    EXPECT_EQ(first.calls,
              (Strings{"PanDelta.Started", "PanDelta.Performed", "CursorZoomPosition.Started",
                       "CursorZoomPosition.Performed", "Pan.Started", "Pan.Performed", "Interact.Started"}));

    idle.RemoveCallbacks(&second);  // never registered: ignored
    // The switch happens while the button is held, so the new receiver gets the end of a press
    // whose start went to the old one.
    idle.SetCallbacks(&second);     // replaces every receiver
    first.calls.clear();
    inject.MouseRelease({5, 5});
    engine.RunFrame();
    EXPECT_TRUE(first.calls.empty());
    // The pointer did not move in this frame, so its delta falls back to zero and is canceled,
    // while the unchanged position sends nothing. The release ends Pan and completes the tap for
    // Interact.
    EXPECT_EQ(second.calls, (Strings{"PanDelta.Canceled", "Pan.Canceled", "Interact.Performed"}));

    idle.RemoveCallbacks(&second);
    second.calls.clear();
    // Scrolling would reach CursorZoom if the receiver were still hooked, so an empty list proves
    // the removal.
    inject.MouseScroll(1);
    engine.RunFrame();
    EXPECT_TRUE(second.calls.empty());
}

TEST_F(InputServiceTest, DisposedWrapperRefusesUse) {
    // A separate wrapper is disposed here, so the one inside the service is left alone.
    VoredudeInputActions wrapper;
    wrapper.Dispose();
    EXPECT_THROW(wrapper.Idle().Pan(), std::logic_error);
    EXPECT_THROW(wrapper.Enable(), std::logic_error);
    wrapper.Dispose();  // twice is harmless
}

TEST_F(InputServiceTest, WholeSetPassThroughs) {
    InputAction* found = nullptr;
    InputBinding mask;
    mask.path = "*/{Back}";
    // Two bindings have this path, and the first in order wins, which is the one for Return. The
    // result 0 is the index within that action: counted over the whole set it would be 16 + 14 =
    // 30.
    EXPECT_EQ(actions().FindBinding(mask, found), 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name(), "Return");
    // A name with the map in front is resolved to the same action object that the typed accessor
    // returns.
    EXPECT_EQ(actions().FindAction("Shared/Skip"), &actions().Shared().Skip());
    EXPECT_TRUE(actions().Contains(&actions().Idle().Pinch()));
    EXPECT_EQ(actions().Actions().size(), 27u);

    // A Mobile mask leaves the mouse's Desktop bindings out.
    CountPerformed({"Pan"});
    // Pan has a Desktop binding for the mouse and a Mobile one for touch. The mask leaves the
    // action enabled but removes the mouse as a source, so the press below goes unnoticed.
    actions().SetBindingMask(InputBinding::MaskByGroup("Mobile"));
    inject.MousePress({1, 1});
    engine.RunFrame();
    EXPECT_TRUE(performed.empty());
    EXPECT_TRUE(actions().bindingMask().has_value());
}

}  // namespace

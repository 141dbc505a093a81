/*
 * Drives the input system with injected or raw SDL events and checks the action callbacks and
 * values that come out. The fixture builds an action set from JSON text made by the helpers,
 * enables it and records callbacks as strings. Injected events wait in a queue until the engine
 * runs a frame, so the tests inject first, run a frame and then compare the trace or the action's
 * value. Tests outside the fixture cover rejected descriptions, the mapping from window to screen
 * points and use without an input system.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputProcessor.h"
#include "engine/input/InputSystem.h"

using namespace engine;
using namespace engine::input;

namespace {

class ScaleProcessor : public InputProcessorOf<float> {
public:
    explicit ScaleProcessor(float factor) : factor_(factor) {}
    float Process(float value, const InputControl*) override { return value * factor_; }

private:
    float factor_;
};

// The pieces are joined as raw JSON with no escaping, so names must not hold quotes. extra goes in
// before the closing brace and must start with its own comma, as in ,"interactions":"Tap".
std::string Action(const std::string& name, const std::string& type, const std::string& control,
                   const std::string& extra = "") {
    return R"({"name":")" + name + R"(","type":")" + type + R"(","expectedControlType":")" + control + "\"" +
           extra + "}";
}
std::string Binding(const std::string& action, const std::string& path, const std::string& groups = "") {
    return R"({"path":")" + path + R"(","action":")" + action + R"(","groups":")" + groups + "\"}";
}

// A small action set covering each action type and the controls the game binds.
std::string TestDescription() {
    // The Scaled entry needs the raw string delimiter j because its text holds a closing
    // parenthesis followed by a quote, which would end a plain raw string early.
    std::vector<std::string> actions = {
        Action("Move", "Value", "Vector2", R"(,"initialStateCheck":true)"),
        Action("Point", "PassThrough", "Vector2"),
        Action("Press", "Button", "Button"),
        Action("Click", "Button", "Button", R"(,"interactions":"Tap")"),
        Action("FingerTap", "Button", "Button", R"(,"interactions":"Tap")"),
        Action("Back", "Button", "Button"),
        Action("Scaled", "Button", "Button", R"j(,"processors":"TestScale(factor=3)")j"),
        Action("Wheel", "PassThrough", "Axis"),
        Action("Primary", "PassThrough", "Vector2"),
    };
    std::vector<std::string> bindings = {
        Binding("Move", "<Mouse>/delta", "Desktop"),
        Binding("Move", "<Touchscreen>/delta", "Mobile"),
        Binding("Point", "<Mouse>/position", "Desktop"),
        Binding("Press", "<Mouse>/leftButton", "Desktop"),
        Binding("Press", "<Touchscreen>/press", "Mobile"),
        Binding("Click", "<Mouse>/press"),
        Binding("FingerTap", "<Touchscreen>/touch0/tap"),
        Binding("Back", "*/{Back}"),
        Binding("Scaled", "<Mouse>/leftButton"),
        Binding("Wheel", "<Mouse>/scroll/y"),
        Binding("Primary", "<Touchscreen>/primaryTouch/position"),
    };
    for (int i = 0; i < 6; ++i) {
        std::string n = std::to_string(i);
        actions.push_back(Action("Finger" + n, "Button", "Button"));
        actions.push_back(Action("FingerAt" + n, "PassThrough", "Vector2"));
        bindings.push_back(Binding("Finger" + n, "<Touchscreen>/touch" + n + "/press"));
        bindings.push_back(Binding("FingerAt" + n, "<Touchscreen>/touch" + n + "/position"));
    }
    auto join = [](const std::vector<std::string>& v) {
        std::string s;
        for (auto& x : v) s += (s.empty() ? "" : ",") + x;
        return s;
    };
    return R"({"name":"Test","maps":[{"name":"Play","actions":[)" + join(actions) + R"(],"bindings":[)" +
           join(bindings) + R"(]}],"controlSchemes":[)" +
           R"({"name":"Mobile","bindingGroup":"Mobile","devices":[{"devicePath":"<Touchscreen>"}]},)" +
           R"({"name":"Desktop","bindingGroup":"Desktop","devices":[{"devicePath":"<Keyboard>"},{"devicePath":"<Mouse>"}]}]})";
}

std::string Fmt(Vector2 v) {
    std::ostringstream s;
    s << v.x << "," << v.y;
    return s.str();
}

class InputActions : public ::testing::Test {
protected:
    // A description naming an unknown processor is rejected, so TestScale has to be registered
    // before SetUp parses the JSON. Once for the suite is enough, as the registration does not
    // belong to a fixture object. A missing factor counts as 1, which leaves the value as it is.
    static void SetUpTestSuite() {
        InputProcessors::Register("TestScale", [](const InputParameters& p) {
            auto it = p.find("factor");
            return std::make_unique<ScaleProcessor>(it == p.end() ? 1.0f : it->second);
        });
    }
    void SetUp() override {
        asset = InputActionAsset::FromJson(TestDescription());
        asset->Enable();
    }
    InputAction& A(const char* name) { return *asset->FindAction(name, true); }
    // Records the callbacks of the named actions as "Name.phase".
    void Record(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            InputAction& a = A(n);
            std::string name = n;
            // name is copied into the callback because the loop variable is gone by the time an
            // event fires. The same callback serves all three signals and takes the phase from the
            // context.
            auto add = [this, name](const InputAction::CallbackContext& c) {
                trace.push_back(name + "." + InputActionPhaseName(c.phase()));
            };
            connections.emplace_back(a.Started.Connect(add));
            connections.emplace_back(a.Performed.Connect(add));
            connections.emplace_back(a.Canceled.Connect(add));
        }
    }
    using Trace = std::vector<std::string>;

    // Declaration order matters: the input system takes the engine's address, and destruction runs
    // backwards, so the connections go before the trace they write to and before the asset whose
    // signals they came from.
    Engine engine;
    InputSystem input{&engine};
    InputInjector inject;
    std::unique_ptr<InputActionAsset> asset;
    Trace trace;
    std::vector<ScopedConnection> connections;
};

TEST_F(InputActions, ButtonPressAndReleaseGiveStartedPerformedCanceledInOrder) {
    Record({"Press"});
    inject.MousePress({100, 200});
    engine.RunFrame();
    EXPECT_EQ(trace, (Trace{"Press.Started", "Press.Performed"}));
    EXPECT_TRUE(A("Press").WasPressedThisFrame());
    EXPECT_TRUE(A("Press").IsPressed());
    EXPECT_FLOAT_EQ(A("Press").ReadValue<float>(), 1.0f);

    inject.MouseMove({150, 260});
    engine.RunFrame();
    EXPECT_FALSE(A("Press").WasPressedThisFrame());
    EXPECT_EQ(trace.size(), 2u);  // moving does not touch a button

    inject.MouseRelease({150, 260});
    engine.RunFrame();
    EXPECT_EQ(trace, (Trace{"Press.Started", "Press.Performed", "Press.Canceled"}));
    EXPECT_TRUE(A("Press").WasReleasedThisFrame());
    EXPECT_FLOAT_EQ(A("Press").ReadValue<float>(), 0.0f);
}

TEST_F(InputActions, ValueActionFollowsTheDeltaAndEndsWhenItStops) {
    Record({"Move"});
    std::vector<Vector2> values;
    connections.emplace_back(A("Move").Performed.Connect(
        [&](const InputAction::CallbackContext& c) { values.push_back(c.ReadValue<Vector2>()); }));
    // Deltas are measured from the last position: (0,0) to (10,0) gives (10,0), then (10,0) to
    // (10,5) gives (0,5). The first starts and performs the action, the second only performs it,
    // and the fall back to zero cancels it without one more Performed.
    inject.MouseMove({10, 0});
    engine.RunFrame();
    inject.MouseMove({10, 5});
    engine.RunFrame();
    engine.RunFrame();  // no movement: the delta is back at zero
    EXPECT_EQ(trace, (Trace{"Move.Started", "Move.Performed", "Move.Performed", "Move.Canceled"}));
    EXPECT_EQ(values, (std::vector<Vector2>{{10, 0}, {0, 5}}));
    EXPECT_EQ(A("Move").ReadValue<Vector2>(), Vector2{});
}

TEST_F(InputActions, PassThroughPerformsOnEveryChangeAndReportsTheNewPosition) {
    std::vector<std::string> seen;
    connections.emplace_back(A("Point").Performed.Connect(
        [&](const InputAction::CallbackContext& c) { seen.push_back(Fmt(c.ReadValue<Vector2>())); }));
    connections.emplace_back(A("Point").Started.Connect([&](auto&) { seen.push_back("started"); }));
    inject.MouseMove({1, 2});
    inject.MouseMove({3, 4});
    inject.MouseMove({3, 4});  // no change, no callback
    engine.RunFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"1,2", "3,4"}));
    EXPECT_EQ(A("Point").ReadValue<Vector2>(), (Vector2{3, 4}));
}

TEST_F(InputActions, CallbackSeesOtherActionsAlreadyUpdatedByTheSameEvent) {
    // The press is handled before "Point" in action order would otherwise have caught up.
    std::vector<Vector2> atPress;
    // The position is read inside the callback, because after the frame it would be (300,400)
    // whatever the order of updates. The one injected press has to set the mouse position as well
    // as the button.
    connections.emplace_back(
        A("Press").Performed.Connect([&](auto&) { atPress.push_back(A("Point").ReadValue<Vector2>()); }));
    inject.MousePress({300, 400});
    engine.RunFrame();
    EXPECT_EQ(atPress, (std::vector<Vector2>{{300, 400}}));
}

struct TapCase {
    const char* name;
    bool touch;
    int holdFrames;  // frames between press and release, at 1/60 s each
    // Offset from the press point, applied in one jump before the hold; zero sends no move event.
    Vector2 moveBy;
    std::vector<std::string> expected;
};

// The two devices fail in different ways. Click sits on the mouse press, so it starts at once and
// is canceled when the press lasts too long or strays. FingerTap sits on the tap control, which
// acts only after a finished tap, so a failed one leaves no trace. A tap that succeeds ends with
// Performed and no Canceled, unlike a plain button.
TEST_F(InputActions, TapNeedsAShortPressThatStaysWithinTheSlop) {
    const std::vector<TapCase> cases = {
        {"quick mouse click", false, 6, {0, 0}, {"Click.Started", "Click.Performed"}},
        {"mouse click moved within slop", false, 6, {15, 0}, {"Click.Started", "Click.Performed"}},
        {"mouse held too long", false, 20, {0, 0}, {"Click.Started", "Click.Canceled"}},
        {"mouse dragged past slop", false, 6, {0, 40}, {"Click.Started", "Click.Canceled"}},
        {"quick finger tap", true, 6, {0, 0}, {"FingerTap.Started", "FingerTap.Performed"}},
        {"finger moved within slop", true, 6, {10, 10}, {"FingerTap.Started", "FingerTap.Performed"}},
        {"finger held too long", true, 20, {0, 0}, {}},
        {"finger dragged past slop", true, 6, {30, 0}, {}},
    };
    Record({"Click", "FingerTap"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        Vector2 at{500, 500};
        if (c.touch) {
            inject.TouchPress(7, at);
        } else {
            inject.MousePress(at);
        }
        engine.RunFrame();
        if (c.moveBy != Vector2{}) {
            c.touch ? inject.TouchMove(7, at + c.moveBy) : inject.MouseMove(at + c.moveBy);
        }
        // One frame has already run since the press, so a holdFrames of 6 makes 7 frames up to the
        // release, about 0.12 s, and 20 makes 21, or 0.35 s.
        engine.RunFrames(c.holdFrames);
        c.touch ? inject.TouchRelease(7, at + c.moveBy) : inject.MouseRelease(at + c.moveBy);
        engine.RunFrames(2);  // a finger's tap completes in the frame after it lifts
        EXPECT_EQ(trace, c.expected);
    }
}

TEST_F(InputActions, SixFingersKeepTheirOwnSlotsAndASeventhIsIgnored) {
    std::vector<std::string> pressed;
    for (int i = 0; i < 6; ++i) {
        std::string n = std::to_string(i);
        // Reading the position inside the press callback ties the finger to its slot: "2@200,50"
        // means touch2 was pressed and already stood at (200,50).
        connections.emplace_back(A(("Finger" + n).c_str()).Performed.Connect([&, i, n](auto&) {
            pressed.push_back(n + "@" + Fmt(A(("FingerAt" + n).c_str()).ReadValue<Vector2>()));
        }));
    }
    // SDL finger ids are arbitrary numbers; slots are handed out lowest free first.
    for (int i = 0; i < 7; ++i) inject.TouchPress(9000 + i * 13, {100.0f * i, 50});
    engine.RunFrame();
    EXPECT_EQ(pressed, (std::vector<std::string>{"0@0,50", "1@100,50", "2@200,50", "3@300,50", "4@400,50",
                                                 "5@500,50"}));

    // The third finger lifts; the next new finger takes its slot, the others keep theirs.
    pressed.clear();
    // Id 9026 holds slot 2 and id 9052 slot 4. The seventh finger, id 9078, is still down, yet it
    // does not move into the freed slot: the next list holds only the new finger.
    inject.TouchRelease(9000 + 2 * 13, {200, 50});
    inject.TouchMove(9000 + 4 * 13, {444, 60});
    engine.RunFrame();
    inject.TouchPress(5, {777, 70});
    engine.RunFrame();
    EXPECT_EQ(pressed, (std::vector<std::string>{"2@777,70"}));
    EXPECT_EQ(A("FingerAt4").ReadValue<Vector2>(), (Vector2{444, 60}));
    EXPECT_TRUE(A("Finger5").IsPressed());
}

TEST_F(InputActions, PrimaryTouchIsTheFirstFingerUntilItLifts) {
    inject.TouchPress(1, {10, 10});
    inject.TouchPress(2, {90, 90});
    engine.RunFrame();
    EXPECT_EQ(A("Primary").ReadValue<Vector2>(), (Vector2{10, 10}));
    inject.TouchMove(2, {95, 95});
    inject.TouchMove(1, {20, 20});
    engine.RunFrame();
    EXPECT_EQ(A("Primary").ReadValue<Vector2>(), (Vector2{20, 20}));
    // With the primary lifted, the remaining finger does not take over.
    inject.TouchRelease(1, {20, 20});
    inject.TouchMove(2, {99, 99});
    engine.RunFrame();
    EXPECT_EQ(A("Primary").ReadValue<Vector2>(), (Vector2{20, 20}));
}

TEST_F(InputActions, EscapeAndTheSystemBackKeyBothPressBack) {
    Record({"Back"});
    for (Key key : {Key::Escape, Key::Back}) {
        trace.clear();
        inject.KeyDown(key);
        engine.RunFrame();
        inject.KeyUp(key);
        engine.RunFrame();
        EXPECT_EQ(trace, (Trace{"Back.Started", "Back.Performed", "Back.Canceled"}));
    }
    EXPECT_EQ(A("Back").Controls().size(), 2u);
}

TEST_F(InputActions, ProcessorsApplyToTheValueButNotToThePress) {
    Record({"Scaled"});
    inject.MousePress({1, 1});
    engine.RunFrame();
    EXPECT_EQ(trace, (Trace{"Scaled.Started", "Scaled.Performed"}));
    EXPECT_FLOAT_EQ(A("Scaled").ReadValue<float>(), 3.0f);
}

TEST_F(InputActions, ReadingTheWrongValueTypeIsAMisuse) {
    inject.MousePress({1, 1});
    engine.RunFrame();
    EXPECT_THROW(A("Press").ReadValue<Vector2>(), std::logic_error);
}

TEST_F(InputActions, DisabledActionsMapsAndSetsStaySilent) {
    Record({"Press", "Back", "Point"});
    // Disabling an action in progress cancels it once, at once.
    inject.MousePress({5, 5});
    engine.RunFrame();
    trace.clear();
    A("Press").Disable();
    EXPECT_EQ(trace, (Trace{"Press.Canceled"}));
    inject.MouseRelease({5, 5});
    engine.RunFrame();
    trace.clear();

    // Press is already disabled, so this second call must add no Canceled. The new press moves the
    // mouse from (5,5) to (6,6), which is why Point performs.
    A("Press").Disable();
    inject.MousePress({6, 6});
    engine.RunFrame();
    EXPECT_EQ(trace, (Trace{"Point.Performed"}));
    EXPECT_FALSE(A("Press").IsPressed());
    EXPECT_FLOAT_EQ(A("Press").ReadValue<float>(), 0.0f);
    inject.MouseRelease({6, 6});
    engine.RunFrame();

    trace.clear();
    // Only Point reports: Press was disabled before and Back is at rest, so neither has anything
    // to cancel.
    asset->FindActionMap("Play")->Disable();
    EXPECT_FALSE(asset->FindActionMap("Play")->Enabled());
    EXPECT_EQ(trace, (Trace{"Point.Canceled"}));  // a pass-through ends only when disabled
    trace.clear();
    inject.KeyDown(Key::Escape);
    inject.MouseMove({9, 9});
    engine.RunFrame();
    EXPECT_TRUE(trace.empty());

    // Enabling again picks up only new changes: the held key is not a fresh press.
    asset->Enable();
    engine.RunFrame();
    EXPECT_TRUE(trace.empty());
    // Up and down are handled as two events within one frame. The first frees the held key while
    // Back is at rest, so only the second is reported.
    inject.KeyUp(Key::Escape);
    inject.KeyDown(Key::Escape);
    engine.RunFrame();
    EXPECT_EQ(trace, (Trace{"Back.Started", "Back.Performed"}));
}

TEST_F(InputActions, InitialStateCheckPicksUpAControlAlreadyActuated) {
    const std::string description =
        R"({"maps":[{"name":"M","actions":[)"
        R"({"name":"Checked","type":"Value","expectedControlType":"Vector2","initialStateCheck":true},)"
        R"({"name":"Unchecked","type":"Value","expectedControlType":"Vector2"}],"bindings":[)"
        R"({"path":"<Mouse>/position","action":"Checked"},{"path":"<Mouse>/position","action":"Unchecked"}]}]})";
    auto late = InputActionAsset::FromJson(description);
    // The position changes before the asset is enabled and stays still afterwards, so nothing but
    // the initial check can report it.
    inject.MouseMove({40, 50});
    engine.RunFrame();
    late->Enable();
    std::vector<std::string> seen;
    // These callbacks are connected after Enable and still hear the check, as it reports in the
    // next frame rather than inside Enable.
    for (auto* a : late->Actions()) {
        connections.emplace_back(a->Performed.Connect([&, a](auto&) { seen.push_back(a->Name()); }));
    }
    engine.RunFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"Checked"}));
    EXPECT_EQ(late->FindAction("Checked")->ReadValue<Vector2>(), (Vector2{40, 50}));
}

TEST_F(InputActions, BindingMaskKeepsOneSchemeAndGrouplessBindings) {
    Record({"Press", "Click"});
    EXPECT_EQ(asset->FindControlSchemeIndex("Desktop"), 1);
    asset->SetBindingMask(InputBinding::MaskByGroup("Mobile"));
    inject.MousePress({1, 1});
    engine.RunFrame();
    inject.MouseRelease({1, 1});
    engine.RunFrame();
    // The mouse button binding is Desktop-only; the click binding has no group.
    EXPECT_EQ(trace, (Trace{"Click.Started", "Click.Performed"}));

    trace.clear();
    // The mask is gone, so only the device list is left to silence the mouse: with the keyboard
    // alone, neither Press nor Click finds its control.
    asset->SetBindingMask(std::nullopt);
    asset->SetDevices(std::vector<InputDevice*>{&input.GetKeyboard()});
    inject.MousePress({1, 1});
    engine.RunFrame();
    EXPECT_TRUE(trace.empty());
}

TEST_F(InputActions, ControlSchemesKnowTheirRequiredDevices) {
    // Index 0 is Mobile and 1 is Desktop, as in the description. Desktop needs keyboard and mouse
    // together, and the order in which they are passed does not matter.
    const auto& schemes = asset->ControlSchemes();
    ASSERT_EQ(schemes.size(), 2u);
    EXPECT_TRUE(schemes[0].SupportsDevices({&input.GetTouchscreen()}));
    EXPECT_FALSE(schemes[1].SupportsDevices({&input.GetMouse()}));
    EXPECT_TRUE(schemes[1].SupportsDevices({&input.GetMouse(), &input.GetKeyboard()}));
}

TEST_F(InputActions, FindBindingAndFindAction) {
    InputAction* found = nullptr;
    InputBinding mask;
    mask.path = "<Touchscreen>/press";
    // The result counts within the action's own bindings: 1 is the second binding of Press,
    // although it is the fifth in the whole list.
    EXPECT_EQ(asset->FindBinding(mask, found), 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name(), "Press");
    mask.path = "<Gamepad>/buttonSouth";
    // No match returns -1 and also resets found, so it does not keep the action of the call
    // before.
    EXPECT_EQ(asset->FindBinding(mask, found), -1);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(asset->FindAction("Play/Back"), &A("Back"));
    EXPECT_EQ(asset->FindAction("nope"), nullptr);
    EXPECT_THROW(asset->FindAction("nope", true), std::out_of_range);
    EXPECT_TRUE(asset->Contains(&A("Back")));
}

TEST_F(InputActions, WheelReportsNotchesForOneFrame) {
    std::vector<float> seen;
    connections.emplace_back(
        A("Wheel").Performed.Connect([&](auto& c) { seen.push_back(c.template ReadValue<float>()); }));
    inject.MouseScroll(1);
    inject.MouseScroll(1);
    engine.RunFrame();
    engine.RunFrame();
    // Notches add up within a frame, so two scrolls report 1 and then 2. The reset at the next
    // frame is a change too, and a pass-through reports it as 0.
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 0}));
}

TEST(InputDescription, InvalidDescriptionsAreRejected) {
    Engine engine;
    InputSystem input(&engine);
    struct Case {
        const char* name;
        std::string json;
    };
    // Each kind of mistake, from broken JSON to a duplicate name, has to end in the same exception
    // type, so a caller can catch one type for a bad description. Tap(duration) is malformed
    // because the parameter has no value, unlike factor=3.
    const std::vector<Case> cases = {
        {"not JSON", "{maps"},
        {"unknown action type", R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Hold"}]}]})"},
        {"unknown control type",
         R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Value","expectedControlType":"Quaternion"}]}]})"},
        {"unknown processor",
         R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Button","processors":"Nope"}]}]})"},
        {"unknown interaction",
         R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Button","interactions":"Hold"}]}]})"},
        {"tap on a value",
         R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Value","interactions":"Tap"}]}]})"},
        {"binding to a missing action",
         R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Button"}],"bindings":[{"path":"<Mouse>/press","action":"B"}]}]})"},
        {"composite binding",
         R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Button"}],"bindings":[{"path":"","action":"A","isComposite":true}]}]})"},
        {"duplicate action",
         R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Button"},{"name":"A","type":"Button"}]}]})"},
        {"malformed parameters",
         R"j({"maps":[{"name":"M","actions":[{"name":"A","type":"Button","interactions":"Tap(duration)"}]}]})j"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(InputActionAsset::FromJson(c.json), std::invalid_argument);
    }
}

TEST(InputDescription, ControlOfTheWrongTypeIsIgnoredWithAWarning) {
    Engine engine;
    InputSystem input(&engine);
    LogCapture log;
    auto asset = InputActionAsset::FromJson(
        R"({"maps":[{"name":"M","actions":[{"name":"A","type":"Value","expectedControlType":"Vector2"}],)"
        R"("bindings":[{"path":"<Mouse>/leftButton","action":"A"},{"path":"<Mouse>/position","action":"A"}]}]})");
    EXPECT_EQ(asset->FindAction("A")->Controls().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "<Mouse>/leftButton"));
}

TEST(InputSystemEvents, WindowEventsAreScaledToTheScreenAndTouchMadeMouseEventsDropped) {
    Engine engine;
    InputSystem input(&engine);
    Vector2 window{540, 960};  // half the 1080x1920 design size
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 200;
    // The window is half the screen in both directions, so (100,200) becomes (200,400) from the
    // top, and with y flipped 1920 - 400 gives (200,1520).
    input.HandleSdlEvent(e, window);
    e.motion.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a finger: ignored
    e.motion.x = 1;
    input.HandleSdlEvent(e, window);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 42;
    // SDL gives finger positions as fractions of the window: 0.25 of 1080 is 270 and 0.5 of 1920
    // is 960, which the flip leaves at 960.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.5f;
    input.HandleSdlEvent(f, window);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_AC_BACK;
    input.HandleSdlEvent(k, window);
    k.key.keysym.sym = SDLK_a;  // not a key the game reads
    input.HandleSdlEvent(k, window);
    // Motion, finger and back key are counted; the finger's mouse copy and the letter key do not
    // reach the queue. The device values are read after the frame that handles the queue.
    EXPECT_EQ(input.QueuedEventCount(), 3u);
    engine.RunFrame();
    // Screen points have their origin at the bottom-left, y up.
    EXPECT_EQ(input.GetMouse().position, (Vector2{200, 1520}));
    EXPECT_EQ(input.GetTouchscreen().touches[0].position, (Vector2{270, 960}));
    EXPECT_FLOAT_EQ(input.GetKeyboard().back, 1.0f);

    // A wide window shows the screen letterboxed in its middle.
    SDL_Event wide{};
    wide.type = SDL_MOUSEMOTION;
    wide.motion.x = 640;
    wide.motion.y = 0;
    // At full height the screen is 1080 wide in a 2160 window, leaving a margin of 540 on each
    // side: 640 - 540 gives x 100. The top edge, y 0, becomes 1920.
    input.HandleSdlEvent(wide, Vector2{2160, 1920});
    engine.RunFrame();
    EXPECT_EQ(input.GetMouse().position, (Vector2{100, 1920}));
}

TEST(InputSystemEvents, NothingHappensWithoutAnInputSystem) {
    // The injector is given no system when built, and creating it succeeds without one; the first
    // event is what throws.
    InputInjector inject;
    EXPECT_THROW(inject.MouseMove({1, 1}), std::logic_error);
}

}  // namespace

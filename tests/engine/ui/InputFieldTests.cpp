/*
 * Feeds clicks, UTF-8 text and edit keys to input fields and checks the text, caret, placeholder,
 * focus and the order of events. A click focuses a field, and the event system then hands typed
 * text and keys to whichever field holds the focus; Enter, Escape, a press elsewhere or losing the
 * ability to take input ends the editing. The fixture logs the first field's value, submit and end
 * events in one list and focus changes in another, so tests compare whole sequences.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A field as a scene builds one: a background taking the clicks, a label for the text and a
// placeholder label; typed text and keys go through the event system as the window sends them.
class InputFieldTest : public uitest::UiTest {
protected:
    // The listeners are attached after MakeField, so nothing from setting up the field can land in
    // the log.
    InputFieldTest() {
        canvas = CreateCanvas("Canvas", GetScene());
        field = MakeField("NameField", 300);
        focusChanges = EventSystem::Current().TextFocusChanged.Connect(
            [this](bool focused) { focusLog.push_back(focused); });
        field->OnValueChanged().AddListener([this](std::string t) { log.push_back("value " + t); });
        field->OnSubmit().AddListener([this](std::string t) { log.push_back("submit " + t); });
        field->OnEndEdit().AddListener([this](std::string t) { log.push_back("end " + t); });
    }

    InputField* MakeField(const std::string& name, float y) {
        auto* background = ImageBox(&canvas->GetGameObject(), name, {100, y, 600, 120});
        auto* f = background->GetGameObject().AddComponent<InputField>();
        auto* label = Box(&background->GetGameObject(), "Text", {0, 0, 600, 120});
        auto* text = label->GetGameObject().AddComponent<Text>();
        text->SetAlignment(TextAnchor::MiddleCenter);
        // The labels cover the background completely; with raycasts off, a click passes through to
        // the background that carries the field.
        text->SetRaycastTarget(false);
        auto* hint = Box(&background->GetGameObject(), "Placeholder", {0, 0, 600, 120});
        auto* hintText = hint->GetGameObject().AddComponent<Text>();
        hintText->SetText("Your name");
        hintText->SetRaycastTarget(false);
        f->SetTextComponent(text);
        f->SetPlaceholder(hintText);
        return f;
    }
    // The result says that the click reached the node, not that the field took the focus.
    bool Focus(const std::string& name = "NameField") { return ClickNode(GetScene(), "Canvas/" + name); }
    // No field is named here: the text goes to the current focus, and is dropped when there is
    // none.
    static void Type(std::string_view utf8) { EventSystem::Current().TextEntered(utf8); }
    static void Press(EditKey key) { EventSystem::Current().EditKeyPressed(key); }
    // What the label displays, compared separately from GetText so that a stale label shows up.
    const std::string& Shown() const { return field->TextComponent()->GetText(); }
    bool PlaceholderShown() const { return field->Placeholder()->GetGameObject().ActiveSelf(); }

    Canvas* canvas;
    InputField* field;
    std::vector<std::string> log;
    std::vector<bool> focusLog;
    // Its callback writes to focusLog through this. Declared after focusLog, it is destroyed
    // first, so the connection ends while the list still exists.
    ScopedConnection focusChanges;
};

TEST_F(InputFieldTest, AClickTakesTheFocusAndTypedTextShowsWithTheCaret) {
    Type("ignored");  // nothing holds the focus yet
    EXPECT_EQ("", field->GetText());
    EXPECT_TRUE(PlaceholderShown());
    EXPECT_FALSE(field->CaretShown());

    ASSERT_TRUE(Focus());
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(field, EventSystem::Current().TextFocus());
    EXPECT_TRUE(field->CaretShown());
    Type("Zo");
    Type("\xC3\xAB");  // ë
    EXPECT_EQ("Zo\xC3\xAB", Shown());
    EXPECT_FALSE(PlaceholderShown());
    // The caret stands right of the text, inside the label.
    Rect bounds = field->TextComponent()->TextBounds();
    // The caret is placed relative to the label rect's corner and the text bounds relative to its
    // pivot; adding the rect's own x or y brings them to one origin. The 4 is the gap between text
    // and caret.
    auto* caret = field->Caret()->GetRectTransform();
    Rect label = field->TextComponent()->GetRectTransform()->GetRect();
    EXPECT_NEAR(bounds.xMax() + 4, caret->AnchoredPosition().x + label.x, 0.5f);
    EXPECT_NEAR(bounds.center().y, caret->AnchoredPosition().y + label.y, 0.5f);

    // Backspace takes whole code points: the two bytes of ë, then the four of an emoji.
    Press(EditKey::Backspace);
    EXPECT_EQ("Zo", field->GetText());
    Type("\xF0\x9F\x90\xB6");
    Press(EditKey::Backspace);
    // From here the text shrinks from Zo to Z to empty, with one report for each step.
    Press(EditKey::Backspace);
    Press(EditKey::Backspace);
    Press(EditKey::Backspace);  // empty: nothing to take, no change reported
    EXPECT_EQ("", field->GetText());
    EXPECT_TRUE(PlaceholderShown());
    EXPECT_EQ((std::vector<std::string>{"value Zo", "value Zo\xC3\xAB", "value Zo",
                                        "value Zo\xF0\x9F\x90\xB6", "value Zo", "value Z", "value "}),
              log);
    EXPECT_EQ((std::vector<bool>{true}), focusLog);
}

TEST_F(InputFieldTest, TypedTextIsCleanedAndCutAtTheLimitInCodePoints) {
    struct Case {
        const char* what;
        // 0 means no limit. With 3, two pieces of two é each are cut to three é, which take six
        // bytes.
        int limit;
        std::vector<std::string> typed;
        // Bytes that form no valid UTF-8 go and their neighbours stay: x followed by E2 82, the
        // start of a three-byte sequence, leaves just x.
        std::string expected;
    };
    // Some literals are split after a \x escape, since the escape takes all hex digits that
    // follow: \xFFb would be read as a single one.
    const std::vector<Case> cases = {
        {"limit cuts one long piece", 4, {"abcdef"}, "abcd"},
        {"limit counts code points, not bytes",
         3,
         {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
         "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"a full field takes nothing more", 2, {"ab", "c"}, "ab"},
        {"no limit", 0, {"a long name of many words"}, "a long name of many words"},
        {"control characters dropped",
         0,
         {"a\nb\tc\x7F"
          "d"},
         "abcd"},
        {"stray and invalid bytes dropped",
         0,
         {"a\xFF"
          "b\x80"
          "c"},
         "abc"},
        {"a cut sequence dropped", 0, {"x\xE2\x82"}, "x"},
        {"overlong form dropped",
         0,
         {"\xC0\xAF"
          "ok"},
         "ok"},
        {"surrogate dropped",
         0,
         {"\xED\xA0\x80"
          "ok"},
         "ok"},
        {"tags are plain text", 0, {"<b>Rex</b>"}, "<b>Rex</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field->SetTextWithoutNotify("");
        field->SetCharacterLimit(c.limit);
        ASSERT_TRUE(Focus());
        for (const auto& piece : c.typed) Type(piece);
        EXPECT_EQ(c.expected, field->GetText());
        EXPECT_EQ(c.expected, Shown());
        // Ends the editing, so the next case takes the focus anew.
        Press(EditKey::Enter);
    }
    // SetText cleans the same way; a lower limit cuts the text at once.
    field->SetCharacterLimit(0);
    field->SetText("Bel\xC3\xA9n\n");
    EXPECT_EQ("Bel\xC3\xA9n", field->GetText());
    field->SetCharacterLimit(4);
    EXPECT_EQ("Bel\xC3\xA9", field->GetText());
    EXPECT_EQ(4, InputField::CodePointCount(field->GetText()));
}

TEST_F(InputFieldTest, EnterSubmitsEscapePutsBackAndAPressElsewhereEndsEditing) {
    field->SetTextWithoutNotify("Max");
    ASSERT_TRUE(Focus());
    Type("i");
    Press(EditKey::Enter);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(field->CaretShown());
    Type("x");  // no longer focused
    Press(EditKey::Enter);
    // Submit comes before end, and the x and the second Enter leave no entry because the focus was
    // gone.
    EXPECT_EQ((std::vector<std::string>{"value Maxi", "submit Maxi", "end Maxi"}), log);

    log.clear();
    ASSERT_TRUE(Focus());
    Press(EditKey::Backspace);
    Type("ne");
    Press(EditKey::Escape);  // back to the text it had when it took the focus
    EXPECT_EQ("Maxi", field->GetText());
    EXPECT_FALSE(field->IsFocused());
    // Escape reports the restored text as a value change and then ends, with no submit.
    EXPECT_EQ((std::vector<std::string>{"value Max", "value Maxne", "value Maxi", "end Maxi"}), log);

    log.clear();
    ASSERT_TRUE(Focus());
    Type("!");
    EventSystem::Current().Click({900, 1500});  // empty canvas
    EXPECT_FALSE(field->IsFocused());
    // A press elsewhere keeps the typed text and ends without a submit.
    EXPECT_EQ((std::vector<std::string>{"value Maxi!", "end Maxi!"}), log);
    EXPECT_EQ((std::vector<bool>{true, false, true, false, true, false}), focusLog);
    EXPECT_EQ(nullptr, EventSystem::Current().TextFocus());
}

TEST_F(InputFieldTest, OneFieldHoldsTheFocusAndAFieldThatCannotTakeInputLetsItGo) {
    // No listeners are attached to this one, so log holds just the first field's events.
    InputField* other = MakeField("OtherField", 800);
    ASSERT_TRUE(Focus());
    ASSERT_TRUE(Focus("OtherField"));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(other->IsFocused());
    Type("b");
    EXPECT_EQ("", field->GetText());
    EXPECT_EQ("b", other->GetText());

    // Not interactable: a click takes no focus.
    field->SetInteractable(false);
    Focus();
    EXPECT_FALSE(field->IsFocused());
    field->SetInteractable(true);

    // A canvas group that stops interaction ends editing at the next frame.
    ASSERT_TRUE(Focus());
    auto* group = field->GetGameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    engine_.RunFrame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(nullptr, EventSystem::Current().TextFocus());
    group->SetInteractable(true);

    // Switched off or destroyed while focused: the focus goes with it.
    ASSERT_TRUE(Focus("OtherField"));
    other->GetGameObject().SetActive(false);
    // No frame is needed here, unlike after Destroy below.
    EXPECT_EQ(nullptr, EventSystem::Current().TextFocus());
    ASSERT_TRUE(Focus());
    GameObject::Destroy(&field->GetGameObject());
    engine_.RunFrame();
    EXPECT_EQ(nullptr, EventSystem::Current().TextFocus());
    // With the field gone, typing must find no receiver.
    Type("nobody");
    EXPECT_FALSE(focusLog.back());
}

}  // namespace

#pragma once
// A one-line text entry. A click on it takes the keyboard focus (at most one field holds it,
// kept by the EventSystem); while focused it takes typed text and the edit keys the window (or a
// test, through the same EventSystem calls) sends, shows a blinking caret after the text and its
// placeholder while it is empty. The text is UTF-8: invalid sequences and control characters in
// typed text are dropped, the character limit counts code points and backspace removes one whole
// code point. Enter submits (OnSubmit, then OnEndEdit) and gives the focus up; escape puts back
// the text the field had when it took the focus and gives it up; a press anywhere else gives it
// up keeping the text. The text is shown literally (no rich-text tags).
#include <string>
#include <string_view>

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Graphic;
class Image;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    const std::string& GetText() const { return text_; }
    // Sets the text (cleaned and cut to the limit like typed text); OnValueChanged when it changed.
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
    // The most code points the text holds; 0 for no limit. A lower limit cuts the text at once.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    // The label that shows the text, and the graphic shown while the text is empty.
    Text* TextComponent() const { return textComponent_; }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return placeholder_; }
    void SetPlaceholder(Graphic* placeholder);
    // The caret, made under the text label the first time the field is focused.
    Image* Caret() const { return caret_; }
    bool CaretShown() const;

    bool IsFocused() const { return focused_; }
    // Takes the keyboard focus (nothing while inactive or not interactable).
    void ActivateInputField();
    // Gives the focus up keeping the text (OnEndEdit).
    void DeactivateInputField();

    UiEvent<std::string>& OnValueChanged() { return onValueChanged_; }
    UiEvent<std::string>& OnSubmit() { return onSubmit_; }
    UiEvent<std::string>& OnEndEdit() { return onEndEdit_; }

    void OnPointerClick(PointerEventData& data) override;
    // Typed text and edit keys, sent by the EventSystem to the focused field.
    void ReceiveText(std::string_view utf8);
    void ReceiveKey(EditKey key);

    // Code points of a UTF-8 text, and the text with invalid sequences and control characters
    // dropped and cut after `limit` code points (0: no cut).
    static int CodePointCount(std::string_view utf8);
    static std::string Clean(std::string_view utf8, int limit);

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void Update(float deltaTime) override;

private:
    void Set(std::string_view text, bool notify);
    void Changed(std::string before);
    void Refresh();
    void EndFocus(bool notify);
    void PlaceCaret();

    std::string text_;
    std::string textAtFocus_;
    int characterLimit_ = 0;
    Text* textComponent_ = nullptr;
    Graphic* placeholder_ = nullptr;
    Image* caret_ = nullptr;
    bool focused_ = false;
    float blink_ = 0;
    UiEvent<std::string> onValueChanged_, onSubmit_, onEndEdit_;
};

}  // namespace engine::ui

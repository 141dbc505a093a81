/*
 * A single-line text field that edits at the end of its text. A click activates it, which claims
 * the keyboard focus from the EventSystem; typed text and edit keys then arrive through
 * ReceiveText and ReceiveKey until EndFocus gives the focus back. Text coming in passes through
 * Clean, so text_ holds well-formed UTF-8 without control characters, and edits can work on whole
 * characters. Refresh carries text_ over to the label, the placeholder and the caret.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

constexpr float kBlinkPeriod = 1.06f;  // the caret shows for the first half of each period
constexpr float kCaretWidth = 4;

// Length of the well-formed UTF-8 sequence at `s[i]` (shortest form, no surrogates, at most
// U+10FFFF), or 0 when it is not one. `cp` receives its code point.
size_t SequenceAt(std::string_view s, size_t i, char32_t& cp) {
    // char may be signed, so bytes are made unsigned before they are compared.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    size_t n;
    char32_t min;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        // `min` is the smallest code point that needs this length, which rejects longer spellings:
        // C0 80 decodes to 0, below 0x80. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9, and passes.
        n = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is refused before its missing bytes are read.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool IsControl(char32_t cp) {
    // Takes in tab and newline as well as the Unicode line and paragraph separators, so pasted
    // text stays on one line.
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

int InputField::CodePointCount(std::string_view utf8) {
    // Counts the bytes that are not continuation bytes, one for each character in well-formed
    // text.
    int count = 0;
    for (size_t i = 0; i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++count;
    return count;
}

std::string InputField::Clean(std::string_view utf8, int limit) {
    std::string out;
    int count = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        size_t n = SequenceAt(utf8, i, cp);
        if (n == 0) {
            // Moving on by a single byte lets decoding pick up again at the next good sequence.
            ++i;  // a stray byte: dropped
            continue;
        }
        if (!IsControl(cp)) {
            // A limit of 0 means none. Dropped control characters do not count towards it.
            if (limit > 0 && count >= limit) break;
            out.append(utf8.substr(i, n));
            ++count;
        }
        i += n;
    }
    return out;
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    // A lower limit cuts the text from the end, and listeners hear of the change.
    if (characterLimit_ > 0 && CodePointCount(text_) > characterLimit_) Set(text_, true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    // Typed text is shown as typed: "<b>" is three characters, not a tag.
    if (textComponent_) textComponent_->SetRichText(false);
    Refresh();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    Refresh();
}

bool InputField::CaretShown() const {
    return caret_ && !IsNullOrDestroyed(caret_) && caret_->GetGameObject().ActiveSelf();
}

void InputField::Set(std::string_view text, bool notify) {
    std::string before = text_;
    // Clean builds a new string before the assignment, so `text` may be a view of text_ itself, as
    // in SetCharacterLimit.
    text_ = Clean(text, characterLimit_);
    if (notify)
        Changed(std::move(before));
    else
        Refresh();
}

void InputField::Changed(std::string before) {
    Refresh();
    blink_ = 0;  // the caret shows at once after an edit
    // Runs after Refresh, so a listener finds the label up to date, and it is skipped when the
    // edit left the text as it was.
    if (text_ != before) onValueChanged_.Invoke(text_);
}

void InputField::Refresh() {
    if (textComponent_ && !IsNullOrDestroyed(textComponent_)) textComponent_->SetText(text_);
    if (placeholder_ && !IsNullOrDestroyed(placeholder_))
        placeholder_->GetGameObject().SetActive(text_.empty());
    PlaceCaret();
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    // Kept so that Escape can bring it back.
    textAtFocus_ = text_;
    blink_ = 0;
    // May end another field's editing, which raises that field's end-edit event before this call
    // returns.
    EventSystem::Current().SetTextFocus(this);
    // The caret is made once, at the first focus that has a label, and reused. As a child of the
    // label it moves along with it.
    if (!caret_ && textComponent_ && !IsNullOrDestroyed(textComponent_)) {
        auto* rect = CreateRect("Caret", &textComponent_->GetGameObject());
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0.5f, 0.5f});
        caret_ = rect->GetGameObject().AddComponent<Image>();
        caret_->SetRaycastTarget(false);
    }
    PlaceCaret();
}

void InputField::DeactivateInputField() {
    EndFocus(true);
}

void InputField::EndFocus(bool notify) {
    if (!focused_) return;
    // Cleared before anything is called, so a nested call to EndFocus returns at once and the end
    // is reported once.
    focused_ = false;
    EventSystem::Current().ClearTextFocus(this);
    PlaceCaret();
    // Callers pass false when they raise the events themselves (Enter, Escape) or when the field
    // is being disabled or destroyed.
    if (notify) onEndEdit_.Invoke(text_);
}

void InputField::ReceiveText(std::string_view utf8) {
    if (!focused_) return;
    int room = characterLimit_ > 0 ? characterLimit_ - CodePointCount(text_) : 0;
    // A full field must stop here, because a room of 0 would mean no limit to Clean. With a limit
    // of 10 and 8 characters, room is 2 and a longer paste is cut to fit.
    if (characterLimit_ > 0 && room <= 0) return;
    std::string added = Clean(utf8, room);
    if (added.empty()) return;
    std::string before = text_;
    text_ += added;
    Changed(std::move(before));
}

void InputField::ReceiveKey(EditKey key) {
    if (!focused_) return;
    switch (key) {
        case EditKey::Backspace: {
            if (text_.empty()) return;
            std::string before = text_;
            // Steps back over continuation bytes to remove a whole character: for 61 C3 A9, end
            // goes from 2 to 1 and 61 is left.
            size_t end = text_.size() - 1;
            while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
            text_.erase(end);
            Changed(std::move(before));
            return;
        }
        case EditKey::Enter: {
            // A copy, so both events report the same text even if the submit handler changes the
            // field.
            std::string submitted = text_;
            EndFocus(false);
            onSubmit_.Invoke(submitted);
            onEndEdit_.Invoke(submitted);
            return;
        }
        case EditKey::Escape: {
            std::string before = text_;
            text_ = textAtFocus_;
            // Focus ends before the events are raised, so a handler that activates the field again
            // is not undone.
            EndFocus(false);
            Changed(std::move(before));
            onEndEdit_.Invoke(text_);
            return;
        }
    }
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    EndFocus(false);
}

void InputField::OnDestroy() {
    EndFocus(false);
}

void InputField::Update(float deltaTime) {
    Selectable::Update(deltaTime);
    if (!focused_) return;
    // A field switched off (or under a canvas group that stops interaction) stops editing.
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // The caret is placed again just when the blink passes from shown to hidden or back, not on
    // each frame.
    bool was = blink_ < kBlinkPeriod / 2;
    blink_ = std::fmod(blink_ + deltaTime, kBlinkPeriod);
    if (was != (blink_ < kBlinkPeriod / 2)) PlaceCaret();
}

void InputField::PlaceCaret() {
    if (!caret_ || IsNullOrDestroyed(caret_)) return;
    bool show = focused_ && blink_ < kBlinkPeriod / 2 && textComponent_ && !IsNullOrDestroyed(textComponent_);
    caret_->GetGameObject().SetActive(show);
    if (!show) return;
    RectTransform* textRect = textComponent_->GetRectTransform();
    auto* caretRect = caret_->GetRectTransform();
    if (!textRect || !caretRect) return;
    caret_->SetColor(textComponent_->GetColor());
    // Rectangles relative to the label's pivot; the caret is anchored at its bottom-left corner.
    Rect r = textRect->GetRect();
    TextMargins m = textComponent_->Margins();
    // Margins wider than the label give an empty area instead of a negative size.
    Rect area{r.x + m.left, r.y + m.bottom, std::max(0.0f, r.width - m.left - m.right),
              std::max(0.0f, r.height - m.top - m.bottom)};
    float height = textComponent_->EffectiveFontSize() * 1.15f;
    Vector2 at;
    if (!text_.empty()) {
        Rect b = textComponent_->TextBounds();
        at = {b.xMax() + kCaretWidth, b.center().y};
    } else {
        int anchor = static_cast<int>(textComponent_->Alignment());
        // Alignments count in rows of three from the top left: 5 gives column 2 and row 1, the
        // right end of the middle row.
        int column = anchor % 3, row = anchor / 3;
        at.x = column == 0 ? area.x + kCaretWidth : column == 1 ? area.center().x : area.xMax() - kCaretWidth;
        at.y = row == 0 ? area.yMax() - height / 2 : row == 1 ? area.center().y : area.y + height / 2;
    }
    caretRect->SetSizeDelta({kCaretWidth, height});
    // `at` is measured from the pivot, the caret from the bottom-left corner: with r.x at -100, an
    // at.x of -60 becomes 40.
    caretRect->SetAnchoredPosition({at.x - r.x, at.y - r.y});
}

}  // namespace engine::ui

/*
 * Turns pointer flags and the interactable switch into one state and shows it on the target
 * graphic. The handlers only set flags; CurrentSelectionState derives the state and ApplyState
 * shows it, recording it in shown_. Update compares the two on every run. Disabling clears the
 * flags, and enabling shows the state afresh.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine::ui {

void Selectable::Awake() {
    // A target assigned before Awake is kept.
    if (!targetGraphic_) targetGraphic_ = GetGameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Instant also gets past the unchanged-state test in ApplyState, so the target is set again
    // even when the state is the same.
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Without this the control could come back highlighted or pressed from a pointer that has long
    // gone.
    pointerInside_ = pointerDown_ = false;
    // Leaves the target as it is when normal.
    SelectionState keep = shown_;
    shown_ = SelectionState::Normal;
    if (keep != SelectionState::Normal && targetGraphic_ && !IsNullOrDestroyed(targetGraphic_)) {
        if (transition_ == Transition::ColorTint)
            targetGraphic_->CrossFadeColor(colors_.normalColor, 0, true, true);
        // No override is also what ApplyState sets for the normal state.
        if (transition_ == Transition::SpriteSwap) {
            if (auto* img = GetImage()) img->SetOverrideSprite(nullptr);
        }
    }
}

void Selectable::SetInteractable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    // The press is dropped for good, but pointerInside_ stays, so switching back on under the
    // pointer shows Highlighted, not Pressed.
    if (!v) pointerDown_ = false;
    // While inactive nothing is shown; OnEnable catches up.
    if (IsActiveAndEnabled()) ApplyState(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && GroupStateOf(&GetGameObject()).interactable;
}

Image* Selectable::GetImage() const {
    return dynamic_cast<Image*>(targetGraphic_);
}

SelectionState Selectable::CurrentSelectionState() const {
    // The order is the priority. A press outranks hovering, so a control stays Pressed when the
    // pointer slides off it, until the release.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Update(float) {
    // Catches changes nobody told it about (a canvas group above switching interaction).
    if (CurrentSelectionState() != shown_) ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
    SelectionState state = CurrentSelectionState();
    // shown_ starts as Normal, so shownOnce_ is needed to let the first call through.
    if (shownOnce_ && state == shown_ && !instant) return;
    // Recorded before the target is checked; otherwise Update would call again on each run for a
    // control without a target.
    shown_ = state;
    shownOnce_ = true;
    if (!targetGraphic_ || IsNullOrDestroyed(targetGraphic_)) return;
    if (transition_ == Transition::ColorTint) {
        Color c = colors_.normalColor;
        switch (state) {
            case SelectionState::Normal:
                c = colors_.normalColor;
                break;
            case SelectionState::Highlighted:
                c = colors_.highlightedColor;
                break;
            case SelectionState::Pressed:
                c = colors_.pressedColor;
                break;
            case SelectionState::Selected:
                c = colors_.selectedColor;
                break;
            case SelectionState::Disabled:
                c = colors_.disabledColor;
                break;
        }
        // Alpha is scaled too: a multiplier of 2 turns the default disabled alpha of 0.5 into 1.
        c = {c.r * colors_.colorMultiplier, c.g * colors_.colorMultiplier, c.b * colors_.colorMultiplier,
             c.a * colors_.colorMultiplier};
        targetGraphic_->CrossFadeColor(c, instant ? 0 : colors_.fadeDuration, true, true);
    } else if (transition_ == Transition::SpriteSwap) {
        Image* img = GetImage();
        if (!img) return;
        SpritePtr s;
        switch (state) {
            // The sprite stays null, which removes the override.
            case SelectionState::Normal:
                break;
            case SelectionState::Highlighted:
                s = spriteState_.highlightedSprite;
                break;
            case SelectionState::Pressed:
                s = spriteState_.pressedSprite;
                break;
            case SelectionState::Selected:
                s = spriteState_.selectedSprite;
                break;
            case SelectionState::Disabled:
                s = spriteState_.disabledSprite;
                break;
        }
        img->SetOverrideSprite(std::move(s));
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared even when not interactable, so a press cannot outlast its release.
    pointerDown_ = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Tracked even when not interactable, so the highlight is right once interaction returns.
    pointerInside_ = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState(false);
}

}  // namespace engine::ui

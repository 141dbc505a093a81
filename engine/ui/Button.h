#pragma once
// A pressable button: a click on it (press and release over it, not turned into a drag of
// something else) invokes onClick while it is active and interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<>& OnClick() { return onClick_; }
    void OnPointerClick(PointerEventData& data) override;
    // Presses it as a click would (nothing happens while it is inactive or not interactable).
    void Press();

private:
    UiEvent<> onClick_;
};

}  // namespace engine::ui

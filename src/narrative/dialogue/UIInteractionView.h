#pragma once
// The highlight step over a screen control: it frames the control, waits until the player
// presses inside the frame, then performs the control's own action on the player's behalf (a
// button's press, or a tooltip shown and kept shown) and completes. The plain kind gets its
// target from the tutorial's data; the preset kind names a HighlightReference and waits until
// the control registers itself there (its screen opened).
#include "narrative/dialogue/HighlightView.h"

namespace Voredude::Dialogues {

class UIInteractionViewData : public HighlightViewData {};

class PresetUIInteractionViewData : public UIInteractionViewData {
public:
    HighlightReference* Reference() const { return _highlightReference; }
    bool Initialized() const override;
    bool HasCustomHighlight() const override { return false; }
    void Read(const nlohmann::json& json, DialogueReadContext& context) override;

    HighlightReference* _highlightReference = nullptr;
};

class UIInteractionView : public HighlightView {
public:
    engine::ui::Button* PressArea() const { return _button; }
    // The press handler of the press area.
    void HandleInteraction();

protected:
    void Enter() override;
    void Exit() override;

private:
    engine::ui::Button* _button = nullptr;
};

class PresetUIInteractionView : public UIInteractionView {
protected:
    void Enter() override;
};

}  // namespace Voredude::Dialogues

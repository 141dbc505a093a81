/*
 * Lays an invisible press area over a framed control during a tutorial step and, on a press,
 * performs the control's own action and leaves the step. Enter builds the area inside the
 * highlight frame, HandleInteraction answers its clicks, and Exit takes the listener off again.
 * The preset kind first resolves its control through the reference read from JSON and hands it to
 * the step's data, and only then runs the shared Enter.
 */
#include "narrative/dialogue/UIInteractionView.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/TutorialHighlight.h"
#include "ui/framework/tooltips/Tooltip.h"

namespace Voredude::Dialogues {

bool PresetUIInteractionViewData::Initialized() const {
    return _highlightReference && _highlightReference->Highlight();
}

void PresetUIInteractionViewData::Read(const nlohmann::json& json, DialogueReadContext& context) {
    UIInteractionViewData::Read(json, context);
    _highlightReference = context.Reference(json, "_highlightReference");
    if (!_highlightReference) context.Fail("_highlightReference", "a preset step needs its reference");
    _hasCustomHighlight = false;
}

void UIInteractionView::Enter() {
    HighlightView::Enter();
    auto* data = Data();
    // A skippable step gets no press area, so _button stays null and Exit has nothing to unhook.
    if (!data || data->Skippable() || !HighlightFrame()) return;
    auto* rect = engine::ui::CreateRect("PressArea", HighlightFrame());
    auto* image = rect->GetGameObject().AddComponent<engine::ui::Image>();
    // Alpha 0 keeps the control visible beneath, while the raycast target below still lets the
    // area take the press.
    image->SetColor({0, 0, 0, 0});
    image->SetRaycastTarget(true);
    auto* target = data->HighlightObject();
    rect->SetSizeDelta(target ? target->Size() : engine::Vector2{0, 0});
    rect->SetAnchoredPosition({0, 0});
    _button = rect->GetGameObject().AddComponent<engine::ui::Button>();
    _button->OnClick().AddListener(this, &UIInteractionView::HandleInteraction);
}

void UIInteractionView::HandleInteraction() {
    // Presses that come before the highlight has finished showing are dropped.
    if (!IsShowCompleted()) return;
    auto* data = Data();
    auto* main = data->MainObject();
    if (!main || main->IsDestroyed()) {
        engine::Log::Error("Highlight object reference is null.");
        return;
    }
    if (auto* button = main->GetGameObject().GetComponent<engine::ui::Button>()) {
        button->Press();
    } else {
        auto* framed = data->HighlightObject();
        auto* receiver =
            framed ? framed->GetGameObject().GetComponent<UI::TooltipCallbackReceiver>() : nullptr;
        // Returns before Skip: a press that performed no action does not complete the step.
        if (!receiver) return;
        receiver->Interact();
        receiver->Freeze();
    }
    Skip();
}

void UIInteractionView::Exit() {
    HighlightView::Exit();
    if (_button && !_button->IsDestroyed())
        _button->OnClick().RemoveListener(this, &UIInteractionView::HandleInteraction);
    _button = nullptr;
}

// A control that went away between its registration and this step is reported, and the step
// is left, so the dialogue does not wait behind a step that cannot show.
void PresetUIInteractionView::Enter() {
    auto* data = dynamic_cast<PresetUIInteractionViewData*>(Data());
    auto* target = data && data->Reference() ? data->Reference()->Highlight() : nullptr;
    if (!target) {
        engine::Log::Error("Highlight object reference is null.");
        Skip();
        return;
    }
    data->Setup(target);
    UIInteractionView::Enter();
}

}  // namespace Voredude::Dialogues

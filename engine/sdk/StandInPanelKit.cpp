/*
 * Creates the rectangles and labels that panel code puts together, each as a child or component of
 * what the caller passes in.
 */
#include "engine/sdk/StandInPanelKit.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdk::StandInPanelKit {

ui::RectTransform* Place(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                         Vector2 offset) {
    auto* rect = ui::CreateRect(name, parent);
    // Both anchors at one point make the size delta the full size: {340, 140} gives a rectangle
    // 340 wide and 140 high whatever the parent's size.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(offset);
    return rect;
}

ui::Text* Label(ui::RectTransform* rect, const std::string& text, float size, Color color, bool bold) {
    auto* label = rect->GetGameObject().AddComponent<ui::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetBold(bold);
    label->SetAlignment(ui::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace engine::sdk::StandInPanelKit

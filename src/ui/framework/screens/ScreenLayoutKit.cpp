/*
 * Builds the pieces that screen scenes are made of: rectangles first, then images, labels and
 * buttons added to them as components. Place and Fill create child rectangles, Panel and Label
 * dress an existing one, and the popup and button helpers combine these. ScreenRoot, in the
 * header, calls InactiveCanvas, adds the screen and then calls BindToCanvas, which looks up the
 * canvas group that InactiveCanvas added. The class holds no state besides constants.
 */
#include "ui/framework/screens/ScreenLayoutKit.h"

#include "core/display/SafeAreaAnchor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/audio/ButtonAudioPlayer.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/framework/widgets/transitions/UIFader.h"

namespace Voredude::UI {

using namespace engine;
using namespace engine::ui;

GameObject* ScreenLayoutKit::InactiveCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject* root = &CreateCanvas(name, scene, sortingOrder)->GetGameObject();
    root->SetActive(false);
    root->AddComponent<CanvasGroup>();
    return root;
}

void ScreenLayoutKit::BindToCanvas(GameObject& root, UIScreen& screen) {
    // InactiveCanvas adds a canvas group but no ray caster, so this lookup relies on one already
    // being on the root.
    screen._graphicRaycaster = root.GetComponent<GraphicRaycaster>();
    screen._canvasGroup = root.GetComponent<CanvasGroup>();
}

Image* ScreenLayoutKit::Shade(GameObject* parent, const std::string& name) {
    return Panel(Fill(parent, name), kShade);
}

RectTransform* ScreenLayoutKit::PopupPanel(GameObject* root, Vector2 size, Color color) {
    // Created before the panel, which is added to the same parent afterwards and lies on top of
    // it.
    Shade(root);
    auto* panel = Place(root, "Panel", {0.5f, 0.5f}, size);
    Panel(panel, color, 56);
    return panel;
}

void ScreenLayoutKit::KeepInSafeArea(GameObject& fillingRect) {
    fillingRect.AddComponent<Utilities::SafeAreaAnchor>();
}

std::pair<GameObject*, View::UIFader*> ScreenLayoutKit::FadedContent(GameObject* parent,
                                                                     const std::string& name,
                                                                     float fadeDuration) {
    GameObject* content = &Fill(parent, name)->GetGameObject();
    auto* fader = content->AddComponent<View::UIFader>();
    // The fader gets a group on the content object itself, so fading this part leaves the root's
    // canvas group alone.
    fader->_canvasGroup = content->AddComponent<CanvasGroup>();
    fader->_fadeDuration = fadeDuration;
    return {content, fader};
}

RectTransform* ScreenLayoutKit::Place(GameObject* parent, const std::string& name, Vector2 anchor,
                                      Vector2 size, Vector2 offset) {
    auto* rect = CreateRect(name, parent);
    // Both anchors share one point, so position is measured from there: with anchor {0.5, 0} and
    // offset {0, 200}, the centre lies 200 units from the middle of the parent's y = 0 edge.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(offset);
    return rect;
}

RectTransform* ScreenLayoutKit::Fill(GameObject* parent, const std::string& name) {
    auto* rect = CreateRect(name, parent);
    rect->Stretch();
    return rect;
}

Image* ScreenLayoutKit::Panel(RectTransform* rect, Color color, float cornerRadius) {
    // A new Image is added on each call, so pass a rectangle that has none yet.
    auto* image = rect->GetGameObject().AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(cornerRadius);
    return image;
}

Text* ScreenLayoutKit::Label(RectTransform* rect, const std::string& text, float fontSize, Color color,
                             bool bold, TextAnchor alignment) {
    auto* label = rect->GetGameObject().AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetBold(bold);
    label->SetAlignment(alignment);
    // Labels never take taps: the control or panel under them does.
    label->SetRaycastTarget(false);
    return label;
}

Button* ScreenLayoutKit::PillButton(GameObject* parent, const std::string& name, const std::string& label,
                                    Vector2 anchor, Vector2 size, Vector2 offset, Color color,
                                    Color labelColor, ButtonSound sound) {
    auto* rect = Place(parent, name, anchor, size, offset);
    // Half the height as corner radius rounds the ends fully: a height of 120 gives a radius of
    // 60.
    auto* image = Panel(rect, color, size.y / 2);
    auto* button = rect->GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(image);
    Label(Fill(&rect->GetGameObject(), "Label"), label, 46, labelColor, true);
    AddClickSound(rect->GetGameObject(), sound);
    return button;
}

// Adds the audio component that matches the sound unless the button already has it, so repeating a
// call changes nothing. Earlier choices are not undone: None leaves an existing player in place,
// and General followed by Play leaves both components on the button.
void ScreenLayoutKit::AddClickSound(GameObject& button, ButtonSound sound) {
    switch (sound) {
        case ButtonSound::General:
            if (!button.GetComponent<ButtonAudioPlayer>()) button.AddComponent<ButtonAudioPlayer>();
            break;
        case ButtonSound::Play:
            if (!button.GetComponent<PlayButtonAudioPlayer>()) button.AddComponent<PlayButtonAudioPlayer>();
            break;
        case ButtonSound::None:
            break;
    }
}

}  // namespace Voredude::UI

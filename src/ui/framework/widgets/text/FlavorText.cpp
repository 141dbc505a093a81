/*
 * Passes text through to a label and fades it by the alpha of a canvas group, which Awake finds or
 * adds, so Awake has to run before Fade.
 */
#include "ui/framework/widgets/text/FlavorText.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Voredude::UI {

void FlavorText::Awake() {
    _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    if (!_canvasGroup) _canvasGroup = GetGameObject().AddComponent<engine::ui::CanvasGroup>();
}

std::string FlavorText::Text() const {
    // Without a label the text reads as empty.
    return _text ? _text->GetText() : std::string();
}

void FlavorText::SetText(const std::string& text) {
    if (_text) _text->SetText(text);
}

engine::tween::ValueTween<float> FlavorText::Fade(float endValue, float duration) {
    return engine::tween::Fade(_canvasGroup, endValue, duration);
}

}  // namespace Voredude::UI

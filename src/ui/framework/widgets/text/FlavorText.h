#pragma once
// A text with a fade: the canvas group on its own object carries the alpha.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace Voredude::UI {

class FlavorText : public engine::Behaviour {
public:
    std::string Text() const;
    void SetText(const std::string& text);
    engine::tween::ValueTween<float> Fade(float endValue, float duration);

    // Designer field.
    engine::ui::Text* _text = nullptr;

protected:
    void Awake() override;

private:
    engine::ui::CanvasGroup* _canvasGroup = nullptr;
};

}  // namespace Voredude::UI

#pragma once
// Tween shortcuts for UI parts the engine's transform shortcuts do not cover: a canvas
// group's alpha, a rect's anchored position and a graphic's colour. Each tween has the part as
// its target, so KillByTarget(part) stops it and it ends by itself once the part is destroyed.
// A null part gives an empty handle.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace engine::ui

namespace Voredude::UI {

class UiTweens {
public:
    static engine::tween::ValueTween<float> FadeCanvasGroup(engine::ui::CanvasGroup* group, float endAlpha,
                                                            float duration);
    static engine::tween::ValueTween<engine::Vector2> AnchorPos(engine::ui::RectTransform* rect,
                                                                engine::Vector2 endValue, float duration);
    static engine::tween::ValueTween<engine::Color> GraphicColor(engine::ui::Graphic* graphic,
                                                                 engine::Color endValue, float duration);
};

}  // namespace Voredude::UI

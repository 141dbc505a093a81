#pragma once
// Tweens of UI properties: a canvas group's alpha, a graphic's colour or alpha (images and
// texts), an image's fill amount, and a rectangle's anchored position and size. Each tween has
// the component as its target (KillByTarget(component) stops it) and kills itself once the
// component is destroyed. A null component gives an empty handle.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace engine::tween {

ValueTween<float> Fade(ui::CanvasGroup* group, float endAlpha, float duration);
// Only the alpha of the graphic's colour.
ValueTween<float> Fade(ui::Graphic* graphic, float endAlpha, float duration);
ValueTween<Color> ColorTo(ui::Graphic* graphic, Color endValue, float duration);
ValueTween<float> FillAmount(ui::Image* image, float endValue, float duration);

ValueTween<Vector2> AnchorPos(ui::RectTransform* rect, Vector2 endValue, float duration);
ValueTween<float> AnchorPosX(ui::RectTransform* rect, float endValue, float duration);
ValueTween<float> AnchorPosY(ui::RectTransform* rect, float endValue, float duration);
ValueTween<Vector2> SizeDelta(ui::RectTransform* rect, Vector2 endValue, float duration);

}  // namespace engine::tween

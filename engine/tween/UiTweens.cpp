/*
 * Each function here pairs a getter and a setter for one component property and hands them to To
 * or ToAlpha with the end value and duration. Targeted then ties the resulting tween to the
 * component before it is returned. The lambdas hold the raw component pointer and own nothing, so
 * that tie matters for as long as the tween runs.
 */
#include "engine/tween/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween {

namespace {
template <typename T>
ValueTween<T> Targeted(ValueTween<T> tween, const Object* component) {
    return tween.SetTarget(component);
}
}  // namespace

ValueTween<float> Fade(ui::CanvasGroup* group, float endAlpha, float duration) {
    // Checked before the lambdas are built, since both dereference the pointer without a test of
    // their own.
    if (!group) return {};
    // SetAlpha clamps to 0..1, so a tweened value of 1.2 is stored as 1.
    return Targeted(
        To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, endAlpha, duration),
        group);
}

ValueTween<float> Fade(ui::Graphic* graphic, float endAlpha, float duration) {
    if (!graphic) return {};
    return Targeted(ToAlpha([graphic] { return graphic->GetColor(); },
                            [graphic](Color c) { graphic->SetColor(c); }, endAlpha, duration),
                    graphic);
}

ValueTween<Color> ColorTo(ui::Graphic* graphic, Color endValue, float duration) {
    if (!graphic) return {};
    // Writes the whole colour, alpha included, so it competes with a Fade running on the same
    // graphic.
    return Targeted(To([graphic] { return graphic->GetColor(); },
                       [graphic](Color c) { graphic->SetColor(c); }, endValue, duration),
                    graphic);
}

ValueTween<float> FillAmount(ui::Image* image, float endValue, float duration) {
    if (!image) return {};
    return Targeted(To([image] { return image->FillAmount(); }, [image](float v) { image->SetFillAmount(v); },
                       endValue, duration),
                    image);
}

ValueTween<Vector2> AnchorPos(ui::RectTransform* rect, Vector2 endValue, float duration) {
    if (!rect) return {};
    return Targeted(To([rect] { return rect->AnchoredPosition(); },
                       [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, endValue, duration),
                    rect);
}

ValueTween<float> AnchorPosX(ui::RectTransform* rect, float endValue, float duration) {
    if (!rect) return {};
    return Targeted(To([rect] { return rect->AnchoredPosition().x; },
                       [rect](float x) {
                           // Reads y afresh on every write, so an AnchorPosY tween can run
                           // alongside: with x at 15 and y meanwhile moved from 20 to 30, this
                           // stores {15, 30}.
                           rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
                       },
                       endValue, duration),
                    rect);
}

ValueTween<float> AnchorPosY(ui::RectTransform* rect, float endValue, float duration) {
    if (!rect) return {};
    return Targeted(To([rect] { return rect->AnchoredPosition().y; },
                       [rect](float y) {
                           // The mirror case: x is whatever the rectangle holds now.
                           rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
                       },
                       endValue, duration),
                    rect);
}

ValueTween<Vector2> SizeDelta(ui::RectTransform* rect, Vector2 endValue, float duration) {
    if (!rect) return {};
    return Targeted(To([rect] { return rect->SizeDelta(); }, [rect](Vector2 s) { rect->SetSizeDelta(s); },
                       endValue, duration),
                    rect);
}

}  // namespace engine::tween

/*
 * Builds each tween from a getter and a setter on the part, so the engine's generic tween can
 * drive a property it has no shortcut for. The full part headers are needed here because the casts
 * to engine::Object require complete types.
 */
#include "ui/framework/widgets/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Voredude::UI {

using namespace engine::tween;

ValueTween<float> UiTweens::FadeCanvasGroup(engine::ui::CanvasGroup* group, float endAlpha, float duration) {
    if (!group) return {};
    return To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, endAlpha,
              duration)
        .SetTarget(static_cast<const engine::Object*>(group));
}

ValueTween<engine::Vector2> UiTweens::AnchorPos(engine::ui::RectTransform* rect, engine::Vector2 endValue,
                                                float duration) {
    if (!rect) return {};
    return To([rect] { return rect->AnchoredPosition(); },
              [rect](engine::Vector2 p) { rect->SetAnchoredPosition(p); }, endValue, duration)
        .SetTarget(static_cast<const engine::Object*>(rect));
}

ValueTween<engine::Color> UiTweens::GraphicColor(engine::ui::Graphic* graphic, engine::Color endValue,
                                                 float duration) {
    if (!graphic) return {};
    return To([graphic] { return graphic->GetColor(); }, [graphic](engine::Color c) { graphic->SetColor(c); },
              endValue, duration)
        .SetTarget(static_cast<const engine::Object*>(graphic));
}

}  // namespace Voredude::UI

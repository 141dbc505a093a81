/*
 * Bends a text along a curve by moving and turning the quads of its visible characters. Enabling
 * starts a loop that calls Warp repeatedly, and disabling raises generation_, which ends the loop
 * at its next check.
 */
#include "ui/framework/widgets/text/CurvedText.h"

#include <cmath>
#include <numbers>

#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Voredude::UI {

engine::tween::AnimationCurve CurvedText::DefaultCurve() {
    return engine::tween::AnimationCurve({{0, 0}, {0.25f, 2}, {0.5f, 0}, {0.75f, 2}, {1, 0}});
}

void CurvedText::Awake() {
    // Outside its keys the curve holds its end values (the engine's curves clamp).
    if (!_textComponent) _textComponent = GetComponent<engine::ui::Text>();
}

void CurvedText::OnEnable() {
    // A new number also retires a loop still waiting from an earlier enable, so a quick off and on
    // does not leave two running.
    int generation = ++generation_;
    StartTask([this, generation] { return WarpLoop(generation); }).Forget();
}

void CurvedText::OnDisable() {
    ++generation_;
}

engine::Task<> CurvedText::WarpLoop(int generation) {
    while (generation == generation_) {
        if (Warp()) {
            co_await engine::DelayRealtime(static_cast<int>(std::lround(_updateInterval * 1000)));
        } else {
            // Nothing was visible to bend, so it tries again next frame instead of waiting out the
            // interval.
            co_await engine::NextFrame();
        }
    }
}

bool CurvedText::Warp() {
    if (!_textComponent) return false;
    // The vertices are changed in place below, so each pass needs freshly built quads or it would
    // bend an already bent line further.
    _textComponent->ForceMeshUpdate();
    auto& quads = _textComponent->CharacterQuads();
    bool any = false;
    for (auto& q : quads) any = any || q.visible;
    if (!any) return false;

    float minX, maxX;
    if (_useRectTransformSize) {
        engine::Rect rect = _textComponent->GetRectTransform()->GetRect();
        minX = rect.xMin();
        maxX = rect.xMax();
    } else {
        engine::Rect bounds = _textComponent->TextBounds();
        minX = bounds.xMin();
        maxX = bounds.xMax();
    }
    float width = maxX - minX;

    for (auto& q : quads) {
        if (!q.visible) continue;
        // The pivot is the middle of the glyph's width, on the baseline.
        engine::Vector2 anchor{(q.vertices[0].x + q.vertices[2].x) / 2, q.baseline};
        // A line with no width (one narrow glyph) has nowhere to bend: it stays at the start.
        float t0 = width > 1e-5f ? (anchor.x - minX) / width : 0.0f;
        // A second sample a tiny step ahead gives the slope: at a width of 200 the step is 0.02
        // units along x.
        float t1 = t0 + 0.0001f;
        float y0 = _vertexCurve.Evaluate(t0) * _curveScale;
        float y1 = _vertexCurve.Evaluate(t1) * _curveScale;
        engine::Vector2 tangent{minX + width * t1 - anchor.x, y1 - y0};
        tangent = tangent.Magnitude() > 0.00001f ? tangent.Normalized() : engine::Vector2{};
        float angle = std::acos(std::clamp(tangent.x, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
        // acos gives 0 to 180 degrees and loses the sign, so a falling slope of 10 degrees becomes
        // 350; a level one becomes 360, which is no turn.
        if (!(y1 - y0 > 0)) angle = 360 - angle;
        float radians = angle * std::numbers::pi_v<float> / 180.0f;
        float c = std::cos(radians), s = std::sin(radians);
        for (auto& v : q.vertices) {
            // Turns the vertex about the pivot, then lifts it by the curve's height and moves it
            // back.
            engine::Vector2 p = v - anchor;
            engine::Vector2 turned{p.x * c - p.y * s, p.x * s + p.y * c};
            v = turned + engine::Vector2{0, y0} + anchor;
        }
    }
    return true;
}

}  // namespace Voredude::UI

#pragma once
// Bends a text line along a curve by moving and turning each character's quad: the curve
// gives the height at each place along the line (0 at the left end, 1 at the right end),
// scaled by `_curveScale`, and each character leans along the curve's slope. The warp is
// applied again every `_updateInterval` seconds while the component is enabled, so text
// changes are bent too.
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"

namespace engine::ui {
class Text;
}

namespace Voredude::UI {

class CurvedText : public engine::Behaviour {
public:
    void SetVertexCurve(engine::tween::AnimationCurve curve) { _vertexCurve = std::move(curve); }
    void SetCurveScale(float scale) { _curveScale = scale; }
    // Lays the text out again and bends it now; false when it has no characters to bend.
    bool Warp();

    static engine::tween::AnimationCurve DefaultCurve();

    // Designer fields.
    engine::tween::AnimationCurve _vertexCurve = DefaultCurve();
    float _curveScale = 1;
    float _updateInterval = 0.025f;
    // The curve spans the text's rectangle instead of the laid-out text.
    bool _useRectTransformSize = false;
    engine::ui::Text* _textComponent = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<> WarpLoop(int generation);
    int generation_ = 0;
};

}  // namespace Voredude::UI

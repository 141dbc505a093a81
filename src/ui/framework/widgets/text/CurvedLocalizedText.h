#pragma once
// A curved text whose curve is chosen by the selected language: when it starts, and whenever
// the locale changes, the last entry of `_curves` whose language is the selected locale's
// name gives the curve and its scale; without a match the current curve stays.
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "ui/framework/widgets/text/CurvedText.h"

namespace Voredude::UI {

struct LocalizedCurve {
    std::string Language;
    float CurveScale = 150;
    engine::tween::AnimationCurve Curve = CurvedText::DefaultCurve();
};

class CurvedLocalizedText : public CurvedText {
public:
    void ApplySettings();

    // Designer field.
    std::vector<LocalizedCurve> _curves;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::ScopedConnection localeChanged_;
};

}  // namespace Voredude::UI

/*
 * Feeds the base class's curve and scale from a table of languages. Start subscribes to locale
 * changes and then applies the settings once itself; each later change runs ApplySettings again,
 * which looks up the text source anew.
 */
#include "ui/framework/widgets/text/CurvedLocalizedText.h"

#include "core/GameServices.h"
#include "ui/framework/screens/ScreenDependencies.h"

namespace Voredude::UI {

void CurvedLocalizedText::Start() {
    if (auto* source = ServiceLocator::GameServices::GetService<ILocalizedTextSource>()) {
        localeChanged_ = source->OnLocaleChanged().Connect([this] { ApplySettings(); });
    }
    ApplySettings();
}

// A destroyed text hears no more locale changes.
void CurvedLocalizedText::OnDestroy() {
    localeChanged_.Disconnect();
}

void CurvedLocalizedText::ApplySettings() {
    auto* source = ServiceLocator::GameServices::GetService<ILocalizedTextSource>();
    // Without a text source there is no locale to match, so the curve is left alone.
    if (!source) return;
    std::string locale = source->SelectedLocaleName();
    for (const auto& entry : _curves) {
        if (entry.Language != locale) continue;
        SetCurveScale(entry.CurveScale);
        SetVertexCurve(entry.Curve);
    }
}

}  // namespace Voredude::UI

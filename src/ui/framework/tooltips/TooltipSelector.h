#pragma once
// Chooses which tooltip answers a tap: the tooltips under the tap in the user interface, or
// else in the scene through the tap selector, lowest sort order first.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "ui/framework/tooltips/ITooltip.h"
#include "ui/framework/tooltips/TooltipEvents.h"

namespace Voredude::Gameplay {
class Selector;
}

namespace Voredude {

// Orders tooltips by sort order, lowest first.
class TooltipSorter {
public:
    // Negative, zero or positive, as a comparer; the same object compares equal.
    int Compare(const UI::ITooltip* x, const UI::ITooltip* y) const;
    bool operator()(const UI::ITooltip* x, const UI::ITooltip* y) const { return Compare(x, y) < 0; }
};

}  // namespace Voredude

namespace Voredude::UI {

class TooltipSelector : public engine::Behaviour {
public:
    static const TooltipSorter& Sorter();

    void Setup();
    void TrySelect(TrySelectTooltipEvent* e);
    void HideCurrentTooltip(HideCurrentTooltipEvent* e = nullptr);
    // The tooltip last selected, while it exists.
    ITooltip* CurrentTooltip() const;

    // Designer field: the scene's tap selector.
    Gameplay::Selector* _selector = nullptr;

protected:
    void OnDestroy() override;

private:
    void Select(ITooltip* tooltip);
    ITooltip* _currentTooltip = nullptr;
    engine::Ref<engine::Object> currentLife_;
    bool currentIsObject_ = false;
    bool subscribed_ = false;
};

}  // namespace Voredude::UI

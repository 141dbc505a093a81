/*
 * Turns taps that arrive on the event bus into one selected tooltip. Setup subscribes the
 * selector, and from then on each tap event runs through TrySelect, which gathers candidates,
 * sorts them and hands the first interactable one to Select. Select hides the previous tooltip
 * before it shows the new one. The last selection is remembered even after it was hidden.
 */
#include "ui/framework/tooltips/TooltipSelector.h"

#include <algorithm>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/utilities/EventSystemExtensions.h"
#include "engine/ui/EventSystem.h"
#include "level/controller/Selector.h"

namespace Voredude {

// Null entries go to the end: a null x gives 1 and a null y gives -1.
int TooltipSorter::Compare(const UI::ITooltip* x, const UI::ITooltip* y) const {
    if (x == y) return 0;
    if (!x) return 1;
    if (!y) return -1;
    return x->SortOrder() < y->SortOrder() ? -1 : (x->SortOrder() > y->SortOrder() ? 1 : 0);
}

}  // namespace Voredude

namespace Voredude::UI {

const TooltipSorter& TooltipSelector::Sorter() {
    static const TooltipSorter sorter;
    return sorter;
}

void TooltipSelector::Setup() {
    auto* bus = ServiceLocator::GameServices::GetService<IEventManager>();
    // Without a bus the flag stays false, so a later Setup can still subscribe; with it set, a
    // repeated Setup adds no second listener.
    if (!bus || subscribed_) return;
    bus->AddEventListener<TrySelectTooltipEvent>(this, &TooltipSelector::TrySelect);
    bus->AddEventListener<HideCurrentTooltipEvent>(this, &TooltipSelector::HideCurrentTooltip);
    subscribed_ = true;
}

void TooltipSelector::OnDestroy() {
    // The bus outlives the scene: a destroyed selector must not hear the next tap.
    if (!subscribed_) return;
    if (auto* bus = ServiceLocator::GameServices::GetService<IEventManager>()) {
        bus->RemoveEventListener<TrySelectTooltipEvent>(this, &TooltipSelector::TrySelect);
        bus->RemoveEventListener<HideCurrentTooltipEvent>(this, &TooltipSelector::HideCurrentTooltip);
    }
    subscribed_ = false;
}

ITooltip* TooltipSelector::CurrentTooltip() const {
    if (!_currentTooltip) return nullptr;
    // Life can be checked only for a tooltip that is also an engine object; one that is not is
    // returned as it is.
    if (currentIsObject_ && !currentLife_.IsAlive()) return nullptr;
    return _currentTooltip;
}

void TooltipSelector::TrySelect(TrySelectTooltipEvent* e) {
    if (!e) return;
    std::vector<ITooltip*> found;
    auto& events = engine::ui::EventSystem::Current();
    // The user interface covers the scene: a tap on it that meets no tooltip leaves the list empty
    // and does not go on to the scene behind.
    if (Utilities::EventSystemExtensions::IsOverUI(events, e->Position)) {
        Utilities::EventSystemExtensions::FindComponentsInUI(events, e->Position, found);
    } else if (!_selector || !_selector->TrySelectObject<ITooltip>(found, e->Position)) {
        return;
    }
    // Equal sort orders keep the order in which they were found. With orders 5, 0 and 2, where 0
    // is not interactable, the tooltip with 2 is chosen.
    std::stable_sort(found.begin(), found.end(), Sorter());
    auto it = std::find_if(found.begin(), found.end(), [](ITooltip* t) { return t && t->IsInteractable(); });
    // A tap that finds nothing leaves the current tooltip as it is.
    if (it == found.end()) return;
    Select(*it);
}

void TooltipSelector::Select(ITooltip* tooltip) {
    // This must come before the new pointer is stored, or the old tooltip could no longer be
    // reached to hide it.
    HideCurrentTooltip();
    _currentTooltip = tooltip;
    auto* object = dynamic_cast<engine::Object*>(tooltip);
    currentIsObject_ = object != nullptr;
    currentLife_ = object;
    tooltip->Interact();
}

void TooltipSelector::HideCurrentTooltip(HideCurrentTooltipEvent*) {
    if (auto* current = CurrentTooltip()) current->Hide();
}

}  // namespace Voredude::UI

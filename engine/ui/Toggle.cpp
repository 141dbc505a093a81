/*
 * Keeps a toggle's value, its graphic and the other toggles of its group in step. Value changes go
 * through Toggle::Set, which applies the group's rule before it updates the graphic and tells
 * listeners. Toggle and group hold plain pointers to each other, so SetGroup and both destructors
 * must keep the two sides matched.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine::ui {

Toggle::~Toggle() {
    if (group_) SetGroup(nullptr);
}

void Toggle::OnDestroy() {
    SetGroup(nullptr);
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_ == group) return;
    if (group_) {
        auto& t = group_->toggles_;
        t.erase(std::remove(t.begin(), t.end(), this), t.end());
    }
    group_ = group;
    if (group_) {
        group_->toggles_.push_back(this);
        // A toggle that joins while on wins over those already in the group.
        if (isOn_ && IsActiveAndEnabled()) group_->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

// isOn_ changes before the group is asked, so the others see this toggle on and stay off; their
// events come before this one's. Switching off the last one on is undone, and listeners then
// receive true.
void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    if (group_ && group_->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        if (isOn_ || (!group_->AnyTogglesOn() && !group_->AllowSwitchOff())) {
            isOn_ = true;
            group_->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (graphic_ && !IsNullOrDestroyed(graphic_)) graphic_->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

ToggleGroup::~ToggleGroup() {
    // Clears the pointers directly, because SetGroup would erase from the list being walked.
    for (Toggle* t : toggles_) t->group_ = nullptr;
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_) {
        if (t->IsOn()) out.push_back(t);
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff_;
    // Without this, Set would turn the last toggle back on.
    allowSwitchOff_ = true;
    auto copy = toggles_;
    for (Toggle* t : copy) t->Set(false, notify);
    allowSwitchOff_ = old;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Walks a copy because listeners may change the group's membership.
    auto copy = toggles_;
    for (Toggle* t : copy) {
        if (t != toggle) t->Set(false, notify);
    }
}

void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->SetIsOn(true);
        NotifyToggleOn(toggles_.front());
    }
    // Keeps the toggle that joined first.
    auto on = ActiveToggles();
    if (on.size() > 1) {
        for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
    }
}

}  // namespace engine::ui

#pragma once
// An on/off control. A click flips it; onValueChanged reports the new value (not for
// SetIsOnWithoutNotify). Its graphic (a check mark) shows while it is on. In a ToggleGroup at
// most one toggle is on, and exactly one unless the group allows switching all off.
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    UiEvent<bool>& OnValueChanged() { return onValueChanged_; }
    Graphic* GetGraphic() const { return graphic_; }
    void SetGraphic(Graphic* g);
    ToggleGroup* Group() const { return group_; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Graphic* graphic_ = nullptr;
    ToggleGroup* group_ = nullptr;
    UiEvent<bool> onValueChanged_;
};

class ToggleGroup : public Behaviour {
public:
    ~ToggleGroup() override;
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // Turns the others off when one turns on.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    // With switching off not allowed, turns the first toggle on when none is.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    friend class Toggle;
    std::vector<Toggle*> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine::ui

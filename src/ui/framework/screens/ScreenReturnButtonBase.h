#pragma once
// Wires a button to its screen without code: a click returns from the screen. The listener is
// added while the component is enabled. Without a screen set, it takes the UIScreen of its
// nearest ancestor (itself included). The close and return buttons differ only in the name of
// their button field.
#include <cstdint>

#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Button;
}

namespace Voredude::UI {

class UIScreen;

class ScreenReturnButtonBase : public engine::Behaviour {
public:
    // Designer field. Screen:
    UIScreen* _uiScreen = nullptr;

protected:
    virtual engine::ui::Button* TargetButton() const = 0;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleClick();
    engine::ui::Button* wired_ = nullptr;
    uint64_t listener_ = 0;
};

// The nearest UIScreen from the object upwards (the object itself first), or null.
UIScreen* FindScreenAbove(engine::GameObject& object);

}  // namespace Voredude::UI

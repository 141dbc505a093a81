#pragma once
// Wires a button to its screen without code: a click returns from the screen (a return, not
// a close, as the screens were designed). The listener is added while the component is
// enabled. Without a screen set, it takes the UIScreen of its nearest ancestor (itself included).
#include <cstdint>

#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Button;
}

namespace Voredude::UI {

class UIScreen;

class CloseScreenButton : public engine::Behaviour {
public:
    // Designer fields. Buttons:
    engine::ui::Button* _closeButton = nullptr;
    // Screen:
    UIScreen* _uiScreen = nullptr;

protected:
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

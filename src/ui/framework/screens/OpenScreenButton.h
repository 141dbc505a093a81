#pragma once
// Wires a button to open a screen without code: a click try-opens the screen (not persistent)
// through the screen service and does not wait for it. The listener lives as long as the
// component.
#include <cstdint>

#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Button;
}

namespace Voredude::UI {

struct ScreenData;

class OpenScreenButton : public engine::Behaviour {
public:
    // Designer fields. Button:
    engine::ui::Button* _screenButton = nullptr;
    // Screen Data:
    const ScreenData* _screenData = nullptr;
    bool _additive = false;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleClick();
    engine::ui::Button* wired_ = nullptr;
    uint64_t listener_ = 0;
};

}  // namespace Voredude::UI

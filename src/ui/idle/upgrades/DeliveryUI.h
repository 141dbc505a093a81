#pragma once
// The map HUD's delivery widget: while an upgrade of the loaded shop is on its way it shows the
// time to the next delivery and, from two on, the number of deliveries; pressing it opens the
// upgrade screen on the workstation due next.
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Voredude::Idle::UI {

class DeliveryUI : public engine::Behaviour {
public:
    // Designer fields.
    engine::ui::Button* _deliveryScreenButton = nullptr;
    engine::ui::Text* _deliveryCountdownText = nullptr;
    engine::ui::Text* _deliveryCountText = nullptr;  // inside the badge, its parent

    void Setup();
    void Dispose();
    void UpdateDeliveryCounter();

protected:
    void Start() override { Setup(); }
    void Update(float) override { UpdateDeliveryCounter(); }
    void OnDestroy() override { Dispose(); }

private:
    void HandlePressed();

    uint64_t _listener = 0;
};

}  // namespace Voredude::Idle::UI

#pragma once
// The picture of the store-billing stand-in: while StoreBilling asks the player to confirm a
// purchase, a plain panel over everything names the product and its price, says that no money is
// charged, and offers "Buy" and "Cancel". Works in the window and headless.
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Button;
class Canvas;
class Text;
}  // namespace engine::ui

namespace engine::sdk {

class StorePurchasePanel : public Behaviour {
public:
    static constexpr const char* ObjectName = "StorePurchasePanel";
    static constexpr int SortingOrder = 30001;  // above every screen, beside the ad panel

    // Makes the panel once in the persistent scene of the running engine (no engine: nothing).
    static StorePurchasePanel* Install();
    static StorePurchasePanel* Current();

    bool IsShown() const;
    ui::Button* BuyButton() const { return buyButton_; }
    ui::Button* CancelButton() const { return cancelButton_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Build();
    void Refresh();

    ui::Canvas* canvas_ = nullptr;
    GameObject* content_ = nullptr;
    ui::Text* titleText_ = nullptr;
    ui::Text* priceText_ = nullptr;
    ui::Button* buyButton_ = nullptr;
    ui::Button* cancelButton_ = nullptr;
    ScopedConnection changed_;
};

}  // namespace engine::sdk

#pragma once
// One offer product of the purchase service on screen: its title, its price on the buy button,
// what it pays out (a currency amount, boosters with their quantities, a timed bonus with its
// duration), an optional count-down, and a status line that says when a purchase was cancelled,
// failed or is pending (nothing is granted then). A buy press asks the purchase service, unless
// the owner put its own buy action in place; on success the view grants the payouts through the
// service with its transaction source and calls its owner back.
//
// Store cards (StoreCatalogueItem, StarterBundlePackItem) wrap one view with a thumbnail and a
// size on the page; BundleViewConfig chooses a card's look per product id.
#include <functional>
#include <memory>
#include <string>

#include "economy/iap/ProductData.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Voredude::Idle::UI::Store {

using Economy::IAP::ProductData;

class StoreCatalogueItem;

// A card's look: its product, its thumbnail glyph and the template that builds it.
struct BundleViewConfig {
    std::string _bundleKey;
    std::string _bundleIcon;  // emoji glyph name; empty keeps the template's
    std::function<StoreCatalogueItem*(engine::GameObject* parent)> _bundleTemplate;

    const std::string& BundleKey() const { return _bundleKey; }
    const std::string& BundleIcon() const { return _bundleIcon; }
};

// A card placed on a store page: size 1 is small, anything else big.
class ICell {
public:
    virtual ~ICell() = default;
    virtual int Size() const = 0;
};

class StoreCatalogueBoosterItem : public engine::Behaviour {
public:
    void Setup(const std::string& icon, const std::string& boosterId, double quantity);

    engine::ui::Text* _icon = nullptr;
    engine::ui::Text* _quantityText = nullptr;
    std::string _boosterId;
};

class StoreCatalogueBoosterView : public engine::Behaviour {
public:
    void Add(const std::string& icon, const std::string& boosterId, double quantity);
    int ItemCount() const { return _itemCount; }

    engine::ui::RectTransform* _content = nullptr;
    float _itemWidth = 150;

private:
    int _itemCount = 0;
};

class IAPItemView : public engine::Behaviour {
public:
    using Callback = std::function<void()>;
    static constexpr const char* TableName = "StoreScreen";

    void Setup(const ProductData& productData, engine::ui::RectTransform* tooltipClampRect,
               std::string currencyLocation, Callback onPurchaseComplete);
    void OverrideBuyButton(Callback onClick);
    void UpdateTimerText(const std::string& text);
    void SetupPayouts();
    // "1 hour" for up to 60 minutes, else "{X} hours" with minutes / 60.
    static std::string TranslatedDuration(double durationInMinutes);
    void HandleBuyButtonClicked();
    virtual void HandlePurchaseComplete();
    // What the status line says about a purchase that did not complete.
    void ShowFailure(const std::string& reason);
    const ProductData& GetProductData() const { return _productData; }
    const std::string& CurrencyLocation() const { return _currencyLocation; }

    void OnDestroy() override;

    // Designer fields.
    engine::ui::Button* _buyButton = nullptr;
    StoreCatalogueBoosterView* _boosterView = nullptr;
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _buyButtonText = nullptr;
    engine::ui::Text* _currencyText = nullptr;
    bool _showIconOnCurrencyText = true;
    engine::GameObject* _timedBonusGroup = nullptr;
    engine::ui::Text* _bonusImage = nullptr;
    engine::ui::Text* _bonusText = nullptr;
    engine::ui::Text* _timerText = nullptr;
    engine::ui::Text* _statusText = nullptr;

private:
    ProductData _productData;
    engine::ui::RectTransform* _tooltipClampRect = nullptr;
    std::string _currencyLocation;
    Callback _onPurchaseComplete;
    Callback _buyButtonClickedOverride;
    bool _listening = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class StoreCatalogueItem : public engine::Behaviour, public ICell {
public:
    int Size() const override { return _cellSize; }
    engine::ui::RectTransform* RectTransform() const;
    IAPItemView* GetIAPItemView() const { return _iapItemView; }
    virtual void Setup(const ProductData& item, const BundleViewConfig& viewConfig,
                       engine::ui::RectTransform* tooltipClampRect);
    virtual void HandlePurchaseComplete();
    void SetCurrencyActive(bool active);
    void SetupThumb();

    engine::ui::Text* _thumbnail = nullptr;
    int _cellSize = 1;
    IAPItemView* _iapItemView = nullptr;
    engine::GameObject* _currencyContainer = nullptr;

protected:
    ProductData _productData;
    BundleViewConfig _viewConfig;
};

// The starter bundle's card: the discounted product counts its discount down.
class StarterBundlePackItem final : public StoreCatalogueItem {
public:
    void Setup(const ProductData& item, const BundleViewConfig& viewConfig,
               engine::ui::RectTransform* tooltipClampRect) override;
    void HandlePurchaseComplete() override;
    void Update(float deltaTime) override;
    bool IsDiscounted() const { return _isDiscounted; }

    engine::GameObject* _timerGroup = nullptr;
    engine::GameObject* _discountTag = nullptr;

private:
    bool _isDiscounted = false;
};

}  // namespace Voredude::Idle::UI::Store

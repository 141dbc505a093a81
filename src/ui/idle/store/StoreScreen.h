#pragma once
// The store: the game's offer products on one featured page and numbered further pages. Which
// products stand on which page, and which product stands in for a featured one that cannot be
// shown, is remote configuration ("store_products", "featured_products_priority", short ids);
// prices, titles and payouts come from the purchase service's catalogue; a card's look is chosen
// per product id (BundleViewConfig). The default pages stay hidden until the more-offers button
// is pressed. A one-time product's purchase asks for a rebuild (RefreshStoreEvent).
//
// OpenStoreScreenButton opens it from the map's HUD, pausing a running level while it is open.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/KVEvent.h"
#include "engine/core/Math.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/idle/store/IAPItemView.h"

namespace engine::ui {
class Button;
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace Voredude::UI {
struct ScreenData;
}

namespace Voredude::Idle::UI::Store {

class RefreshStoreEvent : public PetShopEvent {};

using Catalogue = std::map<std::string, ProductData>;
using ViewConfigs = std::map<std::string, BundleViewConfig>;

class MoreOffersButton : public engine::Behaviour {
public:
    void Setup(engine::GameObject* targetProduct, std::function<void()> onButtonPressed);
    void HandleClick();

    engine::ui::Button* _button = nullptr;
    engine::GameObject* _textObject = nullptr;

protected:
    void OnEnable() override;

private:
    std::function<void()> _onButtonPressed;
    engine::GameObject* _targetProduct = nullptr;
    bool _listening = false;
};

class CataloguePage : public engine::Behaviour {
public:
    static constexpr const char* ProductIdPrefix = "com.devivozi.voredude.iap.";

    void Setup(engine::ui::RectTransform* tooltipClampRect, const ViewConfigs* bundleViewConfigs);
    // Destroys every card (inactive at once, gone at the end of the frame, so a card whose own
    // purchase asked for the rebuild finishes its handler safely).
    void ClearItems();
    bool TryCreateItem(const std::string& productId, const Catalogue& catalogue, StoreCatalogueItem*& item);
    StoreCatalogueItem* CreateItem(const ProductData& product, const BundleViewConfig& config);
    void AddItemToPage(StoreCatalogueItem* item);
    static std::string ConvertToRealProductId(const std::string& simpleId);
    size_t ItemsCount() const { return SmallCells.size() + BigCells.size(); }
    // Places the cards (big ones stacked, then small ones two by two) and gives the page its
    // height; the screen stacks the pages.
    float Arrange();

    engine::ui::RectTransform* BigItemsRoot = nullptr;
    engine::ui::RectTransform* SmallItemsRoot = nullptr;
    std::vector<StoreCatalogueItem*> SmallCells;
    std::vector<StoreCatalogueItem*> BigCells;
    engine::ui::RectTransform* TooltipClampRect = nullptr;
    const ViewConfigs* BundleViewConfigs = nullptr;
    float _width = 960;
    float _bigHeight = 330;
    float _smallHeight = 470;
    float _gap = 24;
};

class DefaultCataloguePage final : public CataloguePage {
public:
    void PopulatePage(const std::vector<std::string>& pageProducts, const Catalogue& catalogue,
                      const std::set<std::string>& blacklistedProducts);
};

class FeaturedCataloguePage final : public CataloguePage {
public:
    std::set<std::string> PopulatePage(const std::vector<std::string>& pageProducts,
                                       const Catalogue& catalogue, std::function<void()> onMoreOffersPressed);
    static std::map<std::string, std::vector<std::string>> GetFeaturingSubstitutions();
    void TryCreateItemWithSubstitutions(const std::string& productId, std::set<std::string>& usedProducts,
                                        const Catalogue& catalogue,
                                        const std::map<std::string, std::vector<std::string>>& substitutions,
                                        std::set<std::string>* checkedProducts);

    MoreOffersButton* _moreOffersButton = nullptr;
};

class StoreScreen final : public Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "StoreScreen";

    void Setup() override;
    void Dispose() override;
    void RefreshStore(RefreshStoreEvent* e);
    void PopulateStore();
    void OnMoreOffersPressed();
    const Catalogue& GetCatalogue() const { return _catalog; }

    // Designer fields.
    engine::ui::RectTransform* _tooltipClampRect = nullptr;
    engine::ui::ScrollRect* _pagesScrollRect = nullptr;
    engine::ui::RectTransform* _pagesContent = nullptr;
    FeaturedCataloguePage* _featuredCataloguePage = nullptr;
    std::vector<DefaultCataloguePage*> _cataloguePages;
    std::vector<BundleViewConfig> _bundleViewConfigList;
    engine::ui::Button* _closeButton = nullptr;

private:
    void ArrangePages();

    Catalogue _catalog;
    ViewConfigs _bundleViewConfigs;
    engine::Vector2 _lastNormalizedPosition{0, 0};
    bool _listening = false;
};

class OpenStoreScreenButton : public engine::Behaviour {
public:
    void HandleButtonClick();

    engine::ui::Button* _openStoreButton = nullptr;
    const Voredude::UI::ScreenData* _storeScreenData = nullptr;

protected:
    void Start() override;

private:
    engine::Task<> HandleButtonClickAsync();
    bool _listening = false;
};

}  // namespace Voredude::Idle::UI::Store

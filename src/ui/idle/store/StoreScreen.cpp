/*
 * Fills the store's pages with product cards, stacks them in one scrolling column and rebuilds
 * them on RefreshStoreEvent. Setup fetches the catalogue and gives the pages their card looks
 * before PopulateStore reads the remote product lists. The featured page is filled first and
 * returns the ids it placed, which the numbered pages then leave out. Pages keep big and small
 * cards in separate lists that Arrange turns into positions, and ArrangePages stacks the results.
 * The HUD's button pauses play, opens the screen and resumes play when the store is disposed.
 */
#include "ui/idle/store/StoreScreen.h"

#include <algorithm>

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/RemoteValues.h"
#include "economy/iap/IIAPService.h"
#include "economy/offers/IStarterBundleService.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"

namespace Voredude::Idle::UI::Store {

namespace {

using ServiceLocator::GameServices;
using PageLists = std::map<std::string, std::vector<std::string>>;

constexpr const char* kLog = "[StoreScreen] ";

// Deactivating first takes the object out of view at once, whenever Destroy actually removes it.
void Hide(engine::GameObject* object) {
    if (!object) return;
    object->SetActive(false);
    engine::GameObject::Destroy(object);
}

}  // namespace

// ---- more offers ----

void MoreOffersButton::Setup(engine::GameObject* targetProduct, std::function<void()> onButtonPressed) {
    _targetProduct = targetProduct;
    _onButtonPressed = std::move(onButtonPressed);
    // An active button has already had its OnEnable, perhaps with no target yet, so the card is
    // hidden here. An inactive one leaves it visible: after a press, a store refresh does not hide
    // the new last card again.
    if (GetGameObject().ActiveInHierarchy() && _targetProduct) _targetProduct->SetActive(false);
}

// Runs at each activation, hence the flag that keeps the click listener single.
void MoreOffersButton::OnEnable() {
    if (_button && !_listening) {
        _listening = true;
        _button->OnClick().AddListener([this] { HandleClick(); });
    }
    if (_targetProduct) _targetProduct->SetActive(false);
}

void MoreOffersButton::HandleClick() {
    // The card is shown before the callback runs, because Arrange skips inactive cards and would
    // give it no place.
    if (_targetProduct) _targetProduct->SetActive(true);
    auto pressed = _onButtonPressed;
    // Must also precede the callback: ArrangePages reserves room below the featured page for as
    // long as the button is active.
    GetGameObject().SetActive(false);
    if (_textObject) _textObject->SetActive(false);
    if (pressed) pressed();
}

// ---- pages ----

void CataloguePage::Setup(engine::ui::RectTransform* tooltipClampRect, const ViewConfigs* bundleViewConfigs) {
    TooltipClampRect = tooltipClampRect;
    // Kept as a pointer, not a copy, so the map has to outlive the page. StoreScreen passes its
    // own member.
    BundleViewConfigs = bundleViewConfigs;
}

void CataloguePage::ClearItems() {
    for (auto* cell : SmallCells) Hide(&cell->GetGameObject());
    for (auto* cell : BigCells) Hide(&cell->GetGameObject());
    // The lists are emptied together with the cards, so a later Arrange does not reach destroyed
    // objects.
    SmallCells.clear();
    BigCells.clear();
}

// The remote lists use short ids with underscores, the catalogue full ids with dots: "gems_small"
// becomes the prefix followed by "gems.small".
std::string CataloguePage::ConvertToRealProductId(const std::string& simpleId) {
    std::string id = simpleId;
    std::replace(id.begin(), id.end(), '_', '.');
    return ProductIdPrefix + id;
}

// Returns false with a null item when the product is not in the catalogue, has no card template,
// or is a starter bundle whose offer is not active. Callers treat that as a product to pass over,
// not as an error.
bool CataloguePage::TryCreateItem(const std::string& productId, const Catalogue& catalogue,
                                  StoreCatalogueItem*& item) {
    item = nullptr;
    auto* starter = GameServices::GetService<IStarterBundleService>();
    std::string id = productId;
    const bool isStarter = starter && productId == starter->BaseOfferId();
    // During a discount the base offer is swapped for the discounted one, and both the catalogue
    // and the card look are then searched under the new id. Lists therefore need to name the base
    // offer only.
    if (isStarter && starter->IsDiscountActive()) id = starter->DiscountedOfferId();
    auto product = catalogue.find(id);
    if (product == catalogue.end() || !BundleViewConfigs) return false;
    auto config = BundleViewConfigs->find(id);
    if (config == BundleViewConfigs->end() || !config->second._bundleTemplate) return false;
    if (isStarter && !starter->IsBundleOfferActive()) return false;
    item = CreateItem(product->second, config->second);
    return item != nullptr;
}

StoreCatalogueItem* CataloguePage::CreateItem(const ProductData& product, const BundleViewConfig& config) {
    auto* item = config._bundleTemplate(&GetGameObject());
    if (!item) return nullptr;
    // Named after the product ("Card_gems_small"), so a tap can find it.
    std::string name = product.StoreId.starts_with(ProductIdPrefix)
                           ? product.StoreId.substr(std::string(ProductIdPrefix).size())
                           : product.StoreId;
    std::replace(name.begin(), name.end(), '.', '_');
    item->GetGameObject().SetName("Card_" + name);
    // A virtual call, so the card type that the template built decides what is set up beyond the
    // common parts.
    item->Setup(product, config, TooltipClampRect);
    return item;
}

void CataloguePage::AddItemToPage(StoreCatalogueItem* item) {
    if (!item) return;
    // The parent and the list below are chosen by the same size test, so a card is always measured
    // by the loop that matches its parent.
    auto& root = item->Size() == 1 ? SmallItemsRoot : BigItemsRoot;
    if (root) item->GetGameObject().SetParent(&root->GetGameObject(), false);
    (item->Size() == 1 ? SmallCells : BigCells).push_back(item);
    item->GetGameObject().SetLocalScale({1, 1, 1});
}

// Places the cards and returns the page's total height, which ArrangePages uses for stacking. Big
// cards fill the full width one below another, and small ones follow in two columns. Inactive
// cards are skipped and leave no hole.
float CataloguePage::Arrange() {
    float y = 0;
    int shownBig = 0;
    for (auto* cell : BigCells) {
        if (!cell->GetGameObject().ActiveSelf()) continue;
        auto* rect = cell->RectTransform();
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetSizeDelta({_width, _bigHeight});
        // Cards hang from the top edge, so going down means a negative y. With a height of 400 and
        // a gap of 20, two big cards sit at 0 and -420 and leave y at 840.
        rect->SetAnchoredPosition({0, -y});
        y += _bigHeight + _gap;
        ++shownBig;
    }
    if (BigItemsRoot) BigItemsRoot->SetSizeDelta({_width, y});
    const float smallTop = y;
    if (SmallItemsRoot) SmallItemsRoot->SetAnchoredPosition({0, -smallTop});
    // Two columns share the width with one gap between them: a width of 1000 and a gap of 20 give
    // 490 each.
    const float half = (_width - _gap) / 2;
    int index = 0;
    for (auto* cell : SmallCells) {
        if (!cell->GetGameObject().ActiveSelf()) continue;
        auto* rect = cell->RectTransform();
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetSizeDelta({half, _smallHeight});
        // Even indexes go left, odd ones right. With the same numbers the centres are at -255 and
        // 255, so the columns cover -500 to -10 and 10 to 500.
        const float x = (index % 2 == 0 ? -1.0f : 1.0f) * (half + _gap) / 2;
        // The integer division pairs the cards into rows: 0 and 1 share the first row, 2 and 3 the
        // second.
        rect->SetAnchoredPosition({x, -static_cast<float>(index / 2) * (_smallHeight + _gap)});
        ++index;
    }
    // Rounds up, so a single card left over still gets a row: five cards need three rows, and none
    // need zero.
    const float smallRows = static_cast<float>((index + 1) / 2);
    const float smallHeight = smallRows > 0 ? smallRows * (_smallHeight + _gap) : 0;
    if (SmallItemsRoot) SmallItemsRoot->SetSizeDelta({_width, smallHeight});
    (void)shownBig;
    return smallTop + smallHeight;
}

void DefaultCataloguePage::PopulatePage(const std::vector<std::string>& pageProducts,
                                        const Catalogue& catalogue,
                                        const std::set<std::string>& blacklistedProducts) {
    for (const auto& shortId : pageProducts) {
        const std::string id = ConvertToRealProductId(shortId);
        // The blacklist holds full ids, so the short id is converted before it is compared.
        if (blacklistedProducts.count(id)) continue;
        StoreCatalogueItem* item = nullptr;
        if (TryCreateItem(id, catalogue, item)) AddItemToPage(item);
    }
}

// Maps a product to the ids that may stand in for it on the featured page. Keys and entries are
// both converted to full ids, as the lookups use those. If the remote value cannot be had, the map
// is empty and products simply have no substitutes.
std::map<std::string, std::vector<std::string>> FeaturedCataloguePage::GetFeaturingSubstitutions() {
    std::map<std::string, std::vector<std::string>> result;
    auto remote = Economy::RemoteValue<PageLists>("featured_products_priority");
    if (!remote) return result;
    for (const auto& [key, list] : *remote) {
        auto& full = result[ConvertToRealProductId(key)];
        for (const auto& entry : list) full.push_back(ConvertToRealProductId(entry));
    }
    return result;
}

// Places the product if a card can be made for it, and otherwise turns to its substitutes, which
// may have substitutes of their own.
void FeaturedCataloguePage::TryCreateItemWithSubstitutions(
    const std::string& productId, std::set<std::string>& usedProducts, const Catalogue& catalogue,
    const std::map<std::string, std::vector<std::string>>& substitutions,
    std::set<std::string>* checkedProducts) {
    std::set<std::string> own;
    // The outermost call passes null and uses its own set; the nested calls share it. That ends
    // the recursion when lists point at each other: if A names B and B names A, the second visit
    // to A returns at once.
    if (!checkedProducts) checkedProducts = &own;
    if (checkedProducts->count(productId) || usedProducts.count(productId)) return;
    checkedProducts->insert(productId);
    StoreCatalogueItem* item = nullptr;
    if (TryCreateItem(productId, catalogue, item)) {
        AddItemToPage(item);
        // Records the id that was asked for, not the discounted one that may have been shown, so
        // the numbered pages recognise the base offer as already placed.
        usedProducts.insert(productId);
        return;
    }
    auto subs = substitutions.find(productId);
    if (subs == substitutions.end()) return;
    for (const auto& substitute : subs->second)
        TryCreateItemWithSubstitutions(substitute, usedProducts, catalogue, substitutions, checkedProducts);
}

std::set<std::string> FeaturedCataloguePage::PopulatePage(const std::vector<std::string>& pageProducts,
                                                          const Catalogue& catalogue,
                                                          std::function<void()> onMoreOffersPressed) {
    const auto substitutions = GetFeaturingSubstitutions();
    std::set<std::string> placed;
    for (const auto& shortId : pageProducts)
        TryCreateItemWithSubstitutions(ConvertToRealProductId(shortId), placed, catalogue, substitutions,
                                       nullptr);
    // The last small card is the one kept back until the button is pressed. With no small cards
    // the target is null and nothing is hidden.
    if (_moreOffersButton)
        _moreOffersButton->Setup(SmallCells.empty() ? nullptr : &SmallCells.back()->GetGameObject(),
                                 std::move(onMoreOffersPressed));
    return placed;
}

// ---- the screen ----

void StoreScreen::Setup() {
    UIScreen::Setup();
    SetUseBackKeyToReturn(true);
    // The flag keeps a repeated Setup from registering twice, which would rebuild the store twice
    // for one event.
    if (auto* bus = GameServices::GetService<IEventManager>(); bus && !_listening) {
        _listening = true;
        bus->AddEventListener<RefreshStoreEvent>(this, &StoreScreen::RefreshStore);
    }
    if (_closeButton) _closeButton->OnClick().AddListener([this] { Return(); });
    if (auto* iap = GameServices::GetService<Economy::IAP::IIAPService>()) _catalog = iap->GetCatalog();
    _bundleViewConfigs.clear();
    // Indexed by product id for the pages' lookups; if two entries share a key, the later one
    // wins.
    for (const auto& config : _bundleViewConfigList) _bundleViewConfigs[config.BundleKey()] = config;
    // The pages need the looks before PopulateStore, since TryCreateItem makes no card without
    // them.
    if (_featuredCataloguePage) _featuredCataloguePage->Setup(_tooltipClampRect, &_bundleViewConfigs);
    for (auto* page : _cataloguePages) page->Setup(_tooltipClampRect, &_bundleViewConfigs);
    PopulateStore();
    if (_featuredCataloguePage) _featuredCataloguePage->GetGameObject().SetActive(true);
    // PopulateStore has arranged the pages already, but an inactive page gets no room there. Once
    // the featured page is active, the stack has to be computed again.
    ArrangePages();
}

void StoreScreen::PopulateStore() {
    if (_catalog.empty()) {
        engine::Log::Warning("Catalog has no store valid items!");
        return;
    }
    // A missing or unreadable remote value leaves the pages empty (logged), never broken.
    auto pages = Economy::RemoteValue<PageLists>("store_products");
    if (!pages) {
        engine::Log::Error(std::string(kLog) +
                           "\"store_products\" cannot be read; the store shows no product");
        // An empty map lets the code below run unchanged: the lookups find nothing and the pages
        // stay empty.
        pages.emplace();
    }
    std::set<std::string> placed;
    if (_featuredCataloguePage) {
        auto featured = pages->find("featured");
        if (featured == pages->end())
            engine::Log::Error(std::string(kLog) + "\"store_products\" has no \"featured\" page");
        placed = _featuredCataloguePage->PopulatePage(
            featured == pages->end() ? std::vector<std::string>{} : featured->second, _catalog,
            [this] { OnMoreOffersPressed(); });
    }
    for (size_t i = 0; i < _cataloguePages.size(); ++i) {
        // The names count from one, so the first page reads "page1". A page without a list gets no
        // cards.
        auto list = pages->find("page" + std::to_string(i + 1));
        if (list == pages->end()) continue;
        _cataloguePages[i]->PopulatePage(list->second, _catalog, placed);
    }
    ArrangePages();
    // Restored after arranging, because a normalised position depends on the content's size.
    if (_pagesScrollRect) _pagesScrollRect->SetNormalizedPosition(_lastNormalizedPosition);
}

void StoreScreen::ArrangePages() {
    if (!_pagesContent) return;
    float y = 0;
    auto stack = [&](CataloguePage* page) {
        if (!page) return;
        // Inactive pages are arranged too, which sets out their cards, but they add no height to
        // the column.
        const float height = page->Arrange();
        if (!page->GetGameObject().ActiveSelf()) return;
        auto* rect = page->GetGameObject().GetComponent<engine::ui::RectTransform>();
        rect->SetAnchoredPosition({0, -y});
        rect->SetSizeDelta({page->_width, height});
        y += height;
        if (page == _featuredCataloguePage && _featuredCataloguePage->_moreOffersButton &&
            _featuredCataloguePage->_moreOffersButton->GetGameObject().ActiveSelf()) {
            auto* more = _featuredCataloguePage->_moreOffersButton->GetGameObject()
                             .GetComponent<engine::ui::RectTransform>();
            // The button sits 10 units below the featured page and takes up 150. If that page ends
            // at 900, the button is at -910 and the next page starts at 1050.
            more->SetAnchoredPosition({0, -y - 10});
            y += 150;
        }
    };
    stack(_featuredCataloguePage);
    for (auto* page : _cataloguePages) stack(page);
    // Keeps the width and leaves 40 units free below the last page.
    _pagesContent->SetSizeDelta({_pagesContent->SizeDelta().x, y + 40});
}

void StoreScreen::OnMoreOffersPressed() {
    // Pages without cards are not activated. Those that are now take up height, so the stack is
    // computed again afterwards.
    for (auto* page : _cataloguePages)
        if (page->ItemsCount() > 0) page->GetGameObject().SetActive(true);
    ArrangePages();
    if (_pagesScrollRect) _pagesScrollRect->SetNormalizedPosition({0, 0});
}

void StoreScreen::RefreshStore(RefreshStoreEvent*) {
    // Saved before the cards go, so PopulateStore can put the player back at the same place. The
    // catalogue is not fetched again; the one from Setup is reused.
    if (_pagesScrollRect) _lastNormalizedPosition = _pagesScrollRect->NormalizedPosition();
    if (_featuredCataloguePage) _featuredCataloguePage->ClearItems();
    for (auto* page : _cataloguePages) page->ClearItems();
    PopulateStore();
}

void StoreScreen::Dispose() {
    UIScreen::Dispose();
    // Takes the screen off the bus, which would otherwise go on calling it after disposal.
    // Resetting the flag lets a later Setup register again.
    if (auto* bus = GameServices::GetService<IEventManager>(); bus && _listening)
        bus->RemoveEventListener<RefreshStoreEvent>(this, &StoreScreen::RefreshStore);
    _listening = false;
}

// ---- the HUD's button ----

void OpenStoreScreenButton::Start() {
    if (_openStoreButton && !_listening) {
        _listening = true;
        _openStoreButton->OnClick().AddListener([this] { HandleButtonClick(); });
    }
}

void OpenStoreScreenButton::HandleButtonClick() {
    StartTask([this] { return HandleButtonClickAsync(); }).Forget();
}

engine::Task<> OpenStoreScreenButton::HandleButtonClickAsync() {
    auto* bus = GameServices::GetService<IEventManager>();
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    // Checked before the pause is sent, because leaving after it would keep the level stopped.
    if (!ui || !_storeScreenData) co_return;
    // Sent before the wait, so play already stands still while the store is opening.
    if (bus) bus->DispatchEvent<::Voredude::Events::PauseEvent>();
    auto open = ui->TryOpenScreenAsync<StoreScreen>(_storeScreenData, true, false);
    auto* store = co_await open;
    if (!store) {
        // Refused (an open in progress, or the store already open): resume at once.
        if (bus) bus->DispatchEvent<::Voredude::Events::UnPauseEvent>();
        co_return;
    }
    // The connection lives as long as the store's signal; the level resumes exactly once.
    auto resumed = std::make_shared<bool>(false);
    // The handler captures neither the button nor the bus pointer: it looks the bus up again when
    // the store is disposed. The flag is shared, so copies of the handler would see the same
    // state.
    store->OnDisposed().Connect([resumed](Voredude::UI::IUIScreen*) {
        if (*resumed) return;
        *resumed = true;
        if (auto* events = GameServices::GetService<IEventManager>())
            events->DispatchEvent<::Voredude::Events::UnPauseEvent>();
    });
}

}  // namespace Voredude::Idle::UI::Store

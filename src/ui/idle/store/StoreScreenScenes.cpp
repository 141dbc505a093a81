/*
 * Builds the store's widget tree in code and hands the finished parts to the components that run
 * it. One view builder lays out a product's title, payouts, count-down, buy button and status line
 * in three arrangements; the card templates wrap two of them, and the offer screens reuse the wide
 * one and the offer one directly. The scene builder makes the popup, its scrolling content, the
 * empty pages and the more-offers button, and wires them into the screen's fields, including the
 * table that maps product ids to card templates. Scenes are built by name, so registration has to
 * come before the store is opened.
 */
#include "ui/idle/store/StoreScreenScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/animations/MoreOffersButtonAnimations.h"
#include "ui/idle/store/IAPItemView.h"
#include "ui/idle/store/NeedFundsScreen.h"
#include "ui/idle/store/StoreScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Idle::UI::Store {

namespace {

using Kit = Voredude::UI::ScreenLayoutKit;
using engine::GameObject;
using engine::Vector2;
using engine::ui::TextAnchor;

constexpr engine::Color kBerry{0.80f, 0.33f, 0.30f, 1};

// `size` is the nominal icon size: the box is 1.2 times as wide and high, the font 0.8 times. A
// size of 100 gives a 120 by 120 box with font size 80. An empty glyph name gives a blank label,
// so no tag is made from an empty name.
engine::ui::Text* Glyph(GameObject* parent, const char* name, const std::string& glyph, float size,
                        Vector2 anchor, Vector2 offset) {
    auto* label = Kit::Label(Kit::Place(parent, name, anchor, {size * 1.2f, size * 1.2f}, offset),
                             glyph.empty() ? "" : Gameplay::UI::SpriteTag(glyph), size * 0.8f, Kit::kInk);
    // The glyph is a sprite tag inside the text, so without rich text the tag itself would be
    // shown as letters.
    label->SetRichText(true);
    return label;
}

// Starts with an empty text; whoever owns the label fills it later, and may use tags in it.
engine::ui::Text* RichLabel(GameObject* parent, const char* name, Vector2 anchor, Vector2 size,
                            Vector2 offset, float fontSize, engine::Color color, bool bold,
                            TextAnchor align = TextAnchor::MiddleCenter) {
    auto* label =
        Kit::Label(Kit::Place(parent, name, anchor, size, offset), "", fontSize, color, bold, align);
    label->SetRichText(true);
    return label;
}

// Big is the wide card with the price on the right, Small the half-width card, Offer a whole panel
// for one product.
enum class Layout { Big, Small, Offer };

// The parts of a product view inside `go` (which holds the view component).
IAPItemView* BuildView(GameObject* go, Layout layout) {
    // The view sits on `go` itself, not on a child, so a card object carries both its item
    // component and its view.
    auto* view = go->AddComponent<IAPItemView>();
    const bool small = layout == Layout::Small;
    const bool offer = layout == Layout::Offer;
    // Left column (big), or top (small, offer): title, currency, boosters, timed bonus.
    const Vector2 titleAnchor = small || offer ? Vector2{0.5f, 1} : Vector2{0, 1};
    // Offsets run from the anchor to the part's centre, with y pointing up. On a small card the
    // thumbnail box ends 135 below the top edge (75 + 60) and the title starts at 125 (160 - 35),
    // so moving one means checking the other.
    if (small) {
        view->_titleText = RichLabel(go, "Title", {0.5f, 1}, {430, 70}, {0, -160}, 38, Kit::kInk, true);
        view->_currencyText =
            RichLabel(go, "Currency", {0.5f, 1}, {430, 64}, {0, -225}, 42, Kit::kDeepTeal, true);
    } else if (offer) {
        view->_titleText = RichLabel(go, "Title", titleAnchor, {820, 90}, {0, -60}, 56, Kit::kInk, true);
        view->_currencyText =
            RichLabel(go, "Currency", {0.5f, 1}, {820, 90}, {0, -170}, 60, Kit::kDeepTeal, true);
    } else {
        view->_titleText = RichLabel(go, "Title", titleAnchor, {520, 64}, {470, -50}, 42, Kit::kInk, true,
                                     TextAnchor::MiddleLeft);
        view->_currencyText = RichLabel(go, "Currency", {0, 1}, {520, 60}, {470, -115}, 44, Kit::kDeepTeal,
                                        true, TextAnchor::MiddleLeft);
    }
    // The boosters in a row.
    auto* boosterRow = small   ? Kit::Place(go, "Boosters", {0.5f, 1}, {450, 110}, {0, -300})
                       : offer ? Kit::Place(go, "Boosters", {0.5f, 1}, {820, 120}, {0, -290})
                               : Kit::Place(go, "Boosters", {0, 1}, {560, 110}, {490, -190});
    auto* boosterContent = Kit::Fill(&boosterRow->GetGameObject(), "Content");
    view->_boosterView = boosterRow->GetGameObject().AddComponent<StoreCatalogueBoosterView>();
    view->_boosterView->_content = boosterContent;
    // Narrower on the small card because its row is only 450 wide: three items take 420 there,
    // before any spacing.
    view->_boosterView->_itemWidth = small ? 140 : 150;
    // The timed bonus with its duration.
    auto* bonus = small   ? Kit::Place(go, "TimedBonus", {0.5f, 1}, {430, 60}, {0, -300})
                  : offer ? Kit::Place(go, "TimedBonus", {0.5f, 1}, {600, 80}, {0, -400})
                          : Kit::Place(go, "TimedBonus", {1, 1}, {300, 60}, {-170, -50});
    Kit::Panel(bonus, Kit::kMist, 30);
    view->_timedBonusGroup = &bonus->GetGameObject();
    view->_bonusImage = Glyph(view->_timedBonusGroup, "Icon", "infinity", 48, {0, 0.5f}, {40, 0});
    // The icon's box ends 68.8 from the left (40 + 28.8). In the 300 wide group the duration
    // starts at 70 (180 - 110), just clear of it; the 600 wide offer group moves it further right.
    view->_bonusText = RichLabel(view->_timedBonusGroup, "Duration", {0, 0.5f}, {220, 56},
                                 {offer ? 280.0f : 180.0f, 0}, 34, Kit::kInk, true);
    Kit::Label(Kit::Place(view->_timedBonusGroup, "Caption", {1, 0.5f}, {1, 1}, {0, 0}), "", 10, Kit::kInk);
    // Hidden from the start, with its children already built, so a product without a timed bonus
    // shows no empty panel.
    view->_timedBonusGroup->SetActive(false);
    // The count-down, the buy button with the price and the status line.
    view->_timerText = small   ? RichLabel(go, "Timer", {0.5f, 1}, {430, 50}, {0, -360}, 32, kBerry, true)
                       : offer ? RichLabel(go, "Timer", {0.5f, 0}, {820, 60}, {0, 300}, 40, kBerry, true)
                               : RichLabel(go, "Timer", {1, 1}, {300, 50}, {-170, -115}, 32, kBerry, true);
    view->_buyButton =
        small ? Kit::PillButton(go, "BuyButton", "", {0.5f, 0}, {360, 100}, {0, 135}, Kit::kLeaf, Kit::kPaper)
        : offer
            ? Kit::PillButton(go, "BuyButton", "", {0.5f, 0}, {520, 130}, {0, 190}, Kit::kLeaf, Kit::kPaper)
            : Kit::PillButton(go, "BuyButton", "", {1, 0}, {280, 110}, {-170, 95}, Kit::kLeaf, Kit::kPaper);
    // The button is made with an empty caption and its label is kept here for the price. The name
    // must match the child that PillButton creates, because the result is used unchecked.
    view->_buyButtonText = view->_buyButton->GetGameObject().Find("Label")->GetComponent<engine::ui::Text>();
    view->_statusText = small   ? RichLabel(go, "Status", {0.5f, 0}, {440, 70}, {0, 45}, 26, kBerry, false)
                        : offer ? RichLabel(go, "Status", {0.5f, 0}, {820, 70}, {0, 80}, 34, kBerry, false)
                                : RichLabel(go, "Status", {0, 0}, {600, 50}, {320, 32}, 28, kBerry, false,
                                            TextAnchor::MiddleLeft);
    view->_statusText->SetWordWrapping(true);
    return view;
}

// Size 1 gives the small card and any other value the big one. Two small cards and the page's
// default gap fill its default width: 468 + 24 + 468 = 960. The heights 470 and 330 equal the
// page's default row heights, so change them together.
template <typename TItem>
TItem* Card(GameObject* parent, int size) {
    const bool small = size == 1;
    auto* rect = Kit::Place(parent, small ? "SmallCard" : "BigCard", {0.5f, 1},
                            small ? Vector2{468, 470} : Vector2{960, 330});
    // With the pivot on the top edge, a card's position is that of its top, whatever its height.
    rect->SetPivot({0.5f, 1});
    Kit::Panel(rect, Kit::kPaper, 40);
    GameObject* go = &rect->GetGameObject();
    auto* item = go->AddComponent<TItem>();
    item->_cellSize = size;
    item->_thumbnail = small ? Glyph(go, "Thumbnail", "gems", 100, {0.5f, 1}, {0, -75})
                             : Glyph(go, "Thumbnail", "gems", 150, {0, 0.5f}, {130, 0});
    auto* currency = Kit::Place(go, "CurrencyBadge", small ? Vector2{1, 1} : Vector2{0, 1}, {70, 70},
                                small ? Vector2{-45, -45} : Vector2{45, -45});
    Kit::Panel(currency, Kit::kSun, 35);
    Glyph(&currency->GetGameObject(), "Gem", "gems", 50, {0.5f, 0.5f}, {0, 0});
    item->_currencyContainer = &currency->GetGameObject();
    item->_iapItemView = BuildView(go, small ? Layout::Small : Layout::Big);
    return item;
}

StoreCatalogueItem* SmallCard(GameObject* parent) {
    return Card<StoreCatalogueItem>(parent, 1);
}
StoreCatalogueItem* BigCard(GameObject* parent) {
    return Card<StoreCatalogueItem>(parent, 2);
}
// A big card with two additions. The discount tag's centre lies 10 above the card's top edge, so
// the 64 high tag sticks out by 42.
StoreCatalogueItem* StarterCard(GameObject* parent) {
    auto* item = Card<StarterBundlePackItem>(parent, 2);
    GameObject* go = &item->GetGameObject();
    auto* tag = Kit::Place(go, "DiscountTag", {0, 1}, {200, 64}, {120, 10});
    Kit::Panel(tag, kBerry, 32);
    Kit::Label(Kit::Fill(&tag->GetGameObject(), "Text"), StoreScreenScenes::Text("discount", "Discount!"), 34,
               Kit::kPaper, true);
    item->_discountTag = &tag->GetGameObject();
    // The count-down label itself serves as the timer group, so hiding the group hides just that
    // text. Card must have built the view before this line.
    item->_timerGroup = &item->GetIAPItemView()->_timerText->GetGameObject();
    return item;
}

// Each entry is the full product id, a glyph name and the function that builds the card. Both
// starter products share one template. A new product needs an entry here to have a look of its
// own.
std::vector<BundleViewConfig> ShippedCards() {
    const std::string p = CataloguePage::ProductIdPrefix;
    return {
        {p + "starter", "gift", &StarterCard},
        {p + "starter.discount", "gift", &StarterCard},
        {p + "boosters.pack", "box", &BigCard},
        {p + "gems.small", "gems", &SmallCard},
        {p + "gems.medium", "gems", &SmallCard},
        {p + "gems.big", "money-bag", &BigCard},
        {p + "booster.backtostation", "magnet", &SmallCard},
        {p + "booster.cleanstation", "sponge", &SmallCard},
        {p + "booster.pethappy", "sparkling-heart", &SmallCard},
    };
}

// Page and both roots start with no height and hang from their top edge, so they grow downwards
// once Arrange has placed the cards. TPage must derive from CataloguePage, whose roots are set
// here.
template <typename TPage>
TPage* Page(GameObject* content, const char* name) {
    auto* rect = Kit::Place(content, name, {0.5f, 1}, {960, 0});
    rect->SetPivot({0.5f, 1});
    auto* page = rect->GetGameObject().AddComponent<TPage>();
    page->BigItemsRoot = Kit::Place(&rect->GetGameObject(), "BigItems", {0.5f, 1}, {960, 0});
    page->BigItemsRoot->SetPivot({0.5f, 1});
    page->SmallItemsRoot = Kit::Place(&rect->GetGameObject(), "SmallItems", {0.5f, 1}, {960, 0});
    page->SmallItemsRoot->SetPivot({0.5f, 1});
    return page;
}

void BuildStoreScreen(engine::Scene& scene) {
    auto [root, screen] =
        Kit::ScreenRoot<StoreScreen>(scene, StoreScreen::SceneName, StoreScreenScenes::SortingOrder);
    auto* panel = Kit::PopupPanel(root, {1040, 1800}, Kit::kMist);
    GameObject* p = &panel->GetGameObject();
    screen->_tooltipClampRect = panel;
    auto* title =
        Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {700, 110}, {0, -80}),
                   Gameplay::UI::SpriteTag("store") + " " + StoreScreenScenes::Text("title", "Store"), 64,
                   Kit::kInk, true);
    title->SetRichText(true);
    screen->_closeButton =
        Kit::PillButton(p, "CloseButton", "✕", {1, 1}, {110, 110}, {-80, -80}, Kit::kTeal, Kit::kPaper);
    // Spans 20 to 1640 above the panel's bottom (830 plus or minus 810), which leaves the top 160
    // of the 1800 high panel for the title and close button.
    auto* viewport = Kit::Place(p, "Viewport", {0.5f, 0}, {1000, 1620}, {0, 830});
    // The mask takes its shape from this panel, so it must be on the same object; it is almost
    // transparent and the mask does not draw it.
    Kit::Panel(viewport, {1, 1, 1, 0.001f});
    viewport->GetGameObject().AddComponent<engine::ui::Mask>()->SetShowMaskGraphic(false);
    auto* content = Kit::Place(&viewport->GetGameObject(), "Content", {0.5f, 1}, {960, 0});
    content->SetPivot({0.5f, 1});
    // Leaves a gap of 10 between the viewport's top and the first page.
    content->SetAnchoredPosition({0, -10});
    screen->_pagesContent = content;
    auto* scroll = viewport->GetGameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    screen->_pagesScrollRect = scroll;
    GameObject* c = &content->GetGameObject();
    auto* featured = Page<FeaturedCataloguePage>(c, "FeaturedPage");
    featured->GetGameObject().SetActive(false);
    screen->_featuredCataloguePage = featured;
    // A sibling of the pages rather than a child of the featured one, so it has its own place in
    // the scrolling content; the featured page reaches it through its field.
    auto* moreRect = Kit::Place(c, "MoreOffers", {0.5f, 1}, {600, 120});
    moreRect->SetPivot({0.5f, 1});
    auto* moreButton = Kit::PillButton(&moreRect->GetGameObject(), "Button",
                                       StoreScreenScenes::Text("more_offers", "More offers"), {0.5f, 0.5f},
                                       {600, 120}, {0, 0}, Kit::kTeal, Kit::kPaper);
    auto* more = moreRect->GetGameObject().AddComponent<MoreOffersButton>();
    more->_button = moreButton;
    featured->_moreOffersButton = more;
    // It pulses now and then, a little: the button is as wide as a card.
    auto* pulse = moreRect->GetGameObject().AddComponent<Voredude::UI::MoreOffersButtonAnimations>();
    // The pulse scales the inner button, not the outer rect that holds its place among the pages.
    // At 1.08 the 600 wide button grows to 648, still within the 960 wide content.
    pulse->_buttonHolder = &moreButton->GetGameObject();
    pulse->_scaleUpSize = 1.08f;
    // The order of the names is the order in the screen's list, so index 0 is Page1. Both start
    // inactive.
    for (const char* name : {"Page1", "Page2"}) {
        auto* page = Page<DefaultCataloguePage>(c, name);
        page->GetGameObject().SetActive(false);
        screen->_cataloguePages.push_back(page);
    }
    screen->_bundleViewConfigList = ShippedCards();
    // Last on purpose: activated earlier, components could start while the fields set above are
    // still null.
    root->SetActive(true);
}

}  // namespace

std::string StoreScreenScenes::Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(Table, entry, fallback);
}

// The view is on a new child that fills `parent`, so `parent` can hold other components and
// children.
IAPItemView* StoreScreenScenes::BuildOfferView(GameObject* parent) {
    auto* rect = Kit::Fill(parent, "ProductView");
    return BuildView(&rect->GetGameObject(), Layout::Offer);
}

// The big layout uses fixed offsets meant for a 960 by 330 card, so `parent` should be about that
// size; a much narrower one pushes the left column into the price button.
IAPItemView* StoreScreenScenes::BuildCardView(GameObject* parent) {
    auto* rect = Kit::Fill(parent, "ProductView");
    return BuildView(&rect->GetGameObject(), Layout::Big);
}

// The anchor is the top right corner, hence the minus signs: x 100 and y 200 put the centre at
// (-100, -200). A corner radius of 65, half the side, makes the square panel round.
void StoreScreenScenes::AddOpenButton(GameObject* parent, float x, float y) {
    auto* rect = Kit::Place(parent, "StoreButton", {1, 1}, {130, 130}, {-x, -y});
    GameObject* go = &rect->GetGameObject();
    auto* image = Kit::Panel(rect, Kit::kPaper, 65);
    auto* button = go->AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(image);
    Kit::AddClickSound(*go, Voredude::UI::ButtonSound::General);
    Glyph(go, "Glyph", "store", 90, {0.5f, 0.5f}, {0, 0});
    auto* open = go->AddComponent<OpenStoreScreenButton>();
    open->_openStoreButton = button;
    // Static because the button keeps just a pointer to it: a local would be gone when this
    // function returns. All store buttons share this one object.
    static const Voredude::UI::ScreenData data{StoreScreen::SceneName};
    open->_storeScreenData = &data;
}

// Stores the builder functions under their scene names without building anything yet. The
// need-funds screen is registered here too, so leaving out this call affects both screens.
void StoreScreenScenes::Register() {
    engine::SceneRegistry::Register(StoreScreen::SceneName, &BuildStoreScreen);
    engine::SceneRegistry::Register(Voredude::UI::NeedFundsScreen::SceneName,
                                    &Voredude::UI::NeedFundsScreen::Build);
}

}  // namespace Voredude::Idle::UI::Store

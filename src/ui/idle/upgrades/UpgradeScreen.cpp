/*
 * Builds the upgrade screen's object tree in code and runs it once it is open. Build makes the
 * catalogue of tabs, the info panel and the close button and stores them in the screen's fields,
 * which the other methods work through. OpenForLoadedShopAsync opens the screen and then calls the
 * two-argument Setup with the active shop's key and catalogue. From there a selection travels from
 * the catalogue through OnItemSelected to the info panel. Dispose cuts these connections before it
 * disposes the panel and the catalogue.
 */
#include "ui/idle/upgrades/UpgradeScreen.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "level/workstations/save/UpgradeSaveData.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/TutorialHighlight.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/buttons/CostButton.h"
#include "ui/framework/widgets/text/TimeLabel.h"
#include "ui/idle/upgrades/CatalogueItemHighlight.h"
#include "ui/idle/upgrades/WorkstationUpgradeInfoPanel.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Idle::UI::Upgrade {

namespace {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;

// Over the map's interface, below the delivery screen, the loading screen and the dialogs.
constexpr int kSortingOrder = 350;
constexpr float kTabWidth = 380;
constexpr float kTabHeight = 150;
// Shared by the tab column and the info panel, so both end at the same height. It shows 9.6 tabs
// of 150 units at once, while all 14 slots need 2100, which is why the column scrolls.
constexpr float kColumnHeight = 1440;
constexpr int kMarkers = 4;
constexpr int kStatRows = 4;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(UpgradeScreen::TableName, entry, fallback);
}

engine::ui::Text* PlainLabel(engine::ui::RectTransform* rect, float size, engine::Color colour, bool bold,
                             engine::ui::TextAnchor anchor = engine::ui::TextAnchor::MiddleCenter) {
    auto* label = Kit::Label(rect, "", size, colour, bold, anchor);
    // Names from the catalogue are shown as written, never read as markup.
    label->SetRichText(false);
    return label;
}

// Builds one tab as a fixed slot with a visual inside it. The slot keeps the place in the column,
// while the visual carries the button, the name and the markers, so the view can change the visual
// without moving the slot. Tabs hang from the top of the content: the centre of tab 0 is at -75,
// that of tab 1 at -225.
WorkstationUpgradeTab* BuildTab(engine::GameObject& content, int index) {
    auto* slot = Kit::Place(&content, "Tab" + std::to_string(index), {0.5f, 1}, {kTabWidth, kTabHeight},
                            {0, -kTabHeight * (index + 0.5f)});
    engine::GameObject* s = &slot->GetGameObject();
    auto* tab = s->AddComponent<WorkstationUpgradeTab>();
    auto* visualRect = Kit::Place(s, "Visual", {0.5f, 0.5f}, {kTabWidth - 30, kTabHeight - 16});
    // The outline is 12 units wider and higher than the visual, so a rim of 6 units shows on each
    // side when it is switched on.
    auto* outline = Kit::Place(s, "SelectedOutline", {0.5f, 0.5f}, {kTabWidth - 18, kTabHeight - 4});
    Kit::Panel(outline, Kit::kSun, 40);
    outline->GetGameObject().SetActive(false);
    // The outline goes under the visual.
    visualRect->GetGameObject().SetSiblingIndex(1);
    auto* image = Kit::Panel(visualRect, Kit::kPaper, 34);
    engine::GameObject* v = &visualRect->GetGameObject();
    auto* button = v->AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(image);
    Kit::AddClickSound(*v, ::Voredude::UI::ButtonSound::General);
    auto* view = v->AddComponent<WorkstationUpgradeTabView>();
    tab->_highlight = v->AddComponent<Dialogues::ScreenHighlight>();
    view->_tabVisualRect = visualRect;
    view->_tabVisualImage = image;
    view->_selectedOutlineGO = &outline->GetGameObject();
    // The centre lies at half the label's width plus 20, which puts the left edge of the text 20
    // units inside the visual.
    view->_name =
        PlainLabel(Kit::Place(v, "Name", {0, 1}, {kTabWidth - 60, 56}, {(kTabWidth - 60) / 2 + 20, -40}), 36,
                   Kit::kInk, true, engine::ui::TextAnchor::MiddleLeft);
    for (int i = 0; i < kMarkers; ++i) {
        // Marker centres fall at 48, 110, 172 and 234. At 52 units wide they leave a gap of 10
        // between neighbours.
        auto* nodeRect = Kit::Place(v, "Node" + std::to_string(i), {0, 0}, {52, 52}, {48.0f + i * 62, 40});
        Kit::Panel(nodeRect, Kit::kMist, 26);
        engine::GameObject* n = &nodeRect->GetGameObject();
        auto* node = n->AddComponent<WorkstationUpgradeNodeView>();
        // Makes one state of a marker: a coloured disc with a glyph that covers the grey base
        // disc. Each starts hidden, so a marker with no state set shows only the base.
        auto look = [&](const char* name, engine::Color colour, const char* glyph) {
            auto* rect = Kit::Fill(n, name);
            Kit::Panel(rect, colour, 26);
            Kit::Label(Kit::Fill(&rect->GetGameObject(), "Glyph"), Gameplay::UI::SpriteTag(glyph), 30,
                       Kit::kInk);
            rect->GetGameObject().SetActive(false);
            return &rect->GetGameObject();
        };
        node->_completedNodeGO = look("Completed", Kit::kLeaf, "check");
        node->_inProgressNodeGO = look("InProgress", Kit::kSun, "hourglass");
        node->_maxNodeGO = look("Max", Kit::kSun, "star");
        view->_nodes.push_back(node);
    }
    // Both labels made with this share one spot at the lower right and start hidden. They would
    // cover each other, so at most one should be shown at a time.
    auto label = [&](const char* name, const std::string& text, engine::Color colour, engine::Color ink) {
        auto* rect = Kit::Place(v, name, {1, 0}, {130, 52}, {-80, 40});
        Kit::Panel(rect, colour, 26);
        Kit::Label(Kit::Fill(&rect->GetGameObject(), "Text"), text, 26, ink, true);
        rect->GetGameObject().SetActive(false);
        return &rect->GetGameObject();
    };
    view->_recommendedLabelGO = label("Recommended", Text("recommended", "Best buy"), Kit::kSun, Kit::kInk);
    view->_maxlabelGO = label("MaxLabel", Text("max", "MAX"), Kit::kTeal, Kit::kPaper);
    tab->_button = button;
    tab->_visual = view;
    return tab;
}

::Voredude::UI::CostButton* BuildCostButton(engine::GameObject& parent, const char* name,
                                            engine::Vector2 size, engine::Vector2 at, engine::Color colour,
                                            const std::string& caption) {
    auto* pay = Kit::PillButton(&parent, name, "", {0.5f, 0}, size, at, colour, Kit::kPaper);
    // Relies on PillButton naming its text child "Label". The pill is made with an empty text
    // because the cost label takes that text over for the price.
    auto* label = pay->GetGameObject().Find("Label")->GetComponent<engine::ui::Text>();
    label->SetFontSize(40);
    auto* costLabel = pay->GetGameObject().AddComponent<::Voredude::Currencies::UI::CostLabel>();
    costLabel->_text = label;
    // The object is switched off while the cost button is added and its fields are filled, and on
    // again afterwards, so the component is not active with its button and label still unset.
    pay->GetGameObject().SetActive(false);
    auto* button = pay->GetGameObject().AddComponent<::Voredude::UI::CostButton>();
    button->_button = pay;
    button->_label = costLabel;
    button->_buyCurrencyScreenData = ::Voredude::UI::ScreenData::Load("BuyCurrencyScreen");
    button->_analyticsLocation = UpgradeScreen::SceneName;
    pay->GetGameObject().SetActive(true);
    // The caption is centred 26 units above the button's top edge and is 44 high, so it stands 4
    // units clear of the button. An empty caption makes no label.
    if (!caption.empty())
        Kit::Label(Kit::Place(&pay->GetGameObject(), "Caption", {0.5f, 1}, {size.x, 44}, {0, 26}), caption,
                   30, Kit::kDeepTeal, true);
    return button;
}

::Voredude::UI::TimeLabel* BuildTimeLabel(engine::GameObject& parent, const char* name, engine::Vector2 size,
                                          engine::Vector2 at, float fontSize, engine::Color colour) {
    // The component sits on the outer object and its text on a child that fills it, so the given
    // size bounds the text.
    auto* rect = Kit::Place(&parent, name, {0.5f, 0.5f}, size, at);
    auto* time = rect->GetGameObject().AddComponent<::Voredude::UI::TimeLabel>();
    time->_text = Kit::Label(Kit::Fill(&rect->GetGameObject(), "Text"), "", fontSize, colour, true);
    return time;
}

// Builds the right-hand panel from top to bottom: title, picture, stat rows, delivery block and
// buttons. The parts that exclude one another are laid over the same area, and choosing between
// them is left to the panel and delivery components, which receive the pointers here.
WorkstationUpgradeInfoPanel* BuildInfoPanel(engine::GameObject& parent) {
    // Being 560 wide and centred 300 from the right edge, the panel keeps a margin of 20. Its top
    // lies 160 below the parent's top, level with the tab column.
    auto* rect =
        Kit::Place(&parent, "InfoPanel", {1, 1}, {560, kColumnHeight}, {-300, -160 - kColumnHeight / 2});
    Kit::Panel(rect, Kit::kMist, 40);
    engine::GameObject* p = &rect->GetGameObject();
    auto* panel = p->AddComponent<WorkstationUpgradeInfoPanel>();
    panel->_title = PlainLabel(Kit::Place(p, "Title", {0.5f, 1}, {520, 80}, {0, -56}), 48, Kit::kInk, true);
    // The picture is drawn at about two thirds of the level's size.
    auto* stage = Kit::Place(p, "Picture", {0.5f, 1}, {520, 320}, {0, -260});
    // The slot is a small anchor near the bottom centre of the stage. The scale is set on it, so
    // that whatever is put inside shrinks without changing its own layout.
    auto* slot = Kit::Place(&stage->GetGameObject(), "Slot", {0.5f, 0}, {10, 10}, {0, 10});
    slot->GetGameObject().SetLocalScale({0.68f, 0.68f, 1});
    panel->_pictureSlot = &slot->GetGameObject();

    // Four rows of 84 give a block of 336. Its centre is at -430 - 168 = -598, so its top edge
    // stays at -430 if the number of rows changes.
    auto* statsObject =
        &Kit::Place(p, "Stats", {0.5f, 1}, {520, kStatRows * 84.0f}, {0, -430 - kStatRows * 42.0f})
             ->GetGameObject();
    auto* stats = statsObject->AddComponent<CatalogueItemStats>();
    for (int i = 0; i < kStatRows; ++i) {
        // Row centres run -42, -126, -210, -294, and the 80-unit rows leave 4 units between them.
        auto* row =
            Kit::Place(statsObject, "Stat" + std::to_string(i), {0.5f, 1}, {520, 80}, {0, -42.0f - i * 84});
        engine::GameObject* r = &row->GetGameObject();
        auto* display = r->AddComponent<WorkstationStatDisplay>();
        display->_icon = Kit::Label(Kit::Place(r, "Icon", {0, 0.5f}, {64, 64}, {36, 0}), "", 44, Kit::kInk);
        display->_label = Kit::Label(Kit::Place(r, "Label", {0, 1}, {220, 40}, {186, -20}), "", 28,
                                     Kit::kDeepTeal, true, engine::ui::TextAnchor::MiddleLeft);
        display->_stat = Kit::Label(Kit::Place(r, "Value", {1, 1}, {220, 40}, {-118, -20}), "", 28, Kit::kInk,
                                    true, engine::ui::TextAnchor::MiddleRight);
        auto* bar = Kit::Place(r, "Bar", {0, 0}, {430, 20}, {291, 16});
        Kit::Panel(bar, Kit::kPaper, 11);
        // Makes a bar that is filled from the side by an amount from 0 to 1. It starts empty, so
        // nothing shows before the stats are set.
        auto fill = [&](const char* name, engine::Color colour) {
            auto* image = Kit::Panel(Kit::Fill(&bar->GetGameObject(), name), colour, 11);
            image->SetType(engine::ui::ImageType::Filled);
            image->SetFillMethod(engine::ui::FillMethod::Horizontal);
            image->SetFillAmount(0);
            return image;
        };
        // The order matters: the current fill is added later and is drawn over the upgrade fill.
        // With the current at 0.4 and the upgrade at 0.6, the pale green is seen only between
        // those two points, as the gain.
        display->_upgrade = fill("Upgrade", {0.55f, 0.85f, 0.60f, 1});
        display->_current = fill("Current", display->_intermediateProgressBarFill);
        stats->_displays.push_back(display);
    }
    panel->_stats = stats;

    auto* deliveryObject = &Kit::Place(p, "Delivery", {0.5f, 0}, {520, 220}, {0, 520})->GetGameObject();
    auto* delivery = deliveryObject->AddComponent<CatalogueItemDelivery>();
    // The three panels Available, Upgrading and Max fill the same block, so only one of them
    // should be visible at a time.
    auto* available = &Kit::Fill(deliveryObject, "Available")->GetGameObject();
    Kit::Label(Kit::Place(available, "Caption", {0.5f, 0.5f}, {500, 50}, {0, 40}),
               Gameplay::UI::SpriteTag("clock") + " " + Text("delivery_time", "Delivery time"), 32,
               Kit::kDeepTeal, true);
    delivery->_deliveryTimeText =
        BuildTimeLabel(*available, "DeliveryTime", {500, 60}, {0, -20}, 42, Kit::kInk);
    auto* upgrading = &Kit::Fill(deliveryObject, "Upgrading")->GetGameObject();
    Kit::Label(Kit::Place(upgrading, "Caption", {0.5f, 0.5f}, {500, 50}, {0, 60}),
               Gameplay::UI::SpriteTag("box") + " " + Text("on_its_way", "On its way"), 32, Kit::kDeepTeal,
               true);
    auto* maxPanel = &Kit::Fill(deliveryObject, "Max")->GetGameObject();
    Kit::Label(Kit::Fill(maxPanel, "Caption"),
               Gameplay::UI::SpriteTag("star") + " " + Text("complete", "Fully upgraded!"), 40, Kit::kTeal,
               true);
    // The counter is a child of the delivery block and not of the Upgrading panel, so hiding that
    // panel does not hide the counter; it has to be switched on its own.
    auto* counterRect = Kit::Place(deliveryObject, "Counter", {0.5f, 0.5f}, {500, 110}, {0, -30});
    engine::GameObject* c = &counterRect->GetGameObject();
    auto* counter = c->AddComponent<DeliveryCounter>();
    counter->_timeLabel = BuildTimeLabel(*c, "TimeLeft", {500, 56}, {0, 26}, 42, Kit::kInk);
    auto* track = Kit::Place(c, "Track", {0.5f, 0}, {460, 30}, {0, 14});
    Kit::Panel(track, Kit::kPaper, 15);
    auto* progress = Kit::Panel(Kit::Fill(&track->GetGameObject(), "Fill"), Kit::kSun, 15);
    // The progress bar is an image filled horizontally, not a slider widget, although the field it
    // goes into is called a slider.
    progress->SetType(engine::ui::ImageType::Filled);
    progress->SetFillMethod(engine::ui::FillMethod::Horizontal);
    counter->_progressSlider = progress;
    delivery->_deliveryCounter = counter;
    delivery->_upgradeAvailablePanel = available;
    delivery->_upgradingPanel = upgrading;
    delivery->_maxLevelPanel = maxPanel;
    panel->_delivery = delivery;

    // Purchase and instant delivery cover nearly the same area, 180 to 320 and 200 to 320 above
    // the panel's bottom, so they are alternatives. BuildCostButton leaves both switched on.
    panel->_purchaseButton =
        BuildCostButton(*p, "PurchaseButton", {480, 140}, {0, 250}, Kit::kLeaf,
                        Gameplay::UI::SpriteTag("wrench") + " " + Text("upgrade", "Upgrade"));
    panel->_instantDeliveryButton = BuildCostButton(*p, "InstantDeliveryButton", {480, 120}, {0, 260},
                                                    Kit::kTeal, Text("now", "Deliver now"));
    auto* speedUp = Kit::PillButton(
        p, "SpeedUpButton", Gameplay::UI::SpriteTag("tv") + " " + Text("speed_up", "Faster: watch an ad"),
        {0.5f, 0}, {480, 110}, {0, 100}, Kit::kSun, Kit::kInk);
    if (auto* label = speedUp->GetGameObject().Find("Label"))
        if (auto* text = label->GetComponent<engine::ui::Text>()) text->SetFontSize(34);
    // The ad component goes on the pill's own object and gets the button and the analytics
    // location at once, as the cost buttons do.
    auto* ad = speedUp->GetGameObject().AddComponent<::Voredude::UI::RewardedAdButton>();
    ad->_button = speedUp;
    ad->_analyticsLocation = "UpgradeBoost";
    panel->_speedUpButton = ad;
    // This box spans 80 to 280 above the bottom, over the area of all three buttons, and so takes
    // their place for a workstation with nothing left to buy.
    auto* completed = Kit::Place(p, "Completed", {0.5f, 0}, {480, 200}, {0, 180});
    Kit::Panel(completed, Kit::kPaper, 40);
    // Name and caption read as one sentence over two lines: the workstation's name above, "is at
    // its top level" below.
    panel->_maxTitle =
        PlainLabel(Kit::Place(&completed->GetGameObject(), "Name", {0.5f, 0.5f}, {460, 60}, {0, 40}), 40,
                   Kit::kInk, true);
    Kit::Label(Kit::Place(&completed->GetGameObject(), "Caption", {0.5f, 0.5f}, {460, 60}, {0, -30}),
               Text("top_level", "is at its top level"), 32, Kit::kDeepTeal);
    panel->_completedPanel = &completed->GetGameObject();
    return panel;
}

}  // namespace

void UpgradeScreen::Setup() {
    ::Voredude::UI::UIScreen::Setup();
    // A listener id of 0 means that none is registered, so calling Setup again does not make one
    // click close the screen twice.
    if (_closeButton && !_closeListener)
        _closeListener = _closeButton->OnClick().AddListener([this] { Close(); });
}

// Fills the built screen with a shop's data. Without save data, catalogue or panel it logs and
// returns before touching anything, so the screen stays open but empty and the back key is not
// enabled.
void UpgradeScreen::Setup(const std::string& petShopKey, const PetShop::UpgradeCatalogueData& catalogueData) {
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    auto* data = save ? save->SaveData() : nullptr;
    if (!data || !_catalogue || !_infoPanel) {
        engine::Log::Error("[UpgradeScreen] No save or no catalogue: the upgrade screen stays empty");
        return;
    }
    // The panel is set up before the catalogue because the selection made below is passed to it
    // straight away.
    _infoPanel->Setup(petShopKey, *data);
    _catalogue->Setup(petShopKey, catalogueData.Items, catalogueData.RecommendationData, *data);
    // Connected before SelectBetterItem, otherwise the panel would miss the first selection and
    // stay blank until the player picks a tab.
    _selection = _catalogue->OnItemSelected.Connect([this](const CatalogueItemData* item) {
        if (_infoPanel) _infoPanel->SetupItem(item);
    });
    _catalogue->SelectBetterItem();
    SetUseBackKeyToReturn(true);
}

// Usable before the catalogue exists, in which case it returns null just as for an unknown id.
WorkstationUpgradeTab* UpgradeScreen::SelectItem(const std::string& workstationId) {
    return _catalogue ? _catalogue->SelectItem(workstationId) : nullptr;
}

void UpgradeScreen::Tick(float deltaTime) {
    ::Voredude::UI::UIScreen::Tick(deltaTime);
    // The screen passes its frame time on, so the panel advances only while the screen itself is
    // ticked.
    if (_infoPanel) _infoPanel->Tick(deltaTime);
}

void UpgradeScreen::Dispose() {
    if (_closeButton && _closeListener) _closeButton->OnClick().RemoveListener(_closeListener);
    // Back to 0, so that a later Setup registers the close button again.
    _closeListener = 0;
    // Dropped before the panel and the catalogue are disposed, so that no late selection reaches a
    // panel already torn down. The base class is disposed last, after everything that depends on
    // the screen.
    _selection = {};
    if (_infoPanel) _infoPanel->Dispose();
    if (_catalogue) _catalogue->Dispose();
    ::Voredude::UI::UIScreen::Dispose();
}

// The workstation id is taken by value because the coroutine suspends while the screen opens, and
// a reference could outlive the caller's string.
engine::Task<UpgradeScreen*> UpgradeScreen::OpenForLoadedShopAsync(std::string select) {
    static const ::Voredude::UI::ScreenData data{SceneName};
    auto* shops = GameServices::GetService<PetShop::IPetShopDataProvider>();
    auto* ui = GameServices::GetService<::Voredude::UI::IUIService>();
    // Checked before opening, so that no empty screen appears when there is no shop to show.
    if (!shops || !shops->ActivePetShop() || !ui) {
        engine::Log::Error("Cannot open upgrades, because there are no active pet shops");
        co_return nullptr;
    }
    auto* screen = co_await ui->TryOpenScreenAsync<UpgradeScreen>(&data, true, false);
    // The shop is asked for again after the wait, since the active one may have changed or gone
    // while the screen was opening.
    auto* shop = shops->ActivePetShop();
    if (!screen || !shop) co_return nullptr;
    screen->Setup(shop->PetShopKeyText(), shop->CatalogueData());
    // Comes after Setup, which fills the tabs and selects the recommended one; the requested
    // workstation then replaces that choice. An empty id keeps the recommendation.
    if (!select.empty()) screen->SelectItem(select);
    co_return screen;
}

void UpgradeScreen::OpenForLoadedShop() {
    OpenForLoadedShopAsync().Forget();
}

// Creates the whole hierarchy and fills the screen's fields. It adds no click listener and no shop
// data; those come with the two Setup methods.
void UpgradeScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<UpgradeScreen>(scene, SceneName, kSortingOrder);
    Kit::Panel(Kit::Fill(root, "Dim"), {0.03f, 0.06f, 0.08f, 0.55f});
    auto* panelRect = Kit::Place(root, "Panel", {0.5f, 0.5f}, {1040, 1800});
    Kit::Panel(panelRect, Kit::kPaper, 56);
    engine::GameObject* p = &panelRect->GetGameObject();
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {900, 110}, {0, -80}),
               Gameplay::UI::SpriteTag("wrench") + " " + Text("title", "Upgrades"), 60, Kit::kInk, true);

    // The column of tabs on the left, scrolling inside its window.
    Kit::Panel(Kit::Place(p, "Column", {0, 1}, {kTabWidth + 20, kColumnHeight},
                          {30 + (kTabWidth + 20) / 2, -160 - kColumnHeight / 2}),
               Kit::kMist, 40);
    // The viewport has the same rectangle as the column background, 30 to 430 from the panel's
    // left edge. Two objects are needed because the viewport's own graphic serves only as the
    // mask's shape and is not drawn.
    auto* viewport = Kit::Place(p, "Viewport", {0, 1}, {kTabWidth + 20, kColumnHeight},
                                {30 + (kTabWidth + 20) / 2, -160 - kColumnHeight / 2});
    Kit::Panel(viewport, Kit::kPaper);
    viewport->GetGameObject().AddComponent<engine::ui::Mask>()->SetShowMaskGraphic(false);
    // The height starts at 0 here. With the pivot on the top edge, a height set later extends
    // downwards and the tabs, which are anchored to the top, keep their places.
    auto* content = Kit::Place(&viewport->GetGameObject(), "Content", {0.5f, 1}, {kTabWidth, 0});
    content->SetPivot({0.5f, 1});
    auto* catalogue = viewport->GetGameObject().AddComponent<UpgradeCatalogue>();
    auto* scroll = viewport->GetGameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(false);
    // All slots are made in advance, so a shop can show at most TabSlots workstations.
    for (int i = 0; i < TabSlots; ++i) catalogue->_items.push_back(BuildTab(content->GetGameObject(), i));
    catalogue->_scrollRect = scroll;
    catalogue->_maskTransform = viewport;
    // The catalogue is told the height the tabs were laid out with, so that its own arithmetic
    // agrees with BuildTab.
    catalogue->_tabHeight = kTabHeight;
    screen->_catalogue = catalogue;
    screen->_infoPanel = BuildInfoPanel(*p);
    // Sits in the 200 units left below the two columns: 160 of header and 1440 of column out of a
    // height of 1800.
    screen->_closeButton = Kit::PillButton(p, "CloseButton", Text("close", "Close"), {0.5f, 0}, {420, 120},
                                           {0, 110}, Kit::kStone, Kit::kPaper);
    // What a tutorial points at: the purchase, the instant delivery and the close button.
    auto* targets = root->AddComponent<CatalogueItemHighlight>();
    targets->_purchase =
        screen->_infoPanel->_purchaseButton
            ? screen->_infoPanel->_purchaseButton->GetGameObject().AddComponent<Dialogues::ScreenHighlight>()
            : nullptr;
    targets->_instantDelivery = screen->_infoPanel->_instantDeliveryButton
                                    ? screen->_infoPanel->_instantDeliveryButton->GetGameObject()
                                          .AddComponent<Dialogues::ScreenHighlight>()
                                    : nullptr;
    screen->_catalogueItemHighlight = targets;
    // The highlight is looked up by name in the dialogue library, so the constant has to match the
    // name used there.
    screen->_closeButton->GetGameObject().AddComponent<Dialogues::ScreenHighlight>()->_highlightReference =
        Dialogues::DialogueLibrary::Shipped().Reference(CloseButtonHighlight);
    // Activated last, when every field is filled and every child exists.
    root->SetActive(true);
}

}  // namespace Voredude::Idle::UI::Upgrade

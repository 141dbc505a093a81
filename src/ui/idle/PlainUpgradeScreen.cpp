/*
 * Lists the active shop's stations and lets the player buy a station's next level or pay to bring
 * a running delivery in at once. Setup makes the rows from the catalogue, Refresh rewrites them
 * from the save and the upgrade system, and Act answers a press by charging the wallet and
 * dispatching an event. The screen itself writes no station level; it shows what the save holds at
 * the next Refresh. OpenAsync opens and sets up in the right order, and until Setup has run,
 * Refresh returns early for lack of an upgrade system.
 */
#include "ui/idle/PlainUpgradeScreen.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopData.h"
#include "idle/upgrades/UpgradeRequestEvents.h"
#include "idle/upgrades/UpgradeSystem.h"
#include "level/workstations/WorkstationData.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;
using ServiceLocator::GameServices;

// Above the map's interface, below the loading screen and the dialogs.
constexpr int kSortingOrder = 350;
constexpr float kRowHeight = 150;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(PlainUpgradeScreen::TableName, entry, fallback);
}

SaveService::SaveData* Save() {
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    return save ? save->SaveData() : nullptr;
}

// Entries without a currency or with nothing to pay are left out; a cost with none left reads as
// the "free" text instead of a blank price.
std::string CostText(const Currencies::Cost& cost) {
    std::string text;
    for (const auto& entry : cost.CostData())
        if (entry.Currency && entry.Cost > 0)
            text += (text.empty() ? "" : " ") + Gameplay::UI::SpriteTag(entry.Currency->Id()) + " " +
                    std::to_string(entry.Cost);
    return text.empty() ? Text("free", "free") : text;
}

std::string TimeText(double seconds) {
    // Rounds up, so a delivery with 0.2 seconds left shows 0:01 and not 0:00, and 59.5 seconds
    // read 1:00. From an hour on the hours appear too: 3725 seconds give 1:02:05.
    const long long total = static_cast<long long>(seconds + 0.999);
    const long long h = total / 3600, m = (total / 60) % 60, s = total % 60;
    char buffer[32];
    if (h > 0)
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", h, m, s);
    else
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", m, s);
    return buffer;
}

}  // namespace

std::string PlainUpgradeScreen::PetShopKey() const {
    auto* shops = GameServices::GetService<Idle::PetShop::IPetShopDataProvider>();
    auto* shop = shops ? shops->ActivePetShop() : nullptr;
    return shop ? shop->PetShopKeyText() : std::string();
}

void PlainUpgradeScreen::Setup(Idle::Upgrades::UpgradeSystem& upgrades) {
    _upgrades = &upgrades;
    // Cleared before the old rows are destroyed, so no binding stays on a button that is gone.
    // Close is bound ahead of the early return below and works even with no shop to list.
    _handlers.Clear();
    _handlers.Add(_closeButton, [this] { CloseSelf(); });
    for (auto& row : _rowViews)
        if (row.Action) engine::GameObject::Destroy(row.Action->GetGameObject().Parent());
    _rowViews.clear();
    auto* shops = GameServices::GetService<Idle::PetShop::IPetShopDataProvider>();
    auto* shop = shops ? shops->ActivePetShop() : nullptr;
    if (!shop || !_rows) return;
    // Rows hang from the top edge 150 apart and are 136 high: centres at -75, -225, -375, with a
    // gap of 14 between them. A skipped item takes no slot, because y moves only at the end of the
    // loop body.
    float y = -kRowHeight / 2;
    for (const auto& item : shop->CatalogueData().Items) {
        if (!item.DataSet) continue;
        auto* rowRect = Kit::Place(_rows, item.DataSet->Id(), {0.5f, 1}, {900, kRowHeight - 14}, {0, y});
        Kit::Panel(rowRect, Kit::kMist, 32);
        engine::GameObject* r = &rowRect->GetGameObject();
        Kit::Label(Kit::Place(r, "Name", {0, 0.5f}, {380, 60}, {215, 24}),
                   Gameplay::UI::LocalizedText("CatalogScreen", item.DataSet->Id(), item.DataSet->Id()), 40,
                   Kit::kInk, true, engine::ui::TextAnchor::MiddleLeft);
        Row row;
        row.DataSet = item.DataSet;
        row.Status = Kit::Label(Kit::Place(r, "Status", {0, 0.5f}, {380, 50}, {215, -30}), "", 34,
                                Kit::kDeepTeal, false, engine::ui::TextAnchor::MiddleLeft);
        row.Action =
            Kit::PillButton(r, "Action", "", {1, 0.5f}, {420, 110}, {-230, 0}, Kit::kLeaf, Kit::kPaper);
        row.ActionLabel = row.Action->GetGameObject().Find("Label")->GetComponent<engine::ui::Text>();
        _rowViews.push_back(row);
        // The index is captured, not a reference to the row: a later push_back can move the
        // vector's elements, while their positions stay the same.
        const size_t index = _rowViews.size() - 1;
        _handlers.Add(row.Action, [this, index] {
            if (index < _rowViews.size()) Act(_rowViews[index]);
        });
        y -= kRowHeight;
    }
    Refresh();
}

// Level, price and wallet are read afresh, since the row may have been drawn a moment earlier. A
// pending delivery decides what the press buys: its instant delivery, or else the next level. A
// station at stored level 2 uses the data of level 3 in both cases.
void PlainUpgradeScreen::Act(const Row& row) {
    auto* data = Save();
    auto* wallet = data ? data->GetData<Currencies::CurrencySaveData>() : nullptr;
    auto* stations = data ? data->GetData<Gameplay::Save::WorkstationSaveData>() : nullptr;
    auto* bus = GameServices::GetService<IEventManager>();
    const std::string key = PetShopKey();
    if (!_upgrades || !wallet || !stations || !bus || key.empty()) return;
    const int level = stations->GetWorkstationLevel(row.DataSet->Id(), key);
    auto* next = row.DataSet->GetWorkstationData(level + 1);
    if (!next) return;
    if (_upgrades->HasPendingUpgrade(*row.DataSet, key)) {
        const auto& price = next->InstantDeliveryCost();
        if (!wallet->CanAfford(price)) return;
        // Paid before the event goes out, so its listeners find the wallet already charged and the
        // price paid in the event.
        wallet->Subtract(price, Idle::Upgrades::UpgradeSystem::InstantDeliverySource);
        Idle::Events::UpgradeInstantDeliveryRequestEvent request(row.DataSet, key, price);
        bus->DispatchEvent(request);
    } else {
        const auto& price = next->UpgradeCost();
        // Refresh enables the button on the price alone, so CanUpgrade is asked here, before
        // anything is subtracted.
        if (!_upgrades->CanUpgrade(*row.DataSet, key) || !wallet->CanAfford(price)) return;
        wallet->Subtract(price, Idle::Upgrades::UpgradeSystem::PurchaseSource);
        Idle::Events::UpgradePurchasedEvent request(row.DataSet, key, price);
        bus->DispatchEvent(request);
    }
    Refresh();
}

void PlainUpgradeScreen::Refresh() {
    auto* data = Save();
    auto* wallet = data ? data->GetData<Currencies::CurrencySaveData>() : nullptr;
    auto* stations = data ? data->GetData<Gameplay::Save::WorkstationSaveData>() : nullptr;
    const std::string key = PetShopKey();
    if (!_upgrades || !stations || key.empty()) return;
    for (auto& row : _rowViews) {
        const int level = stations->GetWorkstationLevel(row.DataSet->Id(), key);
        const int max = row.DataSet->MaxLevel();
        // The stored level counts from 0 and is shown one higher: stored 2 reads "Level 3", and a
        // delivery on its way to that station announces level 4.
        std::string status = Text("level", "Level") + " " + std::to_string(level + 1);
        std::string action;
        bool enabled = false;
        auto* next = row.DataSet->GetWorkstationData(level + 1);
        const double remaining = _upgrades->RemainingSeconds(*row.DataSet, key);
        // A negative remainder means nothing is on its way; zero still counts as pending. The next
        // level's data is tested too because this branch reads its price.
        if (remaining >= 0 && next) {
            status = Gameplay::UI::SpriteTag("clock") + " " + Text("arriving", "Level") + " " +
                     std::to_string(level + 2) + " " + Text("in", "in") + " " + TimeText(remaining);
            action = Text("now", "Now") + " " + CostText(next->InstantDeliveryCost());
            enabled = wallet && wallet->CanAfford(next->InstantDeliveryCost());
        } else if (level >= max || !next) {
            action = Text("max_level", "Top level");
        } else {
            action = Text("upgrade", "Upgrade") + " " + CostText(next->UpgradeCost());
            enabled = wallet && wallet->CanAfford(next->UpgradeCost());
        }
        // Written only on a change, as this runs several times a second and the texts often stay
        // the same.
        if (row.Status && row.Status->GetText() != status) row.Status->SetText(status);
        if (row.ActionLabel && row.ActionLabel->GetText() != action) row.ActionLabel->SetText(action);
        if (row.Action && row.Action->IsInteractable() != enabled) row.Action->SetInteractable(enabled);
    }
}

void PlainUpgradeScreen::Update(float deltaTime) {
    // Adds up frame time so the rows are refreshed at most four times a second; what runs over
    // 0.25 is dropped, not carried on.
    _sinceRefresh += deltaTime;
    if (_sinceRefresh < 0.25f) return;
    _sinceRefresh = 0;
    Refresh();
}

void PlainUpgradeScreen::Dispose() {
    _handlers.Clear();
    _upgrades = nullptr;
    UIScreen::Dispose();
}

engine::Task<PlainUpgradeScreen*> PlainUpgradeScreen::OpenAsync() {
    // Static because the opening call gets its address and may still use it while this coroutine
    // is suspended.
    static const ScreenData data{SceneName};
    auto* ui = GameServices::GetService<IUIService>();
    if (!Idle::Upgrades::UpgradeSystem::Current()) {
        engine::Log::Error("[PlainUpgradeScreen] There are no upgrades on this map");
        co_return nullptr;
    }
    auto* screen = ui ? co_await ui->OpenScreenAsync<PlainUpgradeScreen>(&data, true, false) : nullptr;
    if (!screen) {
        engine::Log::Error("[PlainUpgradeScreen] The upgrade screen did not open");
        co_return nullptr;
    }
    // Fetched again, not carried across the await: the map's upgrade system may have gone while
    // the screen opened.
    auto* upgrades = Idle::Upgrades::UpgradeSystem::Current();
    if (!upgrades) co_return nullptr;
    screen->Setup(*upgrades);
    co_return screen;
}

void PlainUpgradeScreen::OpenForLoadedShop() {
    OpenAsync().Forget();
}

void PlainUpgradeScreen::Build(engine::Scene& scene) {
    auto* canvas = engine::ui::CreateCanvas(SceneName, scene, kSortingOrder);
    engine::GameObject* root = &canvas->GetGameObject();
    root->SetActive(false);
    auto* group = root->AddComponent<engine::ui::CanvasGroup>();
    auto* screen = root->AddComponent<PlainUpgradeScreen>();
    screen->_graphicRaycaster = root->GetComponent<engine::ui::GraphicRaycaster>();
    screen->_canvasGroup = group;
    Kit::Panel(Kit::Fill(root, "Dim"), {0.03f, 0.06f, 0.08f, 0.55f});
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {980, 1640});
    Kit::Panel(panel, Kit::kPaper, 56);
    engine::GameObject* p = &panel->GetGameObject();
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {900, 120}, {0, -90}),
               Gameplay::UI::SpriteTag("wrench") + " " + Text("title", "Upgrades"), 62, Kit::kInk, true);
    // Room for eight rows, 8 * 150 = 1200 high. The centre lies half of that below a top margin of
    // 170, so y is -770 and the first row starts 170 under the panel's top.
    screen->_rows =
        &Kit::Place(p, "Rows", {0.5f, 1}, {900, 8 * kRowHeight}, {0, -170 - 4 * kRowHeight})->GetGameObject();
    screen->_closeButton = Kit::PillButton(p, "CloseButton", Text("close", "Close"), {0.5f, 0}, {520, 130},
                                           {0, 100}, Kit::kTeal, Kit::kPaper);
    root->SetActive(true);
}

}  // namespace Voredude::UI

/*
 * Offers the next hotel level for its price in a popup. Build lays out the widgets, and Setup,
 * called after each opening, reads the current level from the hotel service and fills in the price
 * and the description. A successful purchase takes the cost from the saved wallet and announces
 * the new level with an event; the level itself is not changed here.
 */
#include "ui/idle/hotel/UpgradeHotelScreen.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "idle/hotel/HotelData.h"
#include "idle/hotel/HotelEvents.h"
#include "idle/hotel/IHotelService.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/TutorialHighlight.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::Idle::UI {

using Kit = Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;

namespace {

constexpr int kSortingOrder = 300;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText("IdleScreen", entry, fallback);
}

Currencies::CurrencySaveData* Wallet() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    return save ? save->GetData<Currencies::CurrencySaveData>() : nullptr;
}

// Joins the entries with two spaces, each as an amount and its currency's sprite tag. Entries
// without a currency are skipped, and if none remain the text is the localized word for free.
std::string PriceText(const Currencies::Cost& cost) {
    std::string text;
    for (const auto& entry : cost.CostData()) {
        if (!entry.Currency) continue;
        if (!text.empty()) text += "  ";
        text += std::to_string(entry.Cost) + " " + Gameplay::UI::SpriteTag(entry.Currency->Id());
    }
    return text.empty() ? Text("free", "Free") : text;
}

}  // namespace

void UpgradeHotelScreen::Setup() {
    UIScreen::Setup();
    auto* hotel = GameServices::GetService<Hotel::IHotelService>();
    // The level is remembered for as long as the screen is open, so Purchase charges the same
    // level whose price was shown.
    _currentHotel = hotel ? hotel->HotelData() : nullptr;
    _handlers.Clear();
    _handlers.Add(_refuseButton, [this] { Return(); });
    _handlers.Add(_purchaseButton, [this] {
        // A refused purchase leaves the popup open; closing follows a successful one.
        if (Purchase()) Return();
    });
    if (_priceText)
        _priceText->SetText(_currentHotel ? PriceText(_currentHotel->UpgradeCost()) : std::string());
    // Shows the guest count after the upgrade: a hotel with 1 slot reads (2).
    if (_descriptionText && _currentHotel)
        _descriptionText->SetText(Text("hotel_upgrade_description", "One more guest at a time") + " (" +
                                  std::to_string(_currentHotel->SlotsCount() + 1) + ")");
}

// Every check comes before the wallet is touched, so a false result means that nothing was paid.
bool UpgradeHotelScreen::Purchase() {
    auto* hotel = GameServices::GetService<Hotel::IHotelService>();
    auto* wallet = Wallet();
    if (!hotel || !_currentHotel || !wallet || !hotel->DataSet()) return false;
    // Levels are indexed from 0 and level n is taken to have n + 1 slots, so the current slot
    // count is also the next level's index. With 1 slot the next index is 1; with 3 slots and 3
    // levels, 3 is past the end and the purchase is refused. Levels that add more than one slot at
    // a time would break this.
    const int next = _currentHotel->SlotsCount();
    if (next >= static_cast<int>(hotel->DataSet()->Levels().size())) {
        engine::Log::Warning("[Hotel] The hotel has no level after " + std::to_string(next - 1));
        return false;
    }
    const auto& cost = _currentHotel->UpgradeCost();
    if (!wallet->CanAfford(cost)) return false;
    wallet->Subtract(cost, TransactionSource);
    // The event carries the new level's index together with the level being left, not the new
    // level's data.
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(HotelUpgradePurchasedEvent(next, _currentHotel));
    return true;
}

void UpgradeHotelScreen::Dispose() {
    // The handlers capture this screen, so they are released before the base class disposes of it.
    _handlers.Clear();
    UIScreen::Dispose();
}

void UpgradeHotelScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<UpgradeHotelScreen>(scene, SceneName, kSortingOrder);
    auto* panel = Kit::PopupPanel(root, {860, 760});
    engine::GameObject* p = &panel->GetGameObject();
    auto* ribbon = Kit::Place(p, "Ribbon", {0.5f, 1}, {700, 120}, {0, -10});
    Kit::Panel(ribbon, Kit::kDeepTeal, 60);
    Kit::Label(Kit::Fill(&ribbon->GetGameObject(), "Title"), Text("hotel_upgrade_title", "Bigger hotel"), 56,
               Kit::kPaper, true);
    Kit::Label(Kit::Place(p, "Picture", {0.5f, 1}, {400, 200}, {0, -260}),
               Gameplay::UI::SpriteTag("bed") + " " + Gameplay::UI::SpriteTag("paws"), 120, Kit::kInk);
    screen->_descriptionText =
        Kit::Label(Kit::Place(p, "Description", {0.5f, 1}, {760, 80}, {0, -420}), "", 42, Kit::kInk, true);
    screen->_purchaseButton =
        Kit::PillButton(p, "PurchaseButton", "", {0.5f, 0}, {420, 130}, {0, 130}, Kit::kLeaf, Kit::kPaper);
    // The price is the purchase button's own caption. It is built empty and found by name, so
    // renaming the kit's Label child would leave the button without a price.
    if (auto* label = screen->_purchaseButton->GetGameObject().Find("Label"))
        screen->_priceText = label->GetComponent<engine::ui::Text>();
    // A map tutorial finds the purchase through its named highlight.
    screen->_purchaseButton->GetGameObject().AddComponent<Dialogues::ScreenHighlight>()->_highlightReference =
        Dialogues::DialogueLibrary::Shipped().Reference(PurchaseButtonHighlight);
    screen->_refuseButton =
        Kit::PillButton(p, "RefuseButton", "X", {1, 1}, {100, 100}, {-30, -20}, Kit::kStone, Kit::kPaper);
    // Activated last, when all of the screen's fields have been wired.
    root->SetActive(true);
}

}  // namespace Voredude::Idle::UI

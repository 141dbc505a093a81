/*
 * Keeps the HUD's delivery button in step with the active shop's pending upgrades in the save
 * data. Start hooks up the press and draws once; after that Update redraws each frame, looking up
 * shop and save data afresh, so no change has to be announced to it. A press repeats the lookup
 * and opens the upgrade screen on the station found.
 */
#include "ui/idle/upgrades/DeliveryUI.h"

#include "core/GameServices.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopData.h"
#include "level/workstations/save/UpgradeSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/widgets/text/TimeUtils.h"
#include "ui/idle/upgrades/UpgradeScreen.h"

namespace Voredude::Idle::UI {

namespace {

using ServiceLocator::GameServices;

PetShop::PetShopData* ActiveShop() {
    auto* shops = GameServices::GetService<PetShop::IPetShopDataProvider>();
    return shops ? shops->ActivePetShop() : nullptr;
}

Gameplay::Save::UpgradeSaveData* Upgrades() {
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    auto* data = save ? save->SaveData() : nullptr;
    return data ? data->GetData<Gameplay::Save::UpgradeSaveData>() : nullptr;
}

// Runs each frame while the shown value changes far less often, so equal text is not set again.
void SetText(engine::ui::Text* text, const std::string& value) {
    if (text && text->GetText() != value) text->SetText(value);
}

}  // namespace

void DeliveryUI::Setup() {
    if (_deliveryScreenButton && !_listener)
        _listener = _deliveryScreenButton->OnClick().AddListener([this] { HandlePressed(); });
    UpdateDeliveryCounter();
}

void DeliveryUI::Dispose() {
    if (_deliveryScreenButton && _listener) _deliveryScreenButton->OnClick().RemoveListener(_listener);
    _listener = 0;
}

void DeliveryUI::UpdateDeliveryCounter() {
    auto* shop = ActiveShop();
    auto* upgrades = Upgrades();
    // With the shop or the save data absent, the widget keeps whatever it showed last.
    if (!shop || !upgrades || !_deliveryScreenButton) return;
    const std::string& key = shop->PetShopKeyText();
    Gameplay::Save::UpgradeSaveData::Data next;
    auto& button = _deliveryScreenButton->GetGameObject();
    if (!upgrades->TryGetNextUpgrade(key, next)) {
        if (button.ActiveSelf()) button.SetActive(false);
        return;
    }
    if (!button.ActiveSelf()) button.SetActive(true);
    // An upgrade already due would give a negative time, so it is held at 0; the cast drops
    // fractions, so 59.9 seconds count as 59.
    const auto remaining = static_cast<int64_t>(std::max(0.0, next.RemainingSeconds()));
    SetText(_deliveryCountdownText, ::Voredude::UI::TimeUtils::GetTimeLeftText(remaining, false));
    int count = 0;
    // The save data holds upgrades of several shops, so only those with this shop's key count.
    for (const auto& upgrade : upgrades->Upgrades())
        if (upgrade.PetShopKey == key) ++count;
    if (_deliveryCountText) {
        auto* badge = _deliveryCountText->GetGameObject().Parent();
        // A single delivery needs no number: the badge is hidden and its text left as it was.
        const bool shown = count > 1;
        if (badge && badge->ActiveSelf() != shown) badge->SetActive(shown);
        if (shown) SetText(_deliveryCountText, std::to_string(count));
    }
}

void DeliveryUI::HandlePressed() {
    auto* shop = ActiveShop();
    auto* upgrades = Upgrades();
    if (!shop || !upgrades) return;
    Gameplay::Save::UpgradeSaveData::Data next;
    // Asked again because the upgrade drawn last frame may be gone by the time of the press. The
    // button needs no null check below, since this handler is only registered through it.
    const bool hasNext = upgrades->TryGetNextUpgrade(shop->PetShopKeyText(), next);
    if (!hasNext) {
        _deliveryScreenButton->GetGameObject().SetActive(false);
        return;
    }
    Upgrade::UpgradeScreen::OpenForLoadedShopAsync(next.DataSetId).Forget();
}

}  // namespace Voredude::Idle::UI

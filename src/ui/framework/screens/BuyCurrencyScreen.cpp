/*
 * Sells the shortfall of a purchase for gems and then lets that purchase go ahead. Setup stores
 * the price and the opener's action, Convert works out the shortfall and its gem price and arms
 * the cost button, and that button's callback ends in HandleBought, which credits the wallet,
 * leaves the screen and runs the action. The scene builder fills the text and button fields, and
 * Setup skips whichever of them is null.
 */
#include "ui/framework/screens/BuyCurrencyScreen.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/save/ISaveService.h"
#include "ui/framework/screens/ReturnScreenButton.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/buttons/CostButton.h"

namespace Voredude::UI::Screens {

using ServiceLocator::GameServices;

void BuyCurrencyScreen::Setup(ViewKit::Cost cost, std::string analyticsLocation,
                              std::function<void()> onAccept) {
    _confirmAction = std::move(onAccept);
    _analyticsLocation = std::move(analyticsLocation);
    SetUseBackKeyToReturn(true);
    // A missing service or missing save data gives a null wallet, which Convert reports before it
    // stops.
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    _currencySaveData =
        save && save->SaveData() ? save->SaveData()->GetData<ViewKit::CurrencySaveData>() : nullptr;
    _cost = std::move(cost);
    Convert();
    if (_amountText) _amountText->SetText(ViewKit::CurrencyStringExtensions::ToStringLiteral(_missing));
}

void BuyCurrencyScreen::Convert() {
    if (!_currencySaveData) {
        engine::Log::Error("[BuyCurrencyScreen] No wallet to convert into");
        return;
    }
    // The amounts are fixed here, and HandleBought credits this same _missing, so the player gets
    // what the screen showed even if the wallet has changed since.
    _missing = ViewKit::CurrencyExtensions::GetMissingAmountForPurchase(
        _currencySaveData->GetCurrenciesAsCost(), _cost);
    _convertedCost = ViewKit::CurrencyExtensions::ConvertAllToCurrency(_missing, ViewKit::kGemsCurrencyId);
    if (_costButton) _costButton->Setup(_convertedCost, [this] { HandleBought(); });
}

void BuyCurrencyScreen::HandleBought() {
    if (_currencySaveData) _currencySaveData->Add(_missing, _analyticsLocation);
    engine::Log::Info("Converted '" + ViewKit::CurrencyStringExtensions::ToStringLiteral(_convertedCost) +
                      "' to '" + ViewKit::CurrencyStringExtensions::ToStringLiteral(_missing) + "'");
    // The action may open or close screens; it runs after this one has left the history.
    auto action = _confirmAction;
    // Returning may dispose this screen, so nothing after this line reads a member; that is why
    // the action was copied to a local.
    Return();
    if (action) action();
}

void PurchaseScreenScenes::Register() {
    engine::SceneRegistry::Register(BuyCurrencyScreenScene, BuildBuyCurrencyScreen);
}

void PurchaseScreenScenes::BuildBuyCurrencyScreen(engine::Scene& scene) {
    using namespace engine;
    using namespace engine::ui;
    using Kit = ScreenLayoutKit;
    // Order 400 keeps this screen below the confirmation dialog at 500 and the loading screen at
    // 1000.
    auto [root, screen] = Kit::ScreenRoot<BuyCurrencyScreen>(scene, BuyCurrencyScreenScene, 400);

    auto* panel = Kit::PopupPanel(root, {900, 760});
    GameObject* p = &panel->GetGameObject();
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {800, 130}, {0, -100}), "Not enough coins", 64, Kit::kInk,
               true);
    Kit::Label(Kit::Place(p, "Hint", {0.5f, 0.5f}, {780, 90}, {0, 110}), "Buy the rest with gems:", 44,
               Kit::kInk);
    // Starts empty; Setup writes the missing amount into it.
    auto* amount =
        Kit::Label(Kit::Place(p, "Amount", {0.5f, 0.5f}, {780, 110}, {0, 10}), "", 60, Kit::kDeepTeal, true);
    amount->SetRichText(true);

    auto* pay =
        Kit::PillButton(p, "CostButton", "", {0.5f, 0}, {460, 150}, {0, 150}, Kit::kLeaf, Kit::kPaper);
    // The lookup is by name and its result is used at once, so the pill button must come with a
    // child called "Label" that carries a Text.
    auto* label = pay->GetGameObject().Find("Label")->GetComponent<Text>();
    label->SetRichText(true);
    auto* costLabel = pay->GetGameObject().AddComponent<ViewKit::CostLabel>();
    costLabel->_text = label;
    auto* costButton = pay->GetGameObject().AddComponent<CostButton>();
    costButton->_button = pay;
    costButton->_label = costLabel;
    costButton->_analyticsLocation = "BuyCurrencyScreen";

    auto* close =
        Kit::PillButton(p, "CloseButton", "X", {1, 1}, {110, 110}, {-70, -70}, Kit::kStone, Kit::kPaper);
    auto* returner = close->GetGameObject().AddComponent<ReturnScreenButton>();
    returner->_returnButton = close;

    screen->_amountText = amount;
    screen->_costButton = costButton;
    root->SetActive(true);
}

}  // namespace Voredude::UI::Screens

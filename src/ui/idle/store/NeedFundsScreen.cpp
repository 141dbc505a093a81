/*
 * Builds the popup's scene and runs its two buttons. Build lays out the widgets and hands their
 * pointers to the screen; Setup then takes the missing cost, writes it out and binds the clicks.
 * The store button starts a task that opens the store and afterwards closes the popup, with
 * _openingStore turning away further presses meanwhile. Dispose drops the click and language
 * bindings that Setup made.
 */
#include "ui/idle/store/NeedFundsScreen.h"

#include "core/GameServices.h"
#include "economy/display/CurrencyStringExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/idle/store/StoreScreen.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;
using ServiceLocator::GameServices;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(NeedFundsScreen::TableName, entry, fallback);
}

}  // namespace

const ScreenData& NeedFundsScreen::Data() {
    static const ScreenData data{SceneName};
    return data;
}

void NeedFundsScreen::Setup(const ViewKit::Cost& cost) {
    _cost = cost;
    _openingStore = false;
    SetUseBackKeyToReturn(true);
    UpdateCurrencyText();
    // Clearing first keeps a repeated Setup from leaving two handlers on one button.
    _handlers.Clear();
    _handlers.Add(_storeButton, [this] {
        if (_openingStore) return;
        StartTask([this] { return OpenStoreAndCloseSelfAsync(); }).Forget();
    });
    _handlers.Add(_closeButton, [this] { Return(); });
    // The amount is composed from words, so a language change has to write it again from the
    // stored cost.
    if (auto* localization = GameServices::GetService<Localization::ILocalizationService>())
        _localeChanged = localization->OnLocaleChanged().Connect([this] { UpdateCurrencyText(); });
}

void NeedFundsScreen::UpdateCurrencyText() {
    if (_amountText) _amountText->SetText(Currencies::UI::CurrencyStringExtensions::ToStringLiteral(_cost));
}

void NeedFundsScreen::SetVisibility(VisibilityState state) {
    // Presses are accepted in the Interactable state alone, while the fader below shows the popup
    // in any state but Hidden. It can therefore be visible without reacting.
    if (_graphicRaycaster) _graphicRaycaster->SetEnabled(state == VisibilityState::Interactable);
    if (!_uiFader) return;
    if (state == VisibilityState::Hidden)
        _uiFader->Hide();
    else
        _uiFader->Show();
}

engine::Task<> NeedFundsScreen::OpenStoreAndCloseSelfAsync() {
    auto* ui = GameServices::GetService<IUIService>();
    // Leaves before the flag is set, so the popup stays open and the button can be pressed again.
    if (!ui || !_storeScreenData) {
        engine::Log::Error("[NeedFundsScreen] There is no store to open");
        co_return;
    }
    // Set before the first wait, so a second press during the opening finds it. Setup resets it
    // for the next showing.
    _openingStore = true;
    auto open = ui->OpenScreenAsync(_storeScreenData, true, false);
    co_await open;
    // Closing waits for the open to finish, so the popup stays up until then.
    CloseSelf();
}

void NeedFundsScreen::Dispose() {
    UIScreen::Dispose();
    _handlers.Clear();
    _localeChanged.Disconnect();
}

void NeedFundsScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<NeedFundsScreen>(scene, SceneName, SortingOrder);
    auto [c, fader] = Kit::FadedContent(root, "Content", 0.25f);
    screen->_uiFader = fader;
    Kit::Shade(c);
    auto* panel = Kit::Place(c, "Panel", {0.5f, 0.5f}, {860, 900});
    Kit::Panel(panel, Kit::kPaper, 56);
    engine::GameObject* p = &panel->GetGameObject();
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {760, 110}, {0, -95}), Text("title", "Not enough gems"), 64,
               Kit::kInk, true);
    Kit::Label(Kit::Place(p, "Icon", {0.5f, 1}, {220, 190}, {0, -255}), Gameplay::UI::SpriteTag("gems"), 140,
               Kit::kInk);
    Kit::Label(Kit::Place(p, "Description", {0.5f, 1}, {760, 80}, {0, -400}),
               Text("description", "You are missing"), 40, Kit::kDeepTeal);
    // Starts empty; Setup fills it once the cost is known.
    screen->_amountText =
        Kit::Label(Kit::Place(p, "Amount", {0.5f, 1}, {760, 100}, {0, -490}), "", 60, Kit::kInk, true);
    screen->_storeButton = Kit::PillButton(p, "StoreButton", Text("store", "Get more in the store"),
                                           {0.5f, 0}, {600, 130}, {0, 200}, Kit::kLeaf, Kit::kPaper);
    screen->_closeButton = Kit::PillButton(p, "CloseButton", Text("close", "Not now"), {0.5f, 0}, {400, 100},
                                           {0, 60}, Kit::kStone, Kit::kPaper);
    // Static because the screen keeps a pointer to it after Build has returned.
    static const ScreenData store{Idle::UI::Store::StoreScreen::SceneName};
    screen->_storeScreenData = &store;
    // Activated last, when the widget pointers above are already set.
    root->SetActive(true);
}

}  // namespace Voredude::UI

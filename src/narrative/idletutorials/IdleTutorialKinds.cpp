/*
 * Decides when each kind of map tutorial may play and connects its highlight steps to live
 * controls. Read turns step names from JSON into step pointers, ShouldPlay tests screens, saves or
 * the wallet, and SetupKindAsync waits for a screen or a hotel client before it hands out targets.
 * The waits have no time limit of their own and rely on the cancellation of the play to stop. What
 * a set-up leaves behind for the play, such as the hidden close button or the bound client, is
 * taken back in Dispose.
 */
#include "narrative/idletutorials/IdleTutorialKinds.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <typeinfo>

#include "core/GameServices.h"
#include "economy/SaveModules.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/boosters/PreGameBooster.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "idle/hotel/IHotelService.h"
#include "idle/hotel/clients/HotelClient.h"
#include "idle/hotel/save/HotelSaveData.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopData.h"
#include "level/workstations/WorkstationData.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/save/UpgradeSaveData.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "narrative/achievements/AchievementsScreen.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/HighlightView.h"
#include "narrative/dialogue/TutorialHighlight.h"
#include "narrative/idletutorials/IdleTutorialSteps.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/InfoScreen.h"
#include "ui/idle/PreLevelScreen.h"
#include "ui/idle/hotel/UpgradeHotelScreen.h"
#include "ui/idle/upgrades/CatalogueItemHighlight.h"
#include "ui/idle/upgrades/UpgradeCatalogue.h"
#include "ui/idle/upgrades/UpgradeScreen.h"
#include "ui/level/hud/PreGameBoosterButton.h"

namespace Voredude::Tutorials {

using Dialogues::HighlightViewData;
using ServiceLocator::GameServices;

namespace {

UI::IUIService* Screens() {
    return GameServices::GetService<UI::IUIService>();
}

// Waits until a screen of that class is open: asked, one frame later tested, so the binding
// happens a frame after the request that found it at the earliest.
template <typename T>
engine::Task<T*> WaitForScreen() {
    // Both lookups must give the same pointer, so a screen that closed or was replaced during the
    // frame starts the loop over. A screen first found in frame 10 is returned in frame 11. The
    // service is fetched again after the await rather than kept across it.
    for (;;) {
        auto* ui = Screens();
        T* screen = ui ? ui->GetScreen<T>() : nullptr;
        co_await engine::NextFrame();
        ui = Screens();
        if (screen && ui && ui->GetScreen<T>() == screen) co_return screen;
    }
}

// A highlight step named by the field; none when the field is absent.
HighlightViewData* HighlightStep(const Dialogues::DialogueData& dialogue, const nlohmann::json& json,
                                 const char* field, Dialogues::DialogueReadContext& context) {
    // An absent field and an explicit null both mean that the tutorial has no such step, which
    // Bind accepts. A name that leads to a step of another class is reported while the data is
    // read, not during play.
    if (!json.contains(field) || json[field].is_null()) return nullptr;
    auto* step = context.Step(dialogue, json[field], field);
    auto* highlight = dynamic_cast<HighlightViewData*>(step);
    if (!highlight) context.Fail(field, "the step '" + step->Name() + "' is not a highlight step");
    return highlight;
}

// Callers need not test an optional step first. The target is passed on as it is, null included.
void Bind(HighlightViewData* step, Dialogues::TutorialHighlight* target) {
    if (step) step->Setup(target);
}

}  // namespace

// Looks for an existing highlight first, so binding the same object in a later play does not add a
// second component.
Dialogues::ScreenHighlight* EnsureScreenHighlight(engine::GameObject& object) {
    if (auto* highlight = object.GetComponent<Dialogues::ScreenHighlight>()) return highlight;
    return object.AddComponent<Dialogues::ScreenHighlight>();
}

bool PreLevelTutorialData::ShouldPlay() {
    // The open screen is only asked for here, not waited for. While it is closed the answer is
    // false, and the manager keeps the tutorial waiting and asks again on its next Tick.
    if (!IdleTutorialData::ShouldPlay()) return false;
    auto* ui = Screens();
    return ui && ui->GetScreen<UI::PreLevelScreen>() != nullptr;
}

void PreGameBoosterTutorialData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    PreLevelTutorialData::Read(json, context);
    _boosterButtonView = HighlightStep(*this, json, "_boosterButtonView", context);
}

engine::Task<> PreGameBoosterTutorialData::SetupKindAsync() {
    auto* screen = co_await WaitForScreen<UI::PreLevelScreen>();
    // The player gets one to try when he has none.
    auto* boosters = Economy::CurrentSaveModule<Boosters::Save::BoosterSaveData>();
    auto* courier = boosters ? boosters->GetBooster<Boosters::CourierSpeedBooster>() : nullptr;
    // Only an amount of exactly 0 is raised, to 1; a player who holds 1 or more gets nothing. When
    // the save module or the booster is missing, the set-up goes on without the gift.
    if (courier && courier->Amount() == 0) {
        courier->IncreaseAmount(1);
        engine::Log::Info("[IdleTutorial] " + Id() + " gives one " + courier->ID() + " to try");
    }
    Dialogues::TutorialHighlight* target = nullptr;
    for (auto* button : screen->PreGameBoosterButtons()) {
        auto* booster = button ? button->Booster() : nullptr;
        // typeid compares the exact class, so a class derived from CourierSpeedBooster would not
        // match. The null test has to come first, because typeid on a dereferenced null pointer
        // throws.
        if (!booster || typeid(*booster) != typeid(Boosters::CourierSpeedBooster)) continue;
        if (button->_useBoosterButton)
            target = EnsureScreenHighlight(button->_useBoosterButton->GetGameObject());
        // The search ends at the first courier-speed button even if it has no use button; the
        // target then stays null and the warning below is logged.
        break;
    }
    if (!target)
        engine::Log::Warning("[IdleTutorial] " + Id() +
                             ": the level start screen shows no courier-speed booster");
    Bind(_boosterButtonView, target);
}

void PetPatienceExhaustedTutorialData::Read(const nlohmann::json& json,
                                            Dialogues::DialogueReadContext& context) {
    PreLevelTutorialData::Read(json, context);
    _defeatConditionView = HighlightStep(*this, json, "_defeatConditionView", context);
}

engine::Task<> PetPatienceExhaustedTutorialData::SetupKindAsync() {
    auto* screen = co_await WaitForScreen<UI::PreLevelScreen>();
    // A level without such an icon leaves the step unbound and logs a warning; the tutorial is not
    // ended here.
    if (auto* icon = screen->LastDefeatConditionIcon())
        Bind(_defeatConditionView, EnsureScreenHighlight(icon->GetGameObject()));
    else
        engine::Log::Warning("[IdleTutorial] " + Id() + ": the level start screen shows no defeat condition");
}

void AchievementsTutorialData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    IdleTutorialData::Read(json, context);
    _achievementView = HighlightStep(*this, json, "_achievementView", context);
}

engine::Task<> AchievementsTutorialData::SetupKindAsync() {
    auto* screen = co_await WaitForScreen<Achievements::AchievementsScreen>();
    // The cards are made one per frame after the screen opens: the first one is waited for.
    Achievements::AchievementView* card = nullptr;
    // Compares the screen by pointer before touching it, so a screen that has closed or been
    // replaced is not searched. The condition then stays false, and the wait lasts until the same
    // screen is found again or the play is cancelled. Capturing by reference works because the
    // locals live in the coroutine's frame for as long as the wait does.
    auto cardShown = [&] {
        auto* ui = Screens();
        if (!ui || ui->GetScreen<Achievements::AchievementsScreen>() != screen) return false;
        card = screen->GetGameObject().GetComponentInChildren<Achievements::AchievementView>();
        return card != nullptr;
    };
    co_await engine::WaitUntil(cardShown);
    // The wait completes only when the condition returned true, and that call has set card.
    Bind(_achievementView, EnsureScreenHighlight(card->GetGameObject()));
}

void BoosterTicketTutorialData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    IdleTutorialData::Read(json, context);
    _targetBooster = context.Text(json, "_targetBooster");
    if (_targetBooster.empty()) context.Fail("_targetBooster", "names the booster");
    _boosterTicketView = HighlightStep(*this, json, "_boosterTicketView", context);
    _boosterIconView = HighlightStep(*this, json, "_boosterIconView", context);
}

engine::Task<> BoosterTicketTutorialData::SetupKindAsync() {
    auto* screen = co_await WaitForScreen<UI::InfoScreen>();
    UI::BoosterInfoItem* item = nullptr;
    // The first item with the configured booster id wins; later items with the same id are not
    // looked at.
    for (auto* candidate : screen->InfoItems())
        if (candidate && candidate->ItemBoosterId() == _targetBooster) {
            item = candidate;
            break;
        }
    // Ends only the kind's set-up: both steps stay without a target, and the dialogue itself is
    // not closed here.
    if (!item) {
        engine::Log::Error("[IdleTutorial] " + Id() + ": the booster information screen shows no " +
                           _targetBooster);
        co_return;
    }
    auto* card = &item->GetGameObject();
    // The parts of the card are found by object name, so renaming "Fragments" or "Icon" in the
    // card leaves its step unbound without a log line. The step is tested too, so that no
    // highlight is added for a step the data does not have.
    if (auto* ticket = card->Find("Fragments"); ticket && _boosterTicketView)
        Bind(_boosterTicketView, EnsureScreenHighlight(*ticket));
    if (auto* icon = card->Find("Icon"); icon && _boosterIconView)
        Bind(_boosterIconView, EnsureScreenHighlight(*icon));
}

namespace {

// An empty key stands for a missing provider or no active shop, and
// UpgradeTutorialData::ShouldPlay refuses to play on it.
std::string ActivePetShopKey() {
    auto* shops = GameServices::GetService<Idle::PetShop::IPetShopDataProvider>();
    auto* shop = shops ? shops->ActivePetShop() : nullptr;
    return shop ? shop->PetShopKeyText() : std::string();
}

}  // namespace

void HotelTutorialData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    IdleTutorialData::Read(json, context);
    if (json.contains("_waitCheckingInView")) {
        auto* step = context.Step(*this, json["_waitCheckingInView"], "_waitCheckingInView");
        _waitCheckingInView = dynamic_cast<WaitHotelClientCheckingInRequestViewData*>(step);
        if (!_waitCheckingInView)
            context.Fail("_waitCheckingInView",
                         "the step '" + step->Name() + "' does not wait for a check-in");
    }
    // Emptied first, so reading the data again replaces the list. The steps keep the order they
    // have in the JSON.
    _clientViews.clear();
    if (json.contains("_clientViews")) {
        if (!json["_clientViews"].is_array()) context.Fail("_clientViews", "must be a list");
        for (const auto& name : json["_clientViews"]) {
            auto* step = context.Step(*this, name, "_clientViews");
            auto* client = dynamic_cast<IdleEntityInteractionViewData*>(step);
            if (!client)
                context.Fail("_clientViews",
                             "the step '" + step->Name() + "' does not point at a map entity");
            _clientViews.push_back(client);
        }
    }
    _hotelButtonView = HighlightStep(*this, json, "_hotelButtonView", context);
    _hotelUpgradeButtonView = HighlightStep(*this, json, "_hotelUpgradeButtonView", context);
}

bool HotelTutorialData::ShouldPlay() {
    if (!IdleTutorialData::ShouldPlay()) return false;
    auto* hotel = Economy::CurrentSaveModule<Idle::Hotel::HotelSaveData>();
    // A missing save module counts as a reason not to play, just as a recorded check-in does.
    return hotel && hotel->CheckIns().empty();
}

// Runs at both ends of a play: before the set-up waits for a client, and after Dispose has
// cancelled the waits.
void HotelTutorialData::UnbindClient() {
    if (_waitCheckingInView) _waitCheckingInView->ResetClient();
    for (auto* step : _clientViews)
        if (step) step->Unbind();
}

engine::Task<> HotelTutorialData::SetupKindAsync() {
    // An earlier play's client is not this play's.
    UnbindClient();
    Idle::Hotel::Clients::HotelClient* client = nullptr;
    // A pet may be staying already (its client checked in before the tutorial could show, and
    // may have left the map): then no client needs to come, the check-in steps are over.
    auto arrived = [&client] {
        auto* hotel = GameServices::GetService<Idle::Hotel::IHotelService>();
        client = hotel && !hotel->Clients().empty() ? hotel->Clients().front() : nullptr;
        auto* stays = Economy::CurrentSaveModule<Idle::Hotel::HotelSaveData>();
        // With no client on the map and one saved check-in this is true while client is null; with
        // neither, it is false and the wait goes on. A client on the map is enough by itself,
        // whatever the save says.
        return client != nullptr || (stays && !stays->CheckIns().empty());
    };
    co_await engine::WaitUntil(arrived);
    if (_waitCheckingInView) _waitCheckingInView->SetClient(client);
    // client is null here when a saved check-in ended the wait. The cast gives the interface that
    // Setup takes, and a null pointer stays null through it.
    for (auto* step : _clientViews)
        if (step) step->Setup(static_cast<Idle::IIdleInteractable*>(client));
    if (!_hotelButtonView) co_return;
    auto atHotelButton = [this] { return CurrentView() == _hotelButtonView; };
    // The condition reads this object's current view, so the tutorial must outlive the wait.
    co_await engine::WaitUntil(atHotelButton);
    // The returned screen is not used: the await only keeps the set-up unfinished until the screen
    // is open.
    co_await WaitForScreen<Idle::UI::UpgradeHotelScreen>();
}

void HotelTutorialData::Dispose() {
    // The base goes first because it cancels the waits; unbinding before that would leave room for
    // the set-up to bind a client again.
    IdleTutorialData::Dispose();
    UnbindClient();
}

void UpgradeTutorialData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    IdleTutorialData::Read(json, context);
    _workstationDataSet = context.Text(json, "_workstationDataSet");
    if (_workstationDataSet.empty()) context.Fail("_workstationDataSet", "names the taught station");
    _closeButtonHighlight = context.Reference(json, "_closeButtonHighlight");
    _catalogueItemView = HighlightStep(*this, json, "_catalogueItemView", context);
    _buyUpgradeView = HighlightStep(*this, json, "_buyUpgradeView", context);
    _instantDeliveryView = HighlightStep(*this, json, "_instantDeliveryView", context);
}

bool UpgradeTutorialData::ShouldPlay() {
    if (!IdleTutorialData::ShouldPlay()) return false;
    const std::string shop = ActivePetShopKey();
    auto* stations = Economy::CurrentSaveModule<Gameplay::Save::WorkstationSaveData>();
    auto* upgrades = Economy::CurrentSaveModule<Gameplay::Save::UpgradeSaveData>();
    if (shop.empty() || !stations || !upgrades) return false;
    // Level 0 with no upgrade is the only state accepted. A station at level 1, or one at level 0
    // with its upgrade already ordered, is turned down.
    if (stations->GetWorkstationLevel(_workstationDataSet, shop) != 0 ||
        upgrades->HasUpgrade(_workstationDataSet, shop))
        return false;
    // The tutorial has the player buy the first level: it waits until the wallet can pay it.
    auto* shops = GameServices::GetService<Idle::PetShop::IPetShopDataProvider>();
    auto* data = shops ? shops->ActivePetShop() : nullptr;
    auto* wallet = Economy::CurrentSaveModule<Currencies::CurrencySaveData>();
    if (!data || !wallet) return false;
    for (const auto& item : data->CatalogueData().Items) {
        // Entries without a data set are passed over, and the first entry of the taught station
        // decides. From level 0 the player buys level 1, so it is the cost of level 1 that the
        // wallet must cover.
        if (!item.DataSet || item.DataSet->Id() != _workstationDataSet) continue;
        auto* first = item.DataSet->GetWorkstationData(1);
        return first && wallet->CanAfford(first->UpgradeCost());
    }
    // The active shop's catalogue does not list the station, so there is nothing to buy in it.
    return false;
}

engine::Task<> UpgradeTutorialData::SetupKindAsync() {
    using Idle::UI::Upgrade::UpgradeScreen;
    auto* screen = co_await WaitForScreen<UpgradeScreen>();
    // The player leaves the screen through the tutorial, not halfway through it.
    auto* close = _closeButtonHighlight ? _closeButtonHighlight->Highlight() : nullptr;
    // Only a ScreenHighlight can name a rectangle, so a highlight of another class leaves the
    // button as it is. The rectangle's object is hidden when there is one, otherwise the
    // highlight's own.
    if (auto* rect = close ? dynamic_cast<Dialogues::ScreenHighlight*>(close) : nullptr) {
        auto* object = rect->Rectangle() ? &rect->Rectangle()->GetGameObject() : &close->GetGameObject();
        object->SetActive(false);
        // Remembered before the early return below, so Dispose can show the button again even when
        // the station is not found.
        _hiddenCloseButton = object;
    }
    auto* targets = screen->ItemHighlight();
    // The station is selected before the purchase and instant-delivery targets are asked for
    // further down; keep that order.
    auto* tab = screen->SelectItem(_workstationDataSet);
    if (!tab || !targets) {
        engine::Log::Error("[IdleTutorial] " + Id() + ": the upgrade screen shows no " + _workstationDataSet);
        co_return;
    }
    Bind(_catalogueItemView, tab->_highlight);
    Bind(_buyUpgradeView, targets->Purchase());
    Bind(_instantDeliveryView, targets->InstantDelivery());
}

void UpgradeTutorialData::Dispose() {
    if (auto* close = _hiddenCloseButton.Get()) close->SetActive(true);
    // Emptied so that a second Dispose, or a later play that hides nothing, does not switch an old
    // button on.
    _hiddenCloseButton = {};
    IdleTutorialData::Dispose();
}

}  // namespace Voredude::Tutorials

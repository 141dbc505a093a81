/*
 * Fills the upgrade panel for one selected station and turns its buttons into events on the bus.
 * RefreshState is the hub: it reads the saved level, picks the data of the current and next level,
 * and drives the delivery block, the stat rows and the buttons from them. Setup must run before
 * SetupItem, because a refresh does nothing until the save modules are set. The three button
 * actions write no save data themselves; they dispatch requests, and the panel redraws after a
 * purchase or when an UpgradeDeliveredEvent arrives. Tick keeps the countdown moving while an
 * upgrade is under way.
 */
#include "ui/idle/upgrades/WorkstationUpgradeInfoPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/utilities/StringExtensions.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "idle/upgrades/UpgradeRequestEvents.h"
#include "level/rules/events/UpgradeEvents.h"
#include "level/workstations/WorkstationData.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/WorkstationStat.h"
#include "level/workstations/save/UpgradeSaveData.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/widgets/buttons/CostButton.h"
#include "ui/framework/widgets/text/TimeLabel.h"
#include "ui/idle/upgrades/WorkstationUIPreview.h"
#include "ui/level/screens/LevelScreens.h"
#include "ui/level/views/StationIcons.h"
#include "ui/level/views/workstations/WorkstationAddons.h"

namespace Voredude::Idle::UI::Upgrade {

using ServiceLocator::GameServices;
namespace Ws = Gameplay::Workstations;

namespace {

// The service is looked up on every call, not cached, and callers check for null before using it.
IEventManager* Bus() {
    return GameServices::GetService<IEventManager>();
}

// The engine's approximate float equality.
bool Approximately(float a, float b) {
    // The tolerance is about one millionth of the larger magnitude, with a tiny floor so that two
    // zeros still compare equal. Near 1 this accepts 0.9999995 but not 0.999.
    return std::fabs(b - a) <
           std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8);
}

// Gives the current value of a progress row. A cost leaves its icon out here because the next
// value follows in the same text in its full form.
std::string StatText(const Ws::WorkstationStat& stat) {
    if (auto* cost = dynamic_cast<const Ws::CostStat*>(&stat)) return cost->ToStringWithoutIcon();
    return stat.ToString();
}

// Touches the object only when its own flag differs, so repeated refreshes do not toggle it. Null
// is ignored, which lets callers pass unset designer fields.
void Show(engine::GameObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}
template <typename T>
void Show(T* component, bool shown) {
    if (component) Show(&component->GetGameObject(), shown);
}

}  // namespace

// Progress grows as the time runs out: a total of 60 with 15 remaining gives 1 - 15/60 = 0.75. The
// clamp keeps the bar full when the remainder is negative and empty when it exceeds the total.
void DeliveryCounter::UpdateTime(int totalTime, int remaining) {
    _progress =
        totalTime > 0
            ? std::clamp(1.0f - static_cast<float>(remaining) / static_cast<float>(totalTime), 0.0f, 1.0f)
            : 0.0f;
    if (_progressSlider) _progressSlider->SetFillAmount(_progress);
    if (_timeLabel) _timeLabel->SetTime(static_cast<int64_t>(std::max(0, remaining)));
}

// Fetches the module the countdown reads. Until this has run, the remaining time counts as -1,
// which the counter shows as zero time left.
void CatalogueItemDelivery::Setup(SaveService::SaveData& saveData) {
    _upgradeSaveData = saveData.GetData<Gameplay::Save::UpgradeSaveData>();
}

// Each panel is shown only if it is the one passed in, so the three states exclude each other.
void CatalogueItemDelivery::ShowOnly(engine::GameObject* panel) {
    for (auto* each : {_maxLevelPanel, _upgradeAvailablePanel, _upgradingPanel}) Show(each, each == panel);
}

// The text shows the full delivery time of the upgrade on offer. Nothing is counting down yet, so
// the counter is hidden.
void CatalogueItemDelivery::ShowUpgradeAvailable(int deliveryTimeInSeconds) {
    ShowOnly(_upgradeAvailablePanel);
    Show(_deliveryCounter, false);
    if (_deliveryTimeText) _deliveryTimeText->SetTime(static_cast<int64_t>(deliveryTimeInSeconds));
}

// Keeps the station, the shop and the total time, because Tick has to ask for the remaining
// seconds again without being given them.
void CatalogueItemDelivery::ShowUpgradeInProgress(const std::string& id, const std::string& petShopKey,
                                                  int deliveryTimeInSeconds) {
    _id = id;
    _petShopKey = petShopKey;
    _deliveryTimeInSeconds = deliveryTimeInSeconds;
    ShowOnly(_upgradingPanel);
    Show(_deliveryCounter, true);
    // The counter shows the time left at once, not only from the next change of a second.
    const int remaining = _upgradeSaveData ? _upgradeSaveData->GetRemainingSeconds(_id, _petShopKey) : -1;
    // Remembering the value just shown lets Tick skip its redraw until the second changes.
    _lastRemainingSeconds = remaining;
    if (_deliveryCounter) _deliveryCounter->UpdateTime(_deliveryTimeInSeconds, remaining);
}

void CatalogueItemDelivery::ShowMaxLevel() {
    ShowOnly(_maxLevelPanel);
    Show(_deliveryCounter, false);
}

// Redraws only when the whole number of seconds differs from the last one shown. The frame time is
// ignored, since the time left is read from the save module and not summed up here.
void CatalogueItemDelivery::Tick(float) {
    const int remaining = _upgradeSaveData ? _upgradeSaveData->GetRemainingSeconds(_id, _petShopKey) : -1;
    if (remaining == _lastRemainingSeconds) return;
    _lastRemainingSeconds = remaining;
    if (_deliveryCounter) _deliveryCounter->UpdateTime(_deliveryTimeInSeconds, remaining);
}

std::string WorkstationStatDisplay::StatUpgradeFormat(const std::string& next) {
    return Gameplay::UI::SpriteTag("play") + " " + next;
}

// The stat key is passed as the fallback text too, so a stat without a table entry is labelled
// with its key.
void WorkstationStatDisplay::Name(const std::string& statKey, const std::string& icon) {
    if (_label) _label->SetText(Gameplay::UI::LocalizedText(CatalogScreenTableReference, statKey, statKey));
    if (_icon) _icon->SetText(Gameplay::UI::SpriteTag(Gameplay::StationIconSprite(icon)));
}

// Used when the next level has no different value to offer. Fill and colour are both set again
// because the same row may have shown a maxed stat before.
void WorkstationStatDisplay::DisplayStat(const std::string& statKey, const std::string& icon,
                                         const std::string& statAsString) {
    Name(statKey, icon);
    if (_stat) _stat->SetText(statAsString);
    if (_current) {
        _current->SetFillAmount(0);
        _current->SetColor(_intermediateProgressBarFill);
    }
    Show(_upgrade, false);
}

// A full bar in the maxed colour marks the top value. The upgrade bar is hidden, as there is no
// next value to compare with.
void WorkstationStatDisplay::DisplayMaxedStat(const std::string& statKey, const std::string& icon,
                                              const std::string& statAsString) {
    Name(statKey, icon);
    if (_stat) _stat->SetText(statAsString + MaxTag);
    if (_current) {
        _current->SetFillAmount(1);
        _current->SetColor(_maxedProgressBarFill);
    }
    Show(_upgrade, false);
}

// Two bars share the row: with ratios 0.25 and 0.5, _current fills a quarter and _upgrade fills
// half. Only the next value's part of the text is coloured.
void WorkstationStatDisplay::DisplayProgress(const std::string& statKey, const std::string& icon,
                                             const std::string& statAsString, const std::string& nextAsString,
                                             float currentRatio, float nextRatio) {
    Name(statKey, icon);
    std::string upgrade = StatUpgradeFormat(nextAsString);
    // A next ratio of 1 means the coming level already reaches the top value. The ratio is a
    // computed float, so it is compared approximately.
    if (Approximately(nextRatio, 1.0f)) upgrade += MaxTag;
    if (_stat)
        _stat->SetText(statAsString + " " +
                       Utilities::RichTextExtensions::WithColor(upgrade, _nextLevelColor));
    if (_current) {
        _current->SetFillAmount(currentRatio);
        _current->SetColor(_intermediateProgressBarFill);
    }
    Show(_upgrade, true);
    if (_upgrade) _upgrade->SetFillAmount(nextRatio);
}

// Gathers the stats worth showing first, then deals them out to the fixed rows in order, stat i to
// row i. If the current, lowest or highest level is missing, the list stays empty and every row is
// hidden.
void CatalogueItemStats::DisplayUpgradeImprovements(Ws::WorkstationData* currentLevel,
                                                    Ws::WorkstationData* nextLevel,
                                                    Ws::WorkstationData* minLevel,
                                                    Ws::WorkstationData* maxLevel) {
    std::vector<const Ws::WorkstationStat*> visible;
    if (currentLevel && minLevel && maxLevel) {
        for (const auto* stat : currentLevel->Stats()) {
            if (!stat || !stat->Data() || stat->Data()->IsHiddenStat()) continue;
            const auto* first = minLevel->GetStat(stat->Data()->Key());
            const auto* last = maxLevel->GetStat(stat->Data()->Key());
            // A stat that is absent at level 0 or at the top is kept, since only two equal values
            // prove that upgrading never pays off for it.
            if (first && last && first->Equals(*last)) continue;
            visible.push_back(stat);
        }
    }
    // With 5 visible stats and 4 rows, _shown is 4 and the fifth stat is left out; with 3 stats
    // the fourth row is hidden.
    _shown = std::min(visible.size(), _displays.size());
    for (size_t i = 0; i < _displays.size(); ++i) {
        auto* display = _displays[i];
        if (!display) continue;
        Show(display, i < _shown);
        // Past this point the list is not empty, so minLevel and maxLevel are known to be set;
        // only nextLevel may still be null.
        if (i >= _shown) continue;
        const auto* s = visible[i];
        const std::string& key = s->Data()->Key();
        const auto* n = nextLevel ? nextLevel->GetStat(key) : nullptr;
        const auto* mn = minLevel->GetStat(key);
        const auto* mx = maxLevel->GetStat(key);
        const std::string& icon = s->Data()->Icon();
        // The maxed case is tested first because a stat can reach its top value before the last
        // level. The next level then holds the same value, and the second case would draw it as
        // merely unchanged.
        if (mx && s->Equals(*mx))
            display->DisplayMaxedStat(key, icon, s->ToString());
        else if (!n || s->Equals(*n))
            display->DisplayStat(key, icon, s->ToString());
        else
            display->DisplayProgress(key, icon, StatText(*s), n->ToString(), s->GetRatio(mn, mx),
                                     n->GetRatio(mn, mx));
    }
}

// Needed once before the first SetupItem. _listening keeps a repeated call, for instance for
// another shop, from adding the delivery listener twice.
void WorkstationUpgradeInfoPanel::Setup(const std::string& petShopKey, SaveService::SaveData& saveData) {
    _activePetShopKey = petShopKey;
    _upgradeSaveData = saveData.GetData<Gameplay::Save::UpgradeSaveData>();
    _workstationSaveData = saveData.GetData<Gameplay::Save::WorkstationSaveData>();
    if (_delivery) _delivery->Setup(saveData);
    if (_speedUpButton) {
        _speedUpButton->Setup();
        _speedUpConnection = _speedUpButton->OnRewardClaimed.Connect([this] { SpeedUp(); });
    }
    if (auto* bus = Bus(); bus && !_listening) {
        bus->AddEventListener<Gameplay::Events::UpgradeDeliveredEvent>(
            this, &WorkstationUpgradeInfoPanel::HandleDelivered);
        _listening = true;
    }
}

// The item is kept as a plain pointer and not owned, so it must stay alive for as long as it is
// selected here.
void WorkstationUpgradeInfoPanel::SetupItem(const CatalogueItemData* item) {
    _catalogueData = item;
    RefreshState();
}

// Rebuilds the whole panel from the save data, not from what was shown before. Without an item,
// its data set or the workstation save it returns and leaves the panel as it is.
void WorkstationUpgradeInfoPanel::RefreshState() {
    if (!_catalogueData || !_catalogueData->DataSet || !_workstationSaveData) return;
    try {
        auto& dataSet = *_catalogueData->DataSet;
        const std::string& id = dataSet.Id();
        // A saved level outside the data set is pulled into range: 7 with a top level of 5 reads
        // as 5. The inner max keeps the upper bound from dropping below 0, which std::clamp does
        // not allow.
        const int level = std::clamp(_workstationSaveData->GetWorkstationLevel(id, _activePetShopKey), 0,
                                     std::max(0, dataSet.MaxLevel()));
        auto* current = dataSet.GetWorkstationData(level);
        // Kept in a field because Tick polls the countdown only while this is true.
        _isUpgrading = _upgradeSaveData && _upgradeSaveData->HasUpgrade(id, _activePetShopKey);
        // The catalogue's name of the station, shown as written.
        const std::string name = Gameplay::UI::LocalizedText(CatalogScreenTableReference, id, id);
        if (_title) _title->SetText(name);
        if (_maxTitle) _maxTitle->SetText(name);
        if (_pictureSlot) {
            for (auto* child : _pictureSlot->Children()) engine::GameObject::Destroy(child);
            // The preview wears the add-ons of the level owned now, not of the one on offer. A
            // station kind without a shipped look gives no preview.
            if (auto* preview = WorkstationUIPreview::Create(*_pictureSlot, id); preview && preview->Addons())
                preview->Addons()->EnableUpgrade(level);
        }
        // Stays null at the top level, which tells the stat rows that there is nothing to compare
        // with.
        Ws::WorkstationData* next = nullptr;
        if (level < dataSet.MaxLevel()) {
            // The price and delivery time of an upgrade belong to the level it leads to: going
            // from level 2 to 3 reads the data of level 3.
            next = dataSet.GetWorkstationData(level + 1);
            Show(_completedPanel, false);
            if (_isUpgrading) {
                if (_delivery)
                    _delivery->ShowUpgradeInProgress(id, _activePetShopKey, next->DeliveryTimeSeconds());
                Show(_purchaseButton, false);
                Show(_instantDeliveryButton, true);
                const auto& instant = next->InstantDeliveryCost();
                // The speed-up is offered only while instant delivery has a price.
                Show(_speedUpButton, !instant.IsFree());
                if (_instantDeliveryButton)
                    _instantDeliveryButton->Setup(instant, [this] { InstantDelivery(); });
                // A price without entries shows 0 rather than reading an entry that is not there.
                if (_instantDeliveryButtonCostText)
                    _instantDeliveryButtonCostText->SetText(
                        instant.CostData().empty() ? std::string("0")
                                                   : std::to_string(instant.CostData().front().Cost));
            } else {
                if (_delivery) _delivery->ShowUpgradeAvailable(next->DeliveryTimeSeconds());
                Show(_purchaseButton, true);
                Show(_instantDeliveryButton, false);
                Show(_speedUpButton, false);
                // The callback takes no level or price with it; Purchase reads both again at the
                // moment of the tap.
                if (_purchaseButton) _purchaseButton->Setup(next->UpgradeCost(), [this] { Purchase(); });
            }
        } else {
            Show(_purchaseButton, false);
            Show(_instantDeliveryButton, false);
            Show(_speedUpButton, false);
            if (_delivery) _delivery->ShowMaxLevel();
            Show(_completedPanel, true);
        }
        // Level 0 and the top level are the two ends of the scale on which the bars' ratios are
        // measured.
        if (_stats)
            _stats->DisplayUpgradeImprovements(current, next, dataSet.GetWorkstationData(0),
                                               dataSet.GetWorkstationData(dataSet.MaxLevel()));
    } catch (const std::exception& e) {
        // The error ends here, so it does not travel on into the caller, which can be the event
        // bus through HandleDelivered.
        engine::Log::Error(std::string("[WorkstationUpgradeInfoPanel] The panel could not be refreshed: ") +
                           e.what());
    }
}

// Reads the level anew, as it may have changed since the button was set up. At the top level there
// is no next data, and the event carries an empty cost. The closing refresh shows whatever the
// listeners have changed by then.
void WorkstationUpgradeInfoPanel::Purchase() {
    if (!_catalogueData || !_catalogueData->DataSet || !_workstationSaveData) return;
    const auto& dataSet = *_catalogueData->DataSet;
    const int level = _workstationSaveData->GetWorkstationLevel(dataSet.Id(), _activePetShopKey);
    auto* next = level < dataSet.MaxLevel() ? dataSet.GetWorkstationData(level + 1) : nullptr;
    if (auto* bus = Bus()) {
        Events::UpgradePurchasedEvent purchased(_catalogueData->DataSet, _activePetShopKey,
                                                next ? next->UpgradeCost() : Currencies::Cost{});
        bus->DispatchEvent(purchased);
    }
    RefreshState();
}

// Builds its request as Purchase does, but with the instant price. It does not redraw:
// HandleDelivered does that once the delivery is announced.
void WorkstationUpgradeInfoPanel::InstantDelivery() {
    if (!_catalogueData || !_catalogueData->DataSet || !_workstationSaveData) return;
    const auto& dataSet = *_catalogueData->DataSet;
    const int level = _workstationSaveData->GetWorkstationLevel(dataSet.Id(), _activePetShopKey);
    auto* next = level < dataSet.MaxLevel() ? dataSet.GetWorkstationData(level + 1) : nullptr;
    if (auto* bus = Bus()) {
        Events::UpgradeInstantDeliveryRequestEvent request(
            _catalogueData->DataSet, _activePetShopKey,
            next ? next->InstantDeliveryCost() : Currencies::Cost{});
        bus->DispatchEvent(request);
    }
}

// Runs when the button reports its reward as claimed, so the request names the station and the
// shop but carries no cost.
void WorkstationUpgradeInfoPanel::SpeedUp() {
    if (!_catalogueData || !_catalogueData->DataSet) return;
    if (auto* bus = Bus()) {
        Events::UpgradeBoostRequestEvent request(_catalogueData->DataSet, _activePetShopKey);
        bus->DispatchEvent(request);
    }
}

void WorkstationUpgradeInfoPanel::Tick(float deltaTime) {
    if (_isUpgrading && !_activePetShopKey.empty() && _delivery) _delivery->Tick(deltaTime);
}

// May run more than once, since OnDestroy calls it as well; the flag makes a later call skip the
// removal. The bus was given a pointer to this panel, so the listener has to go before the panel
// does.
void WorkstationUpgradeInfoPanel::Dispose() {
    if (_listening) {
        if (auto* bus = Bus())
            bus->RemoveEventListener<Gameplay::Events::UpgradeDeliveredEvent>(
                this, &WorkstationUpgradeInfoPanel::HandleDelivered);
        _listening = false;
    }
    // Drops the link to the button, whose callback captures this panel.
    _speedUpConnection = {};
}

}  // namespace Voredude::Idle::UI::Upgrade

/*
 * Runs the column of station tabs, from the marker looks up to selection, recommendation and
 * scrolling. UpgradeCatalogue::Setup binds one catalogue item to each tab slot, connects to the
 * tabs' signals and to the purchase and delivery events, and draws through UpdateTabs. A
 * selection, by click or from code, passes through WorkstationUpgradeTab::Select, whose signal
 * makes the catalogue deselect the former tab and emit OnItemSelected. Levels and pending upgrades
 * are read from the save data at each refresh. Items, recommendations and save data are held by
 * pointer, so they must outlive the catalogue's use of them.
 */
#include "ui/idle/upgrades/UpgradeCatalogue.h"

#include <algorithm>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/upgrades/UpgradeRequestEvents.h"
#include "level/rules/events/UpgradeEvents.h"
#include "level/workstations/WorkstationDataSet.h"
#include "level/workstations/save/UpgradeSaveData.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Idle::UI::Upgrade {

using ServiceLocator::GameServices;
namespace tw = engine::tween;

// Passing null switches all the looks off, which is how a step still to do is drawn. A look
// already in the wanted state is left alone.
void WorkstationUpgradeNodeView::Show(engine::GameObject* shown) {
    for (auto* look : {_inProgressNodeGO, _completedNodeGO, _maxNodeGO})
        if (look && look->ActiveSelf() != (look == shown)) look->SetActive(look == shown);
}

void WorkstationUpgradeTabView::SelectedAnim() {
    if (!_tabVisualRect) return;
    auto* visual = &_tabVisualRect->GetGameObject();
    // A slide cut short may have left the tab off its place, so it starts again from the rest
    // position.
    _tabVisualRect->SetAnchoredPosition({0, 0});
    if (_selectedOutlineGO) _selectedOutlineGO->SetActive(true);
    // The old sequence must stop first, or two of them would pull at the same scale, position and
    // colour.
    _currentSequence.Kill();
    _currentSequence = tw::NewSequence();
    // The two scalings run one after the other, 0 to 0.2 s up and 0.2 to 0.4 s back. The slide is
    // inserted at 0.3 s, so it overlaps the end of the shrinking and, with the default time of
    // 0.25 s, finishes at 0.55 s.
    _currentSequence.Append(tw::Scale(visual, _tabSelectedScale, 0.2f).SetEase(tw::Ease::OutQuad))
        .Append(tw::Scale(visual, 1.0f, 0.2f).SetEase(tw::Ease::OutQuad))
        .Insert(
            0.3f,
            tw::AnchorPos(_tabVisualRect, _tabSelectedOffset, _tabSelectedTime).SetEase(tw::Ease::OutBack));
    if (_tabVisualImage) {
        // The tint follows the same beat as the scaling: in by 0.2 s, back to white by 0.4 s.
        _currentSequence
            .Insert(0, tw::ColorTo(_tabVisualImage, _tabSelectTint, 0.2f).SetEase(tw::Ease::OutQuad))
            .Insert(0.2f,
                    tw::ColorTo(_tabVisualImage, engine::Color::White(), 0.2f).SetEase(tw::Ease::OutQuad));
    }
}

void WorkstationUpgradeTabView::DeselectAnim() {
    if (!_tabVisualRect) return;
    if (_selectedOutlineGO) _selectedOutlineGO->SetActive(false);
    _currentSequence.Kill();
    _currentSequence = tw::NewSequence();
    // Everything starts at 0 and heads for the rest state from wherever it stands, so a tab
    // deselected in the middle of its selection animation still ends up unscaled, white and in
    // place.
    _currentSequence
        .Append(tw::AnchorPos(_tabVisualRect, {0, 0}, _tabSelectedTime).SetEase(tw::Ease::OutBack))
        .Insert(0, tw::Scale(&_tabVisualRect->GetGameObject(), 1.0f, 0.2f).SetEase(tw::Ease::OutQuad));
    if (_tabVisualImage)
        _currentSequence.Insert(
            0, tw::ColorTo(_tabVisualImage, engine::Color::White(), 0.2f).SetEase(tw::Ease::OutQuad));
}

bool WorkstationUpgradeTabView::UpdateInfo(const std::string& id, bool isUpgrading, int currentLevel,
                                           int maxLevel, bool isRecommended) {
    // Checked before anything is touched, so a refused update leaves the tab exactly as it was.
    if (static_cast<int>(_nodes.size()) < maxLevel) {
        engine::Log::Error("Cannot show all upgrade markers for '" + id +
                           "', because there are too many levels");
        return false;
    }
    // The catalogue's name of the station, shown as written.
    if (_name) _name->SetText(Gameplay::UI::LocalizedText(CatalogScreenTableReference, id, id));
    const int count = static_cast<int>(_nodes.size());
    // At or above the top level the recommendation and a running upgrade no longer matter: each
    // visible marker takes the max look and the max label replaces the recommended one.
    if (currentLevel >= maxLevel) {
        for (int i = 0; i < count; ++i) {
            auto* node = _nodes[static_cast<size_t>(i)];
            if (!node) continue;
            node->GetGameObject().SetActive(i < maxLevel);
            node->ShowMaxNode();
        }
        ShowMaxLabel();
        return true;
    }
    // Marker i stands for the step from level i to i + 1. With 8 markers, a top level of 5 and
    // level 2 being upgraded, markers 0 and 1 are completed, 2 is in progress, 3 and 4 are to do,
    // and 5 to 7 are hidden.
    for (int i = 0; i < count; ++i) {
        auto* node = _nodes[static_cast<size_t>(i)];
        if (!node) continue;
        node->GetGameObject().SetActive(i < maxLevel);
        if (i < currentLevel)
            node->ShowCompletedNode();
        else if (i == currentLevel && isUpgrading)
            node->ShowInProgressNode();
        else
            node->ShowDefaultNode();
    }
    if (isRecommended)
        ShowRecommendedLabel();
    else
        HideLabel();
    return true;
}

// Each of the three label methods sets both objects, so the two labels never show together
// whatever was there before.
void WorkstationUpgradeTabView::ShowRecommendedLabel() {
    if (_recommendedLabelGO) _recommendedLabelGO->SetActive(true);
    if (_maxlabelGO) _maxlabelGO->SetActive(false);
}
void WorkstationUpgradeTabView::ShowMaxLabel() {
    if (_recommendedLabelGO) _recommendedLabelGO->SetActive(false);
    if (_maxlabelGO) _maxlabelGO->SetActive(true);
}
void WorkstationUpgradeTabView::HideLabel() {
    if (_recommendedLabelGO) _recommendedLabelGO->SetActive(false);
    if (_maxlabelGO) _maxlabelGO->SetActive(false);
}

// Keeps the item's address, so the vector it sits in must not be reallocated or destroyed while
// the tab is in use. A repeated Setup swaps the data but keeps the one click listener.
void WorkstationUpgradeTab::Setup(const CatalogueItemData& item, SaveService::SaveData& saveData) {
    _catalogueData = &item;
    _upgradeSaveData = saveData.GetData<Gameplay::Save::UpgradeSaveData>();
    _workstationSaveData = saveData.GetData<Gameplay::Save::WorkstationSaveData>();
    if (_button && !_clickListener) _clickListener = _button->OnClick().AddListener([this] { Select(); });
}

std::string WorkstationUpgradeTab::Id() const {
    return _catalogueData && _catalogueData->DataSet ? _catalogueData->DataSet->Id() : std::string();
}

// The animation plays on each call, even for the tab already selected; the catalogue's handler is
// what ignores the repeat.
void WorkstationUpgradeTab::Select() {
    if (_visual) _visual->SelectedAnim();
    OnSelected.Emit(this, _catalogueData);
}

void WorkstationUpgradeTab::Deselect() {
    if (_visual) _visual->DeselectAnim();
}

void WorkstationUpgradeTab::UpdateVisual(bool isRecommended) {
    if (!_catalogueData || !_catalogueData->DataSet || !_visual || !_workstationSaveData) return;
    auto* shops = GameServices::GetService<PetShop::IPetShopDataProvider>();
    auto* shop = shops ? shops->ActivePetShop() : nullptr;
    const std::string key = shop ? shop->PetShopKeyText() : std::string();
    const auto& dataSet = *_catalogueData->DataSet;
    // Both lookups take the shop's key as well as the station's id, because the same station can
    // have a different state in another shop.
    const bool upgrading = _upgradeSaveData && _upgradeSaveData->HasUpgrade(dataSet.Id(), key);
    const int level = _workstationSaveData->GetWorkstationLevel(dataSet.Id(), key);
    _visual->UpdateInfo(dataSet.Id(), upgrading, level, dataSet.MaxLevel(), isRecommended);
}

void WorkstationUpgradeTab::OnDestroy() {
    // The click listener captures this, so it must not stay on the button after the tab is gone.
    if (_button && _clickListener) _button->OnClick().RemoveListener(_clickListener);
    _clickListener = 0;
}

void UpgradeRecommendation::Setup(std::string petShopKey, const UpgradeRecommendationData* data,
                                  const std::vector<CatalogueItemData>* items,
                                  Gameplay::Save::UpgradeSaveData* upgradeSaveData,
                                  Gameplay::Save::WorkstationSaveData* workstationSaveData) {
    _petShopKey = std::move(petShopKey);
    _recommendationData = data;
    _itemDataCollection = items;
    _upgradeSaveData = upgradeSaveData;
    _workstationSaveData = workstationSaveData;
}

std::string UpgradeRecommendation::GetRecommendation() const {
    if (!_recommendationData || !_itemDataCollection || !_workstationSaveData) return {};
    // The designer's list is the outer loop, so its order decides; the order of the stations in
    // the catalogue doesn't.
    for (const auto& entry : *_recommendationData) {
        if (!entry.Data) continue;
        for (const auto& item : *_itemDataCollection) {
            const auto* dataSet = item.DataSet.get();
            if (!dataSet) continue;
            // Reached or on its way: the pending upgrade's level counts as reached.
            int reference = _workstationSaveData->GetWorkstationLevel(dataSet->Id(), _petShopKey);
            // With level 2 reached and level 3 on its way, the reference becomes 3 and the search
            // starts at 4. An entry for level 3 is then passed over, while one for level 4
            // recommends the station.
            Gameplay::Save::UpgradeSaveData::Data pending;
            if (_upgradeSaveData && _upgradeSaveData->TryGetUpgrade(dataSet->Id(), _petShopKey, pending))
                reference = pending.Level;
            const auto& levels = dataSet->Datas();
            // Levels are matched by the address of their data, not by number, and any level ahead
            // counts, not just the next one. The index runs up to MaxLevel inclusive, so Datas
            // needs an element for that level too.
            for (int level = reference + 1; level <= dataSet->MaxLevel(); ++level)
                if (levels[static_cast<size_t>(level)].get() == entry.Data) return dataSet->Id();
        }
    }
    return {};
}

void UpgradeCatalogue::Setup(const std::string& petShopKey, const std::vector<CatalogueItemData>& items,
                             const UpgradeRecommendationData& recommendationData,
                             SaveService::SaveData& saveData) {
    // Drops the connections and event listeners of an earlier Setup, which would otherwise refresh
    // and select twice.
    Dispose();
    _catalogueDataItems = &items;
    _upgradeRecommendation.Setup(petShopKey, &recommendationData, &items,
                                 saveData.GetData<Gameplay::Save::UpgradeSaveData>(),
                                 saveData.GetData<Gameplay::Save::WorkstationSaveData>());
    if (_items.empty() || _items.size() < items.size())
        engine::Log::Error("[UpgradeCatalogue] " + std::to_string(_items.size()) + " tab slots for " +
                           std::to_string(items.size()) + " stations: the stations beyond are not shown");
    // Tabs and stations are paired by index, so the shorter list sets the limit: 3 slots for 5
    // stations give 3 tabs.
    _setUpTabs = std::min(items.size(), _items.size());
    if (_scrollRect && _scrollRect->Content()) {
        auto* content = _scrollRect->Content();
        // Only the height follows the tabs: six at the default 150 give 900. Vertical position 1
        // is the top of the column.
        content->SetSizeDelta({content->SizeDelta().x, _tabHeight * static_cast<float>(_setUpTabs)});
        _scrollRect->SetVerticalNormalizedPosition(1);
    }
    for (size_t i = 0; i < _setUpTabs; ++i) {
        auto* tab = _items[i];
        if (!tab) continue;
        tab->Setup(items[i], saveData);
        // These are scoped connections, so clearing the vector in Dispose is enough to disconnect
        // them.
        _tabConnections.emplace_back(
            tab->OnSelected.Connect([this](WorkstationUpgradeTab* selected, const CatalogueItemData* item) {
                HandleTabSelected(selected, item);
            }));
    }
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->AddEventListener<Events::UpgradePurchasedEvent>(this, &UpgradeCatalogue::HandlePurchased);
        bus->AddEventListener<Gameplay::Events::UpgradeDeliveredEvent>(this,
                                                                       &UpgradeCatalogue::HandleDelivered);
        // Set only when a bus was there to register with, so Dispose doesn't try to remove
        // listeners that were never added.
        _listening = true;
    }
    UpdateTabs();
}

void UpgradeCatalogue::Dispose() {
    if (_listening) {
        if (auto* bus = GameServices::GetService<IEventManager>()) {
            bus->RemoveEventListener<Events::UpgradePurchasedEvent>(this, &UpgradeCatalogue::HandlePurchased);
            bus->RemoveEventListener<Gameplay::Events::UpgradeDeliveredEvent>(
                this, &UpgradeCatalogue::HandleDelivered);
        }
        _listening = false;
    }
    _tabConnections.clear();
}

void UpgradeCatalogue::UpdateTabs() {
    // Worked out anew each time, because a purchase can put the recommended level on its way and
    // move the suggestion to another station.
    const std::string recommended = _upgradeRecommendation.GetRecommendation();
    _recommendedItem = nullptr;
    for (size_t i = 0; i < _items.size(); ++i) {
        auto* tab = _items[i];
        if (!tab) continue;
        // Slots beyond the set-up ones have no item to show, so they are hidden.
        if (i >= _setUpTabs) {
            tab->GetGameObject().SetActive(false);
            continue;
        }
        const bool isRecommended = !recommended.empty() && tab->Id() == recommended;
        if (isRecommended) _recommendedItem = tab;
        tab->GetGameObject().SetActive(true);
        tab->UpdateVisual(isRecommended);
    }
}

// Selecting the current tab again emits nothing. Otherwise _selectedTab is updated before the
// Emit, so a listener that asks SelectedTab already gets the new one.
void UpgradeCatalogue::HandleTabSelected(WorkstationUpgradeTab* tab, const CatalogueItemData* item) {
    if (tab == _selectedTab) return;
    if (_selectedTab) _selectedTab->Deselect();
    _selectedTab = tab;
    OnItemSelected.Emit(item);
}

// Returns the tab so the caller can go on working with it, or null, with the selection unchanged,
// when no set-up tab has this id.
WorkstationUpgradeTab* UpgradeCatalogue::SelectItem(const std::string& id) {
    for (size_t i = 0; i < _setUpTabs; ++i) {
        auto* tab = _items[i];
        if (tab && tab->IsSetUp() && tab->Id() == id) {
            SelectItem(tab);
            return tab;
        }
    }
    return nullptr;
}

// Scrolling happens only on this path: a clicked tab goes straight to Select and the column stays
// where it is.
void UpgradeCatalogue::SelectItem(WorkstationUpgradeTab* tab) {
    if (!tab) return;
    ScrollToTab(tab);
    tab->Select();
}

// Falls back to the first slot when nothing is recommended; with no tabs set up it does nothing.
void UpgradeCatalogue::SelectBetterItem() {
    if (_recommendedItem)
        SelectItem(_recommendedItem);
    else if (!_items.empty() && _setUpTabs > 0)
        SelectItem(_items.front());
}

void UpgradeCatalogue::ScrollToTab(WorkstationUpgradeTab* tab) {
    if (!tab || !_scrollRect || !_scrollRect->Content() || !_maskTransform) return;
    const auto tabIndex = std::find(_items.begin(), _items.end(), tab) - _items.begin();
    const float content = _scrollRect->Content()->Size().y;
    const float window = _maskTransform->Size().y;
    // A column no taller than its window has nowhere to scroll (and the offset would divide by 0).
    if (content - window <= 0.5f) return;
    // Counts on tabs of one height stacked without gaps, in slot order, as the content height in
    // Setup does.
    const float tabCentre = (static_cast<float>(tabIndex) + 0.5f) * _tabHeight;  // from the top
    const float current = _scrollRect->VerticalNormalizedPosition();
    // Position 1 is the top and 0 the bottom, hence 1 - current. With content 1500, window 600 and
    // the column at the top, the window's centre is at 300. Tab 5 has its centre at 825, so the
    // position moves from 1 by 525 / 900 to about 0.42, which puts the window's centre at 825.
    const float windowCentre = (1 - current) * (content - window) + window / 2;
    // Tabs near the ends can't be centred: for tab 0 in that example the sum gives 1.25, and the
    // clamp keeps the column at its top.
    const float next = std::clamp(current - (tabCentre - windowCentre) / (content - window), 0.0f, 1.0f);
    _scrollRect->SetVerticalNormalizedPosition(next);
}

}  // namespace Voredude::Idle::UI::Upgrade

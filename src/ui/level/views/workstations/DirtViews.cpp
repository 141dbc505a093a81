/*
 * Shows wear on stations: dirt overlays for a service station and emptying shelves for a shop.
 * Both views follow the same path: Bind waits for the station's set-up, finds its cleanable part
 * and calls Subscribe, which connects only while the view is active and enabled. Disabling drops
 * those connections and enabling restores them, while the set-up connection lasts until the view
 * is destroyed or bound again. From then on each dirty or stock signal redraws the picture from
 * the station's current numbers.
 */
#include "ui/level/views/workstations/DirtViews.h"

#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "level/stations/services/PetServiceStation.h"
#include "level/stations/shop/ShopStation.h"
#include "level/workstations/CleanableBase.h"
#include "level/workstations/ICleanable.h"
#include "level/workstations/WorkstationData.h"

namespace Voredude::Gameplay::Workstations::View {

void AddonDirt::SetActive(bool active) const {
    if (AddonDirtSprite) AddonDirtSprite->SetActive(active);
}

// --- Dirt of a service station.

void CleanableView::Bind(Stations::PetServiceStation* station) {
    _petServiceStation = station;
    _stationLife = station;
    // Binding again must drop the previous station's set-up signal, or that station could still
    // trigger this view.
    _stationSetup.Disconnect();
    if (station == nullptr) return;
    auto take = [this] {
        if (!_stationLife.IsAlive()) return;
        _cleanable = _petServiceStation->Cleanable();
        Subscribe();
    };
    _stationSetup = station->OnSetup.Connect(take);
    // Data that is already present means set-up has happened, so the cleanable part is taken now
    // instead of waiting for the signal.
    if (station->Data() != nullptr) take();
}

void CleanableView::OnEnable() {
    Subscribe();
}

void CleanableView::OnDisable() {
    _dirtyChanged.Disconnect();
}

void CleanableView::OnDestroy() {
    _dirtyChanged.Disconnect();
    _stationSetup.Disconnect();
}

// Called from both set-up and OnEnable, in either order. Dropping the old connection first leaves
// at most one, and a call that comes while the view is disabled is made up for by OnEnable.
void CleanableView::Subscribe() {
    _dirtyChanged.Disconnect();
    if (_cleanable == nullptr || !IsActiveAndEnabled()) return;
    _dirtyChanged =
        _cleanable->OnDirtyChanged().Connect([this](bool isDirty) { HandleDirtyChanged(isDirty); });
}

// A missing or destroyed station counts as level 0.
int CleanableView::StationLevel() const {
    return _petServiceStation && _stationLife.IsAlive() ? _petServiceStation->Level() : 0;
}

void CleanableView::HandleDirtyChanged(bool isDirty) {
    if (_dirtView) _dirtView->SetActive(isDirty);
    const int uses =
        _petServiceStation && _stationLife.IsAlive() ? _petServiceStation->UsesSinceLastCleaning() : 0;
    EvaluateDirtyLevel(isDirty, uses);
}

void CleanableView::ForceMaxDirtyLevel() {
    if (_dirtView) _dirtView->SetActive(true);
    if (_dirtyLevels.empty()) return;
    // 2 is also the highest level EvaluateDirtyLevel chooses.
    _currentDirtyLevel = 2;
    EnableDirtyLevels(_currentDirtyLevel);
}

// One use while still clean gives level 1, and three uses while dirty give level 2. Dirty with no
// uses counted keeps the last level, and clean with no uses clears everything.
void CleanableView::EvaluateDirtyLevel(bool isDirty, int uses) {
    if (uses >= 1) {
        _currentDirtyLevel = isDirty ? 2 : 1;
        EnableDirtyLevels(_currentDirtyLevel);
    } else if (isDirty) {
        EnableDirtyLevels(_currentDirtyLevel);
    } else {
        DisableDirtyLevels();
    }
}

// Levels add up: level 1 switches on overlays 0 and 1. Nothing is switched off among them here;
// DisableDirtyLevels does that.
void CleanableView::EnableDirtyLevels(int level) {
    if (_dirtyLevels.empty()) return;
    for (int i = 0; i < static_cast<int>(_dirtyLevels.size()); ++i)
        if (i <= level && _dirtyLevels[i]) _dirtyLevels[i]->SetActive(true);
    const int stationLevel = StationLevel();
    // Dirt on an addon appears only once the station has reached that addon's level: at station
    // level 3, addons of levels 2 and 3 show dirt and one of level 4 does not.
    for (const auto& dirt : _addonDirt) dirt.SetActive(stationLevel >= dirt.AddonLevel);
}

void CleanableView::DisableDirtyLevels() {
    for (const auto& dirt : _addonDirt) dirt.SetActive(false);
    for (auto* level : _dirtyLevels)
        if (level) level->SetActive(false);
}

// --- Stock of a shop.

void ReffilableSprites::SetSprite(int index) {
    // Must come before the clamp, whose upper bound would be -1 for an empty list. With four
    // pictures, index 7 becomes 3 and -1 becomes 0.
    if (Sprites.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(Sprites.size()) - 1);
    CurrentIndex = index;
    if (Renderer) Renderer->SetSprite(Sprites[index]);
}

void RefillableView::Bind(Stations::ShopStation* shop) {
    _shopStation = shop;
    _stationLife = shop;
    _stationSetup.Disconnect();
    if (shop == nullptr) return;
    auto take = [this] {
        if (!_stationLife.IsAlive()) return;
        // The shop's empty shelf is the cleanable part on its object.
        _cleanable = _shopStation->GetGameObject().GetComponent<CleanableBase>();
        Subscribe();
    };
    _stationSetup = shop->OnSetup.Connect(take);
    if (shop->Data() != nullptr) take();
}

void RefillableView::OnEnable() {
    Subscribe();
}

void RefillableView::OnDisable() {
    _dirtyChanged.Disconnect();
    _stockChanged.Disconnect();
}

void RefillableView::OnDestroy() {
    // Reuses the disable step to end both the dirty and the stock connection.
    OnDisable();
    _stationSetup.Disconnect();
}

void RefillableView::Subscribe() {
    _dirtyChanged.Disconnect();
    _stockChanged.Disconnect();
    if (!IsActiveAndEnabled()) return;
    if (_cleanable)
        _dirtyChanged = _cleanable->OnDirtyChanged().Connect([this](bool isEmpty) {
            if (_dirtView) _dirtView->SetActive(isEmpty);
            UpdateStock();
        });
    // Stock is followed even when the shop has no cleanable part.
    if (_shopStation && _stationLife.IsAlive())
        _stockChanged = _shopStation->OnStockChanged.Connect([this](int) { UpdateStock(); });
}

// Items sold are derived from what is left: a capacity of 5 with 3 in stock gives 2. Stock above
// the capacity gives 0, not a negative picture index.
int RefillableView::PurchasedItems() const {
    if (_shopStation == nullptr || !_stationLife.IsAlive()) return 0;
    const auto* data = _shopStation->ShopData();
    if (data == nullptr) return 0;
    return std::max(0, data->UsesBeforeGettingEmpty() - _shopStation->Stock());
}

void RefillableView::UpdateStock() {
    if (!_stationLife.IsAlive()) return;
    // For a shop, dirty means empty, and this takes priority over the count of sold items.
    if (_cleanable && _cleanable->IsDirty()) {
        DisableDirtyLevels();
        return;
    }
    EnableDirtyLevels(PurchasedItems());
}

void RefillableView::EnableDirtyLevels(int level) {
    for (auto& shelf : _refillableSprites) {
        const int pictures = static_cast<int>(shelf.Sprites.size());
        if (level >= pictures) {
            shelf.SetSprite(pictures - 1);
            return;
        }
        // The number sold is used directly as the picture index, so picture 0 is the full shelf.
        shelf.SetSprite(level);
    }
}

void RefillableView::DisableDirtyLevels() {
    // Empty: every shelf shows its last picture.
    for (auto& shelf : _refillableSprites) shelf.SetSprite(static_cast<int>(shelf.Sprites.size()) - 1);
}

}  // namespace Voredude::Gameplay::Workstations::View

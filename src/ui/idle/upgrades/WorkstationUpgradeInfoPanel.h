#pragma once
// The upgrade screen's information panel for the selected workstation: its name and picture, its
// stats now against the next level and the top level, and one of three states: an upgrade to buy
// (price and delivery time), an upgrade on its way (countdown with a bar, instant delivery for
// its price, a speed-up for an advertisement), or the workstation complete. Its three actions are
// the upgrade requests on the event bus.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "ui/idle/upgrades/UpgradeCatalogue.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace Voredude::UI {
class CostButton;
class RewardedAdButton;
class TimeLabel;
}  // namespace Voredude::UI
namespace Voredude::Gameplay::Workstations {
class WorkstationData;
class WorkstationStat;
}  // namespace Voredude::Gameplay::Workstations

namespace Voredude::Idle::UI::Upgrade {

class DeliveryCounter : public engine::Behaviour {
public:
    ::Voredude::UI::TimeLabel* _timeLabel = nullptr;
    engine::ui::Image* _progressSlider = nullptr;  // filled 0 to 1
    // The bar shows 1 − remaining ÷ total (0 to 1; an empty bar without a total).
    void UpdateTime(int totalTime, int remaining);
    float Progress() const { return _progress; }

private:
    float _progress = 0;
};

class CatalogueItemDelivery : public engine::Behaviour {
public:
    DeliveryCounter* _deliveryCounter = nullptr;
    engine::GameObject* _maxLevelPanel = nullptr;
    engine::GameObject* _upgradeAvailablePanel = nullptr;
    engine::GameObject* _upgradingPanel = nullptr;
    ::Voredude::UI::TimeLabel* _deliveryTimeText = nullptr;

    void Setup(SaveService::SaveData& saveData);
    void ShowUpgradeAvailable(int deliveryTimeInSeconds);
    void ShowUpgradeInProgress(const std::string& id, const std::string& petShopKey,
                               int deliveryTimeInSeconds);
    void ShowMaxLevel();
    void Tick(float deltaTime);

private:
    void ShowOnly(engine::GameObject* panel);

    std::string _id, _petShopKey;
    int _deliveryTimeInSeconds = 0;
    int _lastRemainingSeconds = 0;
    Gameplay::Save::UpgradeSaveData* _upgradeSaveData = nullptr;
};

class WorkstationStatDisplay : public engine::Behaviour {
public:
    static constexpr const char* MaxTag = " (MAX)";
    static constexpr const char* CatalogScreenTableReference = "CatalogScreen";
    // The next value's mark: an arrow picture, then the value.
    static std::string StatUpgradeFormat(const std::string& next);

    engine::ui::Text* _label = nullptr;
    engine::ui::Text* _stat = nullptr;
    engine::ui::Text* _icon = nullptr;
    engine::ui::Image* _current = nullptr;
    engine::ui::Image* _upgrade = nullptr;
    engine::Color _nextLevelColor{0.18f, 0.62f, 0.33f, 1};
    engine::Color _maxedProgressBarFill{1.0f, 0.74f, 0.22f, 1};
    engine::Color _intermediateProgressBarFill{0.22f, 0.55f, 0.60f, 1};

    void DisplayStat(const std::string& statKey, const std::string& icon, const std::string& statAsString);
    void DisplayMaxedStat(const std::string& statKey, const std::string& icon,
                          const std::string& statAsString);
    void DisplayProgress(const std::string& statKey, const std::string& icon, const std::string& statAsString,
                         const std::string& nextAsString, float currentRatio, float nextRatio);

private:
    void Name(const std::string& statKey, const std::string& icon);
};

class CatalogueItemStats : public engine::Behaviour {
public:
    std::vector<WorkstationStatDisplay*> _displays;
    // Rows for the current level's visible stats (hidden ones and those equal at level 0 and at
    // the top are left out): maxed, unchanged by the next level, or current → next.
    void DisplayUpgradeImprovements(Gameplay::Workstations::WorkstationData* currentLevel,
                                    Gameplay::Workstations::WorkstationData* nextLevel,
                                    Gameplay::Workstations::WorkstationData* minLevel,
                                    Gameplay::Workstations::WorkstationData* maxLevel);
    size_t ShownRows() const { return _shown; }

private:
    size_t _shown = 0;
};

class WorkstationUpgradeInfoPanel : public engine::Behaviour {
public:
    static constexpr const char* CatalogScreenTableReference = "CatalogScreen";
    static constexpr const char* TransactionSource = "WorkstationUpgrade";

    engine::ui::Text* _title = nullptr;
    engine::GameObject* _pictureSlot = nullptr;
    CatalogueItemStats* _stats = nullptr;
    CatalogueItemDelivery* _delivery = nullptr;
    engine::ui::Text* _maxTitle = nullptr;
    engine::GameObject* _completedPanel = nullptr;
    ::Voredude::UI::CostButton* _purchaseButton = nullptr;
    ::Voredude::UI::CostButton* _instantDeliveryButton = nullptr;
    engine::ui::Text* _instantDeliveryButtonCostText = nullptr;
    ::Voredude::UI::RewardedAdButton* _speedUpButton = nullptr;

    void Setup(const std::string& petShopKey, SaveService::SaveData& saveData);
    void SetupItem(const CatalogueItemData* item);
    void RefreshState();
    void Tick(float deltaTime);
    void Dispose();

    const CatalogueItemData* Item() const { return _catalogueData; }
    bool IsUpgrading() const { return _isUpgrading; }

protected:
    void OnDestroy() override { Dispose(); }

private:
    void HandleDelivered(Gameplay::Events::UpgradeDeliveredEvent*) { RefreshState(); }
    void Purchase();
    void InstantDelivery();
    void SpeedUp();

    const CatalogueItemData* _catalogueData = nullptr;
    Gameplay::Save::UpgradeSaveData* _upgradeSaveData = nullptr;
    Gameplay::Save::WorkstationSaveData* _workstationSaveData = nullptr;
    std::string _activePetShopKey;
    bool _isUpgrading = false;
    bool _listening = false;
    engine::ScopedConnection _speedUpConnection;
};

}  // namespace Voredude::Idle::UI::Upgrade

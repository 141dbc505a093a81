#pragma once
// The upgrade screen's column of workstation tabs, one per station of the shop's catalogue: the
// station's name, one marker per upgrade step (done, in delivery, to do, or all at the top), and
// the recommended label on the station the designer's list suggests next. One tab is selected at
// a time; purchases and deliveries refresh the markers while the screen is open.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "idle/petshop/PetShopData.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine::ui
namespace Voredude::SaveService {
class SaveData;
}
namespace Voredude::Dialogues {
class TutorialHighlight;
}
namespace Voredude::Gameplay::Save {
class UpgradeSaveData;
class WorkstationSaveData;
}  // namespace Voredude::Gameplay::Save
namespace Voredude::Gameplay::Events {
class UpgradeDeliveredEvent;
}
namespace Voredude::Idle::Events {
class UpgradePurchasedEvent;
}

namespace Voredude::Idle::UI::Upgrade {

using CatalogueItemData = PetShop::UpgradeCatalogueData::Item;
using UpgradeRecommendationData = std::vector<PetShop::UpgradeCatalogueData::Recommendation>;

// One marker of an upgrade step: exactly one of its three looks shows (none for a step to do).
class WorkstationUpgradeNodeView : public engine::Behaviour {
public:
    engine::GameObject* _inProgressNodeGO = nullptr;
    engine::GameObject* _completedNodeGO = nullptr;
    engine::GameObject* _maxNodeGO = nullptr;

    void ShowDefaultNode() { Show(nullptr); }
    void ShowInProgressNode() { Show(_inProgressNodeGO); }
    void ShowCompletedNode() { Show(_completedNodeGO); }
    void ShowMaxNode() { Show(_maxNodeGO); }

private:
    void Show(engine::GameObject* shown);
};

class WorkstationUpgradeTabView : public engine::Behaviour {
public:
    static constexpr const char* CatalogScreenTableReference = "CatalogScreen";

    // Designer fields: objects.
    engine::ui::RectTransform* _tabVisualRect = nullptr;
    engine::ui::Image* _tabVisualImage = nullptr;
    engine::GameObject* _selectedOutlineGO = nullptr;
    engine::GameObject* _maxlabelGO = nullptr;
    engine::GameObject* _recommendedLabelGO = nullptr;
    engine::ui::Text* _name = nullptr;
    std::vector<WorkstationUpgradeNodeView*> _nodes;
    // Designer fields: animation.
    engine::Vector2 _tabSelectedOffset{18, 0};
    float _tabSelectedScale = 1.08f;
    float _tabSelectedTime = 0.25f;
    engine::Color _tabSelectTint{0.80f, 0.95f, 0.93f, 1};

    void SelectedAnim();
    void DeselectAnim();
    // False (logged, look unchanged) when the view has fewer markers than the station has steps.
    bool UpdateInfo(const std::string& id, bool isUpgrading, int currentLevel, int maxLevel,
                    bool isRecommended);
    void ShowRecommendedLabel();
    void ShowMaxLabel();
    void HideLabel();

protected:
    void OnDestroy() override { _currentSequence.Kill(); }

private:
    engine::tween::Sequence _currentSequence;
};

class WorkstationUpgradeTab : public engine::Behaviour {
public:
    engine::Signal<WorkstationUpgradeTab*, const CatalogueItemData*> OnSelected;

    engine::ui::Button* _button = nullptr;
    WorkstationUpgradeTabView* _visual = nullptr;
    // On the tab's pressable visual.
    Dialogues::TutorialHighlight* _highlight = nullptr;

    void Setup(const CatalogueItemData& item, SaveService::SaveData& saveData);
    bool IsSetUp() const { return _catalogueData != nullptr; }
    const CatalogueItemData* Item() const { return _catalogueData; }
    // The data set's id ("" before set-up).
    std::string Id() const;
    void Select();
    void Deselect();
    void UpdateVisual(bool isRecommended);

protected:
    void OnDestroy() override;

private:
    const CatalogueItemData* _catalogueData = nullptr;
    Gameplay::Save::UpgradeSaveData* _upgradeSaveData = nullptr;
    Gameplay::Save::WorkstationSaveData* _workstationSaveData = nullptr;
    uint64_t _clickListener = 0;
};

// The designer's list of suggested levels: the first one still ahead of its station (neither
// reached nor on its way) names the station to recommend.
class UpgradeRecommendation {
public:
    void Setup(std::string petShopKey, const UpgradeRecommendationData* data,
               const std::vector<CatalogueItemData>* items, Gameplay::Save::UpgradeSaveData* upgradeSaveData,
               Gameplay::Save::WorkstationSaveData* workstationSaveData);
    // The recommended station's id, or "" when no entry qualifies.
    std::string GetRecommendation() const;

private:
    std::string _petShopKey;
    const UpgradeRecommendationData* _recommendationData = nullptr;
    const std::vector<CatalogueItemData>* _itemDataCollection = nullptr;
    Gameplay::Save::UpgradeSaveData* _upgradeSaveData = nullptr;
    Gameplay::Save::WorkstationSaveData* _workstationSaveData = nullptr;
};

class UpgradeCatalogue : public engine::Behaviour {
public:
    engine::Signal<const CatalogueItemData*> OnItemSelected;

    // Designer fields: the tab slots (at least as many as the catalogue has stations), the
    // scrolling column and its visible window.
    std::vector<WorkstationUpgradeTab*> _items;
    engine::ui::ScrollRect* _scrollRect = nullptr;
    engine::ui::RectTransform* _maskTransform = nullptr;
    float _tabHeight = 150;

    void Setup(const std::string& petShopKey, const std::vector<CatalogueItemData>& items,
               const UpgradeRecommendationData& recommendationData, SaveService::SaveData& saveData);
    void Dispose();
    WorkstationUpgradeTab* SelectItem(const std::string& id);
    void SelectItem(WorkstationUpgradeTab* tab);
    void SelectBetterItem();
    // Brings the tab's centre to the centre of the visible window; when the column is no taller
    // than the window nothing scrolls.
    void ScrollToTab(WorkstationUpgradeTab* tab);
    void UpdateTabs();

    WorkstationUpgradeTab* SelectedTab() const { return _selectedTab; }
    WorkstationUpgradeTab* RecommendedTab() const { return _recommendedItem; }

protected:
    void OnDestroy() override { Dispose(); }

private:
    void HandleTabSelected(WorkstationUpgradeTab* tab, const CatalogueItemData* item);
    void HandlePurchased(Events::UpgradePurchasedEvent*) { UpdateTabs(); }
    void HandleDelivered(Gameplay::Events::UpgradeDeliveredEvent*) { UpdateTabs(); }

    WorkstationUpgradeTab* _selectedTab = nullptr;
    WorkstationUpgradeTab* _recommendedItem = nullptr;
    const std::vector<CatalogueItemData>* _catalogueDataItems = nullptr;
    UpgradeRecommendation _upgradeRecommendation;
    std::vector<engine::ScopedConnection> _tabConnections;
    size_t _setUpTabs = 0;
    bool _listening = false;
};

}  // namespace Voredude::Idle::UI::Upgrade

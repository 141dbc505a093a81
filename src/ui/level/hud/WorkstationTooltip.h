#pragma once
// The tooltip of a workstation: its name (of the "CatalogScreen" table, by the data set's id),
// its icon, one marker per upgrade step (reached steps marked) and the stats of its level. The
// workstation view creates it, sets it up with the station's data set and level and updates the
// level; a tap on the station (TrySelectTooltipEvent through the tooltip selector) shows it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "ui/framework/tooltips/Tooltip.h"
#include "ui/level/views/StationIcons.h"
#include "ui/level/views/workstations/IWorkstationTooltip.h"

namespace engine::ui {
class Text;
}
namespace Voredude::Localization {
class ILocalizationService;
}
namespace Voredude::Gameplay::Workstations {
class WorkstationDataSet;
class WorkstationStat;
class WorkstationStatData;
}  // namespace Voredude::Gameplay::Workstations

namespace Voredude::Gameplay {

// One stat row of the station tooltip: the icon of the stat's kind and its text.
class StatUI : public engine::Behaviour {
public:
    void Setup(const Workstations::WorkstationStat* stat);
    void Refresh();
    const Workstations::WorkstationStat* Stat() const { return _stat; }

    // Designer fields.
    engine::ui::Text* _icon = nullptr;
    engine::ui::Text* _valueText = nullptr;

private:
    const Workstations::WorkstationStat* _stat = nullptr;
};

// The picture of a station: its data's icon, else the one of its kind.
std::string StationSprite(const Workstations::WorkstationDataSet& dataSet);

}  // namespace Voredude::Gameplay

namespace Voredude::Gameplay::UI {

// The markers of the upgrade steps, a plain part of the tooltip.
struct TooltipLevelMarkers {
    std::vector<engine::ui::Text*> _markers;
    std::string _defaultIcon = "lock";
    std::string _defaultReachedIcon = "star";
    std::string _clockIcon = "clock";

    void Setup(const Workstations::WorkstationDataSet& dataSet, bool isUpgrading, int currentLevel,
               int maxLevel);
    void SetLevel(int level, int maxLevel, const Workstations::WorkstationDataSet& dataSet);
    // The sprite a marker shows ("" for none).
    std::string MarkerSprite(size_t index) const;
};

class WorkstationTooltip : public Voredude::UI::Tooltip, public Workstations::View::IWorkstationTooltip {
public:
    static constexpr const char* CatalogScreenTableReference = "CatalogScreen";
    using StatTemplate = std::function<StatUI*(engine::GameObject* parent, int index)>;

    void Setup(std::shared_ptr<const Workstations::WorkstationDataSet> dataSet, int level) override;
    void SetLevel(int level) override;
    void Interact() override;

    const std::vector<StatUI*>& Stats() const { return _statUIs; }
    TooltipLevelMarkers& LevelMarkers() { return _levelMarkers; }

    // The built-in look: a card under `parent` (a screen canvas), hidden until shown; given a
    // target, it floats over the target's screen point and stays inside the screen.
    static WorkstationTooltip* Create(engine::GameObject* parent, engine::GameObject* target = nullptr);

    // Designer fields.
    engine::GameObject* _bottomRoot = nullptr;
    engine::ui::Text* _nameText = nullptr;
    engine::ui::Text* _serviceIcon = nullptr;
    // Upgrades:
    engine::GameObject* _upgradesRoot = nullptr;
    engine::ui::Text* _upgradesText = nullptr;
    TooltipLevelMarkers _levelMarkers;
    // Stats:
    engine::GameObject* _statsLayoutGroup = nullptr;
    StatTemplate _statTemplate;
    std::vector<std::shared_ptr<Workstations::WorkstationStatData>> _tooltipStatData;
    // Called after every change of content, so the card fits what it shows.
    std::function<void(WorkstationTooltip&)> _rebuildLayout;

    WorkstationTooltip();

private:
    void QueryStats(int level);
    void RebuildLayout();

    std::vector<const Workstations::WorkstationStat*> _stats;
    std::vector<StatUI*> _statUIs;
    std::shared_ptr<const Workstations::WorkstationDataSet> _dataSet;
    Localization::ILocalizationService* _localization = nullptr;
};

}  // namespace Voredude::Gameplay::UI

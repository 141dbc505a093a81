#pragma once
// What a workstation view asks of its station's tooltip (the level HUD owns the tooltip): the
// station's kind and level when it is set up, and each new level.
#include <memory>

namespace Voredude::Gameplay::Workstations {
class WorkstationDataSet;
}

namespace Voredude::Gameplay::Workstations::View {

class IWorkstationTooltip {
public:
    virtual ~IWorkstationTooltip() = default;
    virtual void Setup(std::shared_ptr<const WorkstationDataSet> dataSet, int level) = 0;
    virtual void SetLevel(int level) = 0;
};

}  // namespace Voredude::Gameplay::Workstations::View

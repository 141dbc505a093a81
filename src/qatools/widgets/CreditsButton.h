#pragma once
// One credits stepper row of the tester panel: the credit's name and value with steps of
// 1, 10, 100 and 1000 down and up. The panel draws it; the value is read again every
// `UpdateFrequency` seconds (real time) while the row is drawn.
#include <array>
#include <memory>
#include <string>

#include "qatools/panel/QAToolsBinders.h"

namespace Widgets::CreditsButton {

class CreditsButton {
public:
    static constexpr std::array<int, 4> MinusSteps{-1, -10, -100, -1000};
    static constexpr std::array<int, 4> PlusSteps{1, 10, 100, 1000};

    void Setup(std::shared_ptr<QAToolsPanel::QAToolsCreditsButtonInfo> info);
    void OnButtonClick(int step);
    void UpdateTextValue(double value);
    // Reads the value again when its time has come (or right after a step).
    void Refresh();

    const std::string& CreditName() const { return creditNameText; }
    const std::string& ValueText() const { return valueText; }

private:
    std::string creditNameText;
    std::string valueText;
    std::shared_ptr<QAToolsPanel::QAToolsCreditsButtonInfo> info;
    std::string creditId;
    double nextRefresh_ = -1;
};

}  // namespace Widgets::CreditsButton

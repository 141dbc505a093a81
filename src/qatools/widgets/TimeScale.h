#pragma once
// The "Time Scale" buttons of the tester panel: the rate of game time against real time.
namespace QAToolsPanel {
class QAToolsRegistry;
}

namespace QATools {

class TimeScale {
public:
    // Sets the running engine's time scale (negative scales count as 0).
    static void UnlockAll(float scale);
    // The ten "Time Scale" buttons.
    static void Declare(QAToolsPanel::QAToolsRegistry& registry);
};

}  // namespace QATools

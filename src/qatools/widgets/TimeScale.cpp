/*
 * Declares a row of buttons that all share one operation, UnlockAll, and differ only in caption,
 * colour and the scale passed as argument. Pressing one hands its scale to the engine's time.
 */
#include "qatools/widgets/TimeScale.h"

#include "engine/core/Engine.h"
#include "qatools/panel/QAToolsAttributes.h"

namespace QATools {

void TimeScale::UnlockAll(float scale) {
    engine::Time::SetTimeScale(scale);
}

void TimeScale::Declare(QAToolsPanel::QAToolsRegistry& r) {
    using namespace QAToolsPanel;
    auto op = MakeOperation("TimeScale.UnlockAll", &TimeScale::UnlockAll);
    struct Entry {
        const char* caption;
        float scale, red, green, blue;
    };
    // Scale 1 is real-time speed, 0 stops game time, and 0.05 makes 20 real seconds last one game
    // second. The last three numbers are the button's red, green and blue.
    static const Entry entries[] = {
        {"time 20x", 20, 1, 1, 0.5f},     {"time 100x", 100, 1, 1, 0.5f}, {"Normal Time", 1, 0.2f, 1, 0.2f},
        {"Stop time!", 0, 1, 0.3f, 0.3f}, {"time 1/5", 0.2f, 1, 1, 1},    {"time 5x", 5, 1, 1, 0.5f},
        {"time 1/20", 0.05f, 1, 1, 1},    {"Over 1/100", 0.01f, 1, 1, 1}, {"time 1/2", 0.5f, 1, 1, 1},
        {"time 2x", 2, 1, 1, 0.5f},
    };
    for (const auto& e : entries) {
        QAToolsButtonAttribute d;
        d.category = "Time Scale";
        d.ButtonName = e.caption;
        d.Arguments = {e.scale};
        d.ColorR = e.red;
        d.ColorG = e.green;
        d.ColorB = e.blue;
        r.Declare(op, d);
    }
}

}  // namespace QATools

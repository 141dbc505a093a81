/*
 * Finds the current step's place in the dialogue's ordered list and sends it with both analytics
 * names as the step-completed event.
 */
#include "narrative/dialogue/DialogueAnalytics.h"

#include <vector>

#include "narrative/dialogue/DialogueData.h"

namespace Voredude::Dialogues {

int DialogueAnalytics::StepIndex(const DialogueData& dialogueData) {
    const auto& steps = dialogueData.ViewDatas();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] == dialogueData.CurrentView()) return static_cast<int>(i) + 1;
    }
    return 0;
}

void DialogueAnalytics::InvokeStepCompletedEvent(const DialogueData& dialogueData, const ViewData& viewData) {
    // The index follows the dialogue's current view, not viewData. Once Dispose has set that view
    // to null, a listed step would be reported as 0.
    const int index = StepIndex(dialogueData);
    if (dialogueData.AnalyticsName().empty() || viewData.AnalyticsName().empty()) return;
    std::vector<ZizivodiVuruv::AnalyticsParameter> parameters;
    parameters.emplace_back("tutorial_name", dialogueData.AnalyticsName());
    parameters.emplace_back("step_name", viewData.AnalyticsName());
    parameters.emplace_back("step_index", index);
    EventInvoke(StepCompletedEvent, parameters);
}

}  // namespace Voredude::Dialogues

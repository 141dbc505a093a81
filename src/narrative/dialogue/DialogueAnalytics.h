#pragma once
// The step analytics of dialogues: "tutorial_step_completed" with the dialogue's and the step's
// analytics names and the step's place in the dialogue (from 1). A dialogue or a step without
// an analytics name sends nothing.
#include "services/analytics/hub/AnalyticsEvents.h"

namespace Voredude::Dialogues {

class DialogueData;
class ViewData;

class DialogueAnalytics : public Analytics::AnalyticsEvents {
public:
    static constexpr const char* StepCompletedEvent = "tutorial_step_completed";

    void InvokeStepCompletedEvent(const DialogueData& dialogueData, const ViewData& viewData);
    // The position (from 1) of the first listed step that is the dialogue's current step; 0
    // when it is not listed.
    static int StepIndex(const DialogueData& dialogueData);
};

}  // namespace Voredude::Dialogues

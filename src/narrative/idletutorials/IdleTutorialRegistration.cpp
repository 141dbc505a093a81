/*
 * Fills the dialogue tables so that a type name in a dialogue file leads to the right data object
 * and view. A step takes two entries: its type name with a factory and the name of its view, then
 * that view name with the function that makes the view. The two are joined only by the string, so
 * both spellings must agree. The level tutorials' kinds go in first, and the whole sequence runs
 * once per process.
 */
#include "narrative/idletutorials/IdleTutorialRegistration.h"

#include "economy/dailybonus/ClaimDailyBonus.h"
#include "engine/core/TypeRegistry.h"
#include "idle/TransitionToStoreFrontEvent.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/DialogueViewTemplates.h"
#include "narrative/idletutorials/IdleTutorialData.h"
#include "narrative/idletutorials/IdleTutorialKinds.h"
#include "narrative/idletutorials/IdleTutorialStarted.h"
#include "narrative/idletutorials/IdleTutorialSteps.h"
#include "narrative/tutorials/TutorialRegistration.h"

namespace Voredude::Tutorials {

namespace {

using Dialogues::DialogueLibrary;
using Dialogues::DialogueViewTemplates;
using Dialogues::ViewData;

// The lambda spells out its return type because make_unique gives a pointer to D, while the table
// holds one factory type for all dialogues. D needs a default constructor and DialogueData as a
// base; its fields are filled later.
template <typename D>
void Kind(const char* type) {
    DialogueLibrary::RegisterDialogueKind(
        type, []() -> std::unique_ptr<Dialogues::DialogueData> { return std::make_unique<D>(); });
}

// Stores the view by name only; the caller registers the view itself next to this call.
template <typename D>
void Step(const char* type, const char* view) {
    DialogueLibrary::RegisterStepKind(
        type, {[]() -> std::unique_ptr<ViewData> { return std::make_unique<D>(); }, view});
}

template <typename T>
void Name(const char* name) {
    auto& registry = engine::TypeRegistry::Global();
    // Registers only when the name is free and the class has no name yet, so an earlier
    // registration wins and is left as it was.
    if (!registry.Find(name) && registry.NameOf<T>().empty()) registry.Register<T>(name);
}

}  // namespace

void RegisterIdleTutorialKinds() {
    // The initializer of a local static runs on the first call only, also when threads race for
    // it; later calls just test the flag.
    static const bool registered = [] {
        RegisterTutorialKinds();
        Kind<IdleTutorialData>("IdleTutorialData");
        Kind<PreGameBoosterTutorialData>("PreGameBoosterTutorialData");
        Kind<PetPatienceExhaustedTutorialData>("PetPatienceExhaustedTutorialData");
        Kind<AchievementsTutorialData>("AchievementsTutorialData");
        Kind<BoosterTicketTutorialData>("BoosterTicketTutorialData");
        Kind<UpgradeTutorialData>("UpgradeTutorialData");
        Kind<HotelTutorialData>("HotelTutorialData");

        // The template that makes a view follows the view's base class: plain for a ControlView,
        // wait for a WaitView and highlight for an EntityInteractionView. A new step has to pick
        // its template the same way.
        Step<ShowHideInterfaceViewData>("ShowHideInterfaceViewData", "ShowHideInterfaceView");
        DialogueLibrary::RegisterView(
            {"ShowHideInterfaceView", &DialogueViewTemplates::MakePlainView<ShowHideInterfaceView>});
        Step<ForceRunIdleEventViewData>("ForceRunIdleEventViewData", "ForceRunIdleEventView");
        DialogueLibrary::RegisterView(
            {"ForceRunIdleEventView", &DialogueViewTemplates::MakePlainView<ForceRunIdleEventView>});
        Step<WaitScreenOpenViewData>("WaitScreenOpenViewData", "WaitScreenOpenView");
        DialogueLibrary::RegisterView(
            {"WaitScreenOpenView", &DialogueViewTemplates::MakeWaitView<WaitScreenOpenView>});
        Step<WaitScreenCloseViewData>("WaitScreenCloseViewData", "WaitScreenCloseView");
        DialogueLibrary::RegisterView(
            {"WaitScreenCloseView", &DialogueViewTemplates::MakeWaitView<WaitScreenCloseView>});

        Step<IdleEntityInteractionViewData>("IdleEntityInteractionViewData", "IdleEntityInteractionView");
        DialogueLibrary::RegisterView({"IdleEntityInteractionView",
                                       &DialogueViewTemplates::MakeHighlightView<IdleEntityInteractionView>});
        Step<WaitHotelClientCheckingInRequestViewData>("WaitHotelClientCheckingInRequestViewData",
                                                       "WaitHotelClientCheckingInRequestView");
        DialogueLibrary::RegisterView(
            {"WaitHotelClientCheckingInRequestView",
             &DialogueViewTemplates::MakeWaitView<WaitHotelClientCheckingInRequestView>});

        // The idle events a step may name.
        Name<Idle::TransitionToStoreFrontEvent>("TransitionToStoreFrontEvent");
        // These strings are what a file writes in `_eventType`. ForceRunIdleEventViewData::Read
        // fails a step whose type cannot be resolved, so renaming one here breaks the files that
        // use it.
        Name<Idle::DailyLoginBonus::ClaimDailyBonus>("ClaimDailyBonus");
        Name<IdleTutorialStarted>("IdleTutorialStarted");
        return true;
    }();
    (void)registered;
}

}  // namespace Voredude::Tutorials

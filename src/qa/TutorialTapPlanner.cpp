/*
 * Tells an automatic player how to answer the dialogue on screen. Next finds the DialogueManager
 * among the dialogue scene's root objects, then chooses an answer by the state and type of its
 * current view. Taps on a step go through one local lambda, which holds them back using the times
 * kept in _firstSeen and _lastTapped between calls. Calls must therefore share one clock, in
 * seconds, that does not run backwards. Without dialogue data those times are dropped, and the
 * default answer, None, is given.
 */
#include "qa/TutorialTapPlanner.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/RectTransform.h"
#include "idle/rescue/cutscenes/InputView.h"
#include "narrative/dialogue/DialogueData.h"
#include "narrative/dialogue/DialogueManager.h"
#include "narrative/dialogue/DialogueSystem.h"
#include "narrative/dialogue/HighlightView.h"
#include "narrative/dialogue/TextView.h"
#include "narrative/tutorials/WaitViews.h"

namespace Voredude::QA {

namespace {

// A step is tapped once it has been on screen for a moment, as a person reads it first, and
// tapped again only when the first tap did not move the dialogue on.
constexpr double kSettleSeconds = 0.6;
// Counted from the last tap answered: a step first seen at 10.0 may be tapped from 10.6 and, if
// tapped then and still current, again from 12.6.
constexpr double kRetrySeconds = 2.0;

Dialogues::DialogueManager* Sequencer() {
    auto* engine = engine::Engine::Current();
    auto* scene =
        engine ? engine->Scenes().GetSceneByName(Dialogues::DialogueSystem::DialogueSceneName) : nullptr;
    if (!scene) return nullptr;
    for (auto* root : scene->GetRootGameObjects())
        if (auto* sequencer = root->GetComponent<Dialogues::DialogueManager>()) return sequencer;
    return nullptr;
}

// Accepts null so that callers can pass optional controls unchecked. No value means there is
// nothing to tap, which the tap lambda in Next turns into Wait.
std::optional<engine::Vector2> CentreOf(engine::GameObject* node) {
    if (!node || !node->ActiveInHierarchy()) return std::nullopt;
    auto* rect = node->GetComponent<engine::ui::RectTransform>();
    if (!rect) return std::nullopt;
    return rect->WorldRect().center();
}

}  // namespace

TutorialTapPlanner::Answer TutorialTapPlanner::Next(double now, bool idle) {
    auto* sequencer = Sequencer();
    auto* view = sequencer ? sequencer->CurrentView() : nullptr;
    // The times are keyed by view address, so they are cleared between dialogues: a later view
    // placed at a reused address would otherwise count as already settled or just tapped.
    if (!sequencer || !sequencer->Data()) {
        _dialogueSeen.reset();
        _firstSeen.clear();
        _lastTapped.clear();
        return {};
    }
    if (!_dialogueSeen) _dialogueSeen = now;

    // The wait runs from the start of the dialogue, not of the step: one first seen at 20 is
    // skipped from 26. The settle and retry times do not apply here, so Tap is repeated on each
    // call while the button stays reachable.
    if (idle && sequencer->Data()->Skippable()) {
        auto* skip = sequencer->_skipButton ? &sequencer->_skipButton->GetGameObject() : nullptr;
        if (now - *_dialogueSeen >= IdleSecondsBeforeSkip && skip && skip->ActiveInHierarchy() &&
            engine::ui::PointerInjector::IsReachable(*skip))
            return {Advice::Tap, engine::ui::PointerInjector::CenterOf(*skip), "the dialogue's skip button"};
        return {Advice::Wait, {}, "the dialogue"};
    }
    if (!view) return {Advice::Wait, {}, "the dialogue"};
    // A step not ready yet shows nothing: the level is played meanwhile.
    if (!view->IsSetUp()) return {Advice::PlayOn, {}, "a step not ready yet"};

    // try_emplace leaves an existing entry alone, so the time stays that of the first sighting.
    auto [seen, added] = _firstSeen.try_emplace(view, now);
    const bool settled = now - seen->second >= kSettleSeconds;
    auto tapped = _lastTapped.find(view);
    const bool mayTap = settled && (tapped == _lastTapped.end() || now - tapped->second >= kRetrySeconds);
    const std::string step = view->Data() ? view->Data()->Name() : std::string("?");
    // The tap time is recorded only when Tap is really answered; a missing point does not use up
    // the retry interval.
    auto tap = [&](std::optional<engine::Vector2> point, std::string what) -> Answer {
        if (!point || !mayTap) return {Advice::Wait, {}, step};
        _lastTapped[view] = now;
        return {Advice::Tap, *point, what + " (" + step + ")"};
    };

    if (auto* text = dynamic_cast<Dialogues::TextView*>(view)) {
        if (!text->IsContentShown()) return {Advice::Wait, {}, step};
        auto* box = text->TextBox();
        auto point = CentreOf(box ? &box->GetGameObject() : nullptr);
        // With no balloon box on screen, the view's own skip button is the point to tap instead.
        if (!point && text->_skipButton) point = CentreOf(&text->_skipButton->GetGameObject());
        return tap(point, "the balloon");
    }
    if (auto* highlight = dynamic_cast<Dialogues::HighlightView*>(view)) {
        if (!highlight->IsShowCompleted()) return {Advice::Wait, {}, step};
        if (highlight->Data() && highlight->Data()->Skippable()) {
            auto* skip = highlight->SkipButton();
            return tap(CentreOf(skip ? &skip->GetGameObject() : nullptr), "the balloon");
        }
        return tap(CentreOf(highlight->HighlightFrame()), "the highlight");
    }
    if (auto* naming = dynamic_cast<Idle::Rescue::Cutscenes::InputView*>(view)) {
        auto* field = naming->_petNameInputField;
        auto* done = naming->_doneButton;
        if (!field || !done) return {Advice::Wait, {}, step};
        // The field's text tells which half of the step is due. Both halves share one view and so
        // one retry time: after a field tap at 5.0, Done is tapped no earlier than 7.0.
        if (field->GetText().empty()) {
            // A focused empty field gets the test player's name typed (AutoPlayer::TapButton).
            if (field->IsFocused()) return {Advice::Wait, {}, step};
            return tap(CentreOf(&field->GetGameObject()), "the name field");
        }
        if (!done->IsInteractable()) return {Advice::Wait, {}, step};
        return tap(CentreOf(&done->GetGameObject()), "Done");
    }
    if (auto* wait = dynamic_cast<Tutorials::WaitView*>(view)) {
        // An active background is taken as the sign that the step holds the level's taps.
        if (wait->_background && wait->_background->ActiveInHierarchy()) return {Advice::Wait, {}, step};
        return {Advice::PlayOn, {}, step};
    }
    return {Advice::Wait, {}, step};
}

}  // namespace Voredude::QA

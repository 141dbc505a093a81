/*
 * Carries a level's result from its end to the moment its end screen is gone. Setup boils a loss
 * down to plain figures, which ShowLoseScreenAsync hands to its screen, so Setup has to run first;
 * a win brings its figures as an argument. Both opens share _opening and _endScreen, and
 * HandleEndScreenTransitionFinished reads these to know whether to wait, reveal or do nothing.
 * Watch ties the screen's disposal to Finish, and an open that fails calls Finish itself.
 */
#include "ui/idle/LevelEndUI.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "level/controller/ControllerEvents.h"
#include "level/rules/objectives/DefeatConditions.h"
#include "level/rules/objectives/Goals.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/LoseScreen.h"
#include "ui/idle/StruggleBundleView.h"
#include "ui/idle/VictoryScreen.h"

namespace Voredude::UI {

using ServiceLocator::GameServices;

// Copies names and numbers out of the rule objects, so the lose screen never needs the goal or the
// conditions themselves. A null failedCondition leaves FailedCondition empty, which the lose
// screen reads as a missed goal.
void LevelEndUI::Setup(
    const std::vector<std::shared_ptr<Gameplay::Goals::IDefeatCondition>>& defeatConditions,
    Gameplay::Goals::Goal* goal, Gameplay::Goals::IDefeatCondition* failedCondition,
    const std::vector<std::string>& defeatConditionNames, int currentLevel) {
    _loss = {};
    _loss.DefeatConditionNames = defeatConditionNames;
    _loss.CurrentLevel = currentLevel;
    for (size_t i = 0; i < defeatConditions.size(); ++i) {
        if (defeatConditions[i].get() != failedCondition || !failedCondition) continue;
        // Names run parallel to the conditions by index. With three conditions but two names, a
        // failure at index 2 takes its type from the condition's own data instead.
        if (i < defeatConditionNames.size())
            _loss.FailedCondition = defeatConditionNames[i];
        else if (failedCondition->Data())
            _loss.FailedCondition = failedCondition->Data()->DefeatConditionType;
    }
    if (goal) {
        _loss.GoalType = goal->TypeName();
        _loss.GoalWord = StruggleBundleView::GoalWord(*goal);
        // Other goals keep 0 and 0 with GoalIsValueBased false, and the lose screen then hides
        // both numbers.
        if (auto* valueBased = dynamic_cast<Gameplay::Goals::IValueBasedGoal*>(goal)) {
            _loss.GoalIsValueBased = true;
            // Coins count what the level earned in all.
            auto* coins = dynamic_cast<Gameplay::Goals::EarnCoins*>(goal);
            _loss.GoalCurrent = coins ? coins->TotalEarned() : valueBased->Current();
            _loss.GoalTarget = valueBased->Target();
        }
    }
}

void LevelEndUI::Watch(IUIScreen* screen) {
    // The screen's disposal ends the flow, once.
    auto fired = std::make_shared<bool>(false);
    // The signal can outlast this behaviour, so the handler goes through a Ref and does nothing
    // once the behaviour is gone.
    engine::Ref<LevelEndUI> self(this);
    screen->OnDisposed().Connect([self, fired, screen](IUIScreen*) {
        if (*fired) return;
        *fired = true;
        auto* live = self.Get();
        if (!live) return;
        // A screen closed before its reveal must not stay in _endScreen, or the reveal would use a
        // disposed screen.
        if (live->_endScreen == screen) live->_endScreen = nullptr;
        live->Finish();
    });
}

// figures are copied into the task, but levelManager is held by reference across the await and
// must outlive the open.
engine::Task<> LevelEndUI::ShowWinScreenAsync(LevelWinFigures figures,
                                              Idle::Levels::ILevelStarter& levelManager) {
    auto* ui = GameServices::GetService<IUIService>();
    _opening = true;
    VictoryScreen* screen = nullptr;
    try {
        // Additive: the level's own screens stand under it until its end has played out.
        screen = ui && _victoryScreenData
                     ? co_await ui->OpenScreenAsync<VictoryScreen>(_victoryScreenData, true, false)
                     : nullptr;
        if (screen) screen->Setup(figures, levelManager);
    } catch (const std::exception& e) {
        // A Setup that throws counts as a failed open: the pointer is dropped, so Finish runs
        // below and Watch is never attached to send a second event.
        engine::Log::Exception(std::string("[LevelEndUI] The victory screen failed: ") + e.what());
        screen = nullptr;
    }
    _opening = false;
    if (!screen) {
        // Without its screen the map still takes over.
        engine::Log::Error("[LevelEndUI] The victory screen did not open");
        Finish();
        co_return;
    }
    Watch(screen);
    _endScreen = screen;
}

engine::Task<> LevelEndUI::ShowLoseScreenAsync() {
    auto* ui = GameServices::GetService<IUIService>();
    _opening = true;
    LoseScreen* screen = nullptr;
    try {
        screen = ui && _loseScreenData
                     ? co_await ui->OpenScreenAsync<LoseScreen>(_loseScreenData, true, false)
                     : nullptr;
        if (screen) {
            screen->Setup(_loss);
            // A try-again on the lose screen reaches the hub directly.
            engine::Ref<LevelEndUI> self(this);
            screen->OnTryingAgain.Connect([self] {
                if (auto* live = self.Get()) live->OnTryingAgain.Emit();
            });
        }
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string("[LevelEndUI] The lose screen failed: ") + e.what());
        screen = nullptr;
    }
    // Cleared on success and failure alike; a reveal that is waiting stops at once after a failure
    // instead of using up its frames.
    _opening = false;
    if (!screen) {
        engine::Log::Error("[LevelEndUI] The lose screen did not open");
        Finish();
        co_return;
    }
    Watch(screen);
    _endScreen = screen;
}

engine::Task<> LevelEndUI::HandleEndScreenTransitionFinished() {
    // The open started at the level's end may still be loading.
    for (int frame = 0; !_endScreen && _opening && frame < _revealFrames; ++frame)
        co_await engine::NextFrame();
    if (auto* victory = dynamic_cast<VictoryScreen*>(_endScreen))
        victory->Show();
    else if (auto* lose = dynamic_cast<LoseScreen*>(_endScreen))
        lose->Show();
    // The reveal happens once per screen. Watch still ends the flow later, as its handler doesn't
    // need _endScreen to be set.
    _endScreen = nullptr;
}

// Counts and sends on each call; sending once per level rests on the callers, which either finish
// directly or leave it to Watch.
void LevelEndUI::Finish() {
    ++_finished;
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent<Gameplay::Events::LevelEndUIFinishedEvent>();
}

}  // namespace Voredude::UI

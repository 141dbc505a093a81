#include "narrative/idletutorials/IdleTutorialStarted.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "narrative/dialogue/IDialogueService.h"
#include "narrative/idletutorials/IdleTutorialData.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/IUIService.h"

namespace Voredude::Tutorials {

using ServiceLocator::GameServices;

IdleTutorialStarted::IdleTutorialStarted(IdleTutorialData* tutorial)
    : _tutorial(tutorial), _bypassOpenedScreens(tutorial && tutorial->BypassOpenedScreens()) {}

IdleTutorialStarted::~IdleTutorialStarted() = default;

void IdleTutorialStarted::Execute() {
    _inProgress = true;
    RunGuarded(ExecuteAsync());
}

engine::Task<> IdleTutorialStarted::ExecuteAsync() {
    auto* dialogues = GameServices::GetService<Dialogues::IDialogueService>();
    if (!_tutorial || !dialogues) {
        engine::Log::Error(
            std::string("[IdleTutorialStarted] ") +
            (_tutorial ? "No dialogue service to play " + _tutorial->Id() : "No tutorial to play"));
        Finish();
        co_return;
    }
    // Not under the loading screen: the start-up's last steps wait on game time, which a
    // tutorial's step may stop.
    auto loading = [] {
        auto* ui = GameServices::GetService<UI::IUIService>();
        return ui && (ui->IsLoadingScreen() || ui->GetScreen<UI::ILoadingScreen>() != nullptr);
    };
    co_await engine::WaitWhile(loading);
    auto start = dialogues->StartDialogueAsync(_tutorial);
    co_await start;
    // A start that failed has already ended (and announced it) before the await came back.
    if (dialogues->RunningDialogue() != _tutorial) {
        Finish();
        co_return;
    }
    _dialogueFinished = dialogues->OnDialogueFinished().Connect([this] { Finish(); });
}

void IdleTutorialStarted::Finish() {
    if (_finished) return;
    _finished = true;
    _dialogueFinished.Disconnect();
    _inProgress = false;
    RaiseFinished();
}

}  // namespace Voredude::Tutorials

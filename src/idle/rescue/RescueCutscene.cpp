/*
 * Plays one dialogue as an idle event and reports its end at most once. Execute starts a coroutine
 * that finds the dialogue, waits out the loading screen, starts the dialogue and then listens for
 * its end. Failed starts and the normal end all go through Finish, so the queue is not left
 * waiting on a cutscene that could not play.
 */
#include "idle/rescue/RescueCutscene.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "narrative/dialogue/DialogueData.h"
#include "narrative/dialogue/IDialogueService.h"
#include "ui/framework/screens/ILoadingScreen.h"
#include "ui/framework/screens/IUIService.h"

namespace Voredude::Idle::Rescue {

using ServiceLocator::GameServices;

RescueCutscene::RescueCutscene(RescueCutscenesDataSet::CutsceneData cutsceneData)
    : _cutsceneData(std::move(cutsceneData)) {}

RescueCutscene::~RescueCutscene() = default;

void RescueCutscene::Execute() {
    // Set before the run starts, so that a run failing at once still ends with the flag cleared by
    // Finish.
    _inProgress = true;
    RunGuarded(ExecuteAsync());
}

engine::Task<> RescueCutscene::ExecuteAsync() {
    auto* dialogues = GameServices::GetService<Dialogues::IDialogueService>();
    auto* dialogue = _cutsceneData.Dialogue();
    if (!dialogues || !dialogue) {
        engine::Log::Error("[RescueCutscene] Cannot play the cutscene '" + _cutsceneData.DialogueName() +
                           "': " + (dialogue ? "no dialogue service" : "no such dialogue"));
        Finish();
        co_return;
    }
    engine::Log::Info("[RescueCutscene] Playing '" + _cutsceneData.DialogueName() + "' after level index " +
                      std::to_string(LevelIndex()));
    // Not under the loading screen: the start-up's last steps wait on game time, which a speaking
    // step stops.
    auto loading = [] {
        auto* ui = GameServices::GetService<::Voredude::UI::IUIService>();
        return ui && (ui->IsLoadingScreen() || ui->GetScreen<::Voredude::UI::ILoadingScreen>() != nullptr);
    };
    co_await engine::WaitWhile(loading);
    auto start = dialogues->StartDialogueAsync(dialogue);
    co_await start;
    // A start that failed has already ended (and announced it) before the await came back.
    if (dialogues->RunningDialogue() != dialogue) {
        Finish();
        co_return;
    }
    // A connection made here cannot hear an end raised during the start, which is why the check
    // above calls Finish itself.
    _dialogueFinished = dialogues->OnDialogueFinished().Connect([this] { Finish(); });
}

void RescueCutscene::Finish() {
    if (_finished) return;
    // Set before the signal is raised, so a listener that leads back here returns at once.
    _finished = true;
    _dialogueFinished.Disconnect();
    _inProgress = false;
    RaiseFinished();
}

}  // namespace Voredude::Idle::Rescue

/*
 * Wraps the life of one play of a map tutorial around the ordinary dialogue's. SetupAsync opens
 * the play with a fresh token, then awaits the base set-up and the kind's own, and Dispose closes
 * it. The _playing flag and the token share the work of stopping: the flag keeps the set-up from
 * going on to the kind's part, and the token cancels the waits that part has begun.
 * _interfaceHidden remembers whether a step left the map's interface hidden, which Dispose undoes.
 */
#include "narrative/idletutorials/IdleTutorialData.h"

#include <nlohmann/json.hpp>

#include "core/GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/DialogueSystem.h"
#include "narrative/dialogue/DialogueViewTemplates.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/IdleScreen.h"

namespace Voredude::Tutorials {

engine::Task<> IdleTutorialData::SetupAsync() {
    // A fresh token for this play: the waits of an earlier play ended with its Dispose.
    _play = engine::CancellationTokenSource();
    _playing = true;
    _interfaceHidden = false;
    RaiseOverTheMapScreens();
    co_await DialogueData::SetupAsync();
    // Dispose may have run while the base set-up was awaited; the kind's part must not start then.
    if (!_playing) co_return;
    auto kind = StartKindSetup();
    co_await kind;
}

void IdleTutorialData::RaiseOverTheMapScreens() {
    auto* engine = engine::Engine::Current();
    auto* scene =
        engine ? engine->Scenes().GetSceneByName(Dialogues::DialogueSystem::DialogueSceneName) : nullptr;
    if (!scene) return;
    for (auto* root : scene->GetRootGameObjects())
        if (auto* canvas = root->GetComponent<engine::ui::Canvas>())
            canvas->SetSortingOrder(Dialogues::DialogueViewTemplates::MapSortingOrder);
}

engine::Task<> IdleTutorialData::StartKindSetup() {
    // Only the kind's task takes the play token (a scope held across an await would leak it).
    engine::CancellationScope scope(_play.Token());
    return SetupKindAsync();
}

engine::Task<> IdleTutorialData::SetupKindAsync() {
    co_return;
}

void IdleTutorialData::Dispose() {
    _playing = false;
    _play.Cancel();
    if (_interfaceHidden) {
        // Cleared before the screen is shown, so a second Dispose does not show it again.
        _interfaceHidden = false;
        auto* ui = ServiceLocator::GameServices::GetService<UI::IUIService>();
        if (auto* idle = ui ? ui->GetScreen<UI::IdleScreen>() : nullptr) {
            idle->Show();
            engine::Log::Info("[IdleTutorial] " + Id() +
                              " ended with the map's interface hidden: shown again");
        }
    }
    DialogueData::Dispose();
}

void IdleTutorialData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    DialogueData::Read(json, context);
    _bypassOpenedScreens = context.Bool(json, "_bypassOpenedScreens", false);
}

}  // namespace Voredude::Tutorials

/*
 * Offers dialogues as a service: it loads the dialogue scene additively, hands the data to the
 * sequencer found there and unloads the scene afterwards. Starts, closes and the sequencer's own
 * end all run as coroutines that take a ticket and wait until it is served, so their scene loads
 * and unloads do not overlap. _dialogueManager, _running and _sceneLoaded are the state they
 * share, and CloseCoreAsync is the common way down.
 */
#include "narrative/dialogue/DialogueSystem.h"

#include "core/GameServices.h"
#include "core/utilities/SceneExtensions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "narrative/dialogue/DialogueAnalytics.h"
#include "narrative/dialogue/DialogueManager.h"
#include "services/analytics/hub/IAnalyticsService.h"

namespace Voredude::Dialogues {

using ServiceLocator::GameServices;

// Hands the turn on when the operation holding it ends in any way.
struct DialogueSystem::Turn {
    DialogueSystem* system;
    // The system may be destroyed while an operation is suspended; the counter is then left
    // untouched.
    engine::Ref<DialogueSystem> life;
    ~Turn() {
        if (life.IsAlive()) ++system->_servingTicket;
    }
};

DialogueSystem::DialogueSystem() : _dialogueAnalytics(std::make_unique<DialogueAnalytics>()) {}
DialogueSystem::~DialogueSystem() = default;

void DialogueSystem::Awake() {
    // Applies to a root object only; a child stays with its parent.
    if (!GetGameObject().Parent()) engine::GameObject::DontDestroyOnLoad(&GetGameObject());
    if (auto* analytics = GameServices::GetService<Analytics::IAnalyticsService>())
        analytics->RegisterEvent(*_dialogueAnalytics);
    GameServices::RegisterService<IDialogueService>(this);
    _registered = true;
}

void DialogueSystem::Update(float) {
    if (!_sceneLoaded) return;
    if (auto* sequencer = _dialogueManager.Get()) sequencer->Tick();
}

// Closes a dialogue still playing without announcing its end: the connection is cut first and no
// finished signal is raised here. The service is deregistered only if it is still this object, so
// a successor's registration survives.
void DialogueSystem::OnDestroy() {
    if (auto* analytics = GameServices::GetService<Analytics::IAnalyticsService>())
        analytics->UnregisterEvent(*_dialogueAnalytics);
    _sequencerFinished.Disconnect();
    if (auto* sequencer = _dialogueManager.Get()) sequencer->CloseDialogue();
    _running = nullptr;
    if (_registered && GameServices::GetService<IDialogueService>() == this)
        GameServices::DeregisterService<IDialogueService>();
    _registered = false;
}

// Gives null once the sequencer is destroyed, even if _running still holds a pointer.
DialogueData* DialogueSystem::RunningDialogue() const {
    return _dialogueManager.IsAlive() ? _running : nullptr;
}

// Tickets are served in the order they were taken. With ticket 4 being served, holders of 5 and 6
// wait; when the Turn of 4 ends, the count becomes 5 and just that one proceeds.
engine::Task<> DialogueSystem::WaitForTurn(int ticket) {
    if (_servingTicket == ticket) co_return;
    auto myTurn = [this, ticket] { return _servingTicket == ticket; };
    co_await engine::WaitUntil(myTurn);
}

engine::Task<> DialogueSystem::StartDialogueAsync(DialogueData* data) {
    return StartTask([this, data] { return StartCoreAsync(data); });
}

engine::Task<> DialogueSystem::CloseDialogueAsync() {
    return StartTask([this] { return CloseAsync(); });
}

engine::Task<> DialogueSystem::StartCoreAsync(DialogueData* data) {
    const int ticket = _nextTicket++;
    co_await WaitForTurn(ticket);
    // Made only after the wait, so that an operation passes on a turn it really holds. Its
    // destructor runs on each co_return below, without which later tickets would wait for ever.
    Turn turn{this, this};
    // Whatever was playing is closed and its scene unloaded first, so each dialogue gets a freshly
    // loaded scene. This happens for a null dialogue too.
    co_await CloseCoreAsync();
    if (!data) {
        engine::Log::Error("[DialogueSystem] A dialogue start without a dialogue was ignored");
        co_return;
    }
    co_await LoadDialogueSceneAsync();
    auto* sequencer = _dialogueManager.Get();
    if (!_sceneLoaded || !sequencer) {
        // Nothing can play it: the start ends here, and whoever waits for its end hears it.
        _onDialogueFinished();
        co_return;
    }
    _onDialogueStarted();
    _running = data;
    sequencer->StartDialogue(data);
}

engine::Task<> DialogueSystem::CloseAsync() {
    const int ticket = _nextTicket++;
    co_await WaitForTurn(ticket);
    Turn turn{this, this};
    co_await CloseCoreAsync();
}

// Expects the caller to hold the turn. The references are cleared before CloseDialogue and the
// finished signal, so listeners no longer see a running dialogue. With no live sequencer nothing
// is announced, but a loaded scene is still unloaded.
engine::Task<> DialogueSystem::CloseCoreAsync() {
    if (auto* sequencer = _dialogueManager.Get()) {
        _sequencerFinished.Disconnect();
        _dialogueManager = {};
        _running = nullptr;
        sequencer->CloseDialogue();
        _onDialogueFinished();
    }
    _dialogueManager = {};
    _running = nullptr;
    co_await UnloadDialogueSceneAsync();
}

engine::Task<> DialogueSystem::LoadDialogueSceneAsync() {
    if (_sceneLoaded) co_return;
    auto* engine = engine::Engine::Current();
    if (!engine) co_return;
    auto& scenes = engine->Scenes();
    auto operation = scenes.LoadSceneAsync(DialogueSceneName, engine::LoadSceneMode::Additive);
    co_await engine::Await(operation);
    auto* scene = scenes.GetSceneByName(DialogueSceneName);
    DialogueManager* sequencer = nullptr;
    if (!scene || !Utilities::SceneExtensions::TryFindRootObjectOfType(*scene, sequencer)) {
        engine::Log::Error("Couldn't find DialogueManager object.");
        if (scene) {
            // Named first: g++ 12 destroys a temporary made inside co_await twice.
            auto unload = scenes.UnloadSceneAsync(scene);
            co_await engine::Await(unload);
        }
        // _sceneLoaded stays false here, by which StartCoreAsync knows that the start failed.
        co_return;
    }
    sequencer->Begin(_dialogueAnalytics.get());
    _sequencerFinished = sequencer->OnDialogueFinished.Connect([this, sequencer] {
        // Runs as a task of its own, because closing has to wait for its turn and unloads the
        // scene of the sequencer that is raising this signal.
        StartTask([this, sequencer] { return HandleDialogueFinishedAsync(sequencer); }).Forget();
    });
    _dialogueManager = sequencer;
    // Set last, so Update does not tick a sequencer that Begin has not prepared.
    _sceneLoaded = true;
}

engine::Task<> DialogueSystem::UnloadDialogueSceneAsync() {
    if (!_sceneLoaded) co_return;
    auto* engine = engine::Engine::Current();
    if (!engine) co_return;
    auto& scenes = engine->Scenes();
    // The scene may already have gone by another way; the flag is cleared all the same.
    if (scenes.GetSceneByName(DialogueSceneName)) {
        auto operation = scenes.UnloadSceneAsync(DialogueSceneName);
        co_await engine::Await(operation);
    }
    _sceneLoaded = false;
}

// The sequencer's own end (its last step, or its skip button): close as anyone would, then
// announce the end once more after the scene has gone.
engine::Task<> DialogueSystem::HandleDialogueFinishedAsync(DialogueManager* sequencer) {
    const int ticket = _nextTicket++;
    co_await WaitForTurn(ticket);
    Turn turn{this, this};
    // Closed or replaced meanwhile: whoever did it has announced the end.
    if (_dialogueManager.Get() != sequencer) co_return;
    co_await CloseCoreAsync();
    // Listeners hear the end twice in this case: first from CloseCoreAsync while the scene is
    // still loaded, then here.
    _onDialogueFinished();
}

}  // namespace Voredude::Dialogues

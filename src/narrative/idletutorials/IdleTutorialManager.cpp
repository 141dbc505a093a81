/*
 * Takes a map tutorial from a level change to its record in the save. HandleCurrentLevelChanged
 * looks the tutorial up and either queues it at once or puts it in _waiting, Tick tries the
 * waiting ones again, and StartTutorial wraps an accepted one in an idle event and dispatches it.
 * When that event finishes, its callback stores the tutorial's id, which keeps it from being
 * started again. Dispose drops this state and turns later level changes and ticks into no-ops.
 */
#include "narrative/idletutorials/IdleTutorialManager.h"

#include <exception>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopData.h"
#include "narrative/dialogue/DialogueSaveData.h"
#include "narrative/dialogue/IDialogueService.h"
#include "narrative/idletutorials/IdleTutorialData.h"
#include "narrative/idletutorials/IdleTutorialMap.h"
#include "narrative/idletutorials/IdleTutorialStarted.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Tutorials {

using ServiceLocator::GameServices;

namespace {

// Null when the service, the save or its dialogue data is missing; callers then start and record
// nothing.
Dialogues::DialogueSaveData* PlayedDialogues() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    return save ? save->GetData<Dialogues::DialogueSaveData>() : nullptr;
}

}  // namespace

IdleTutorialManager::IdleTutorialManager(const IdleTutorialMap* map)
    : _map(map ? map : &IdleTutorialMap::Shipped()) {}

IdleTutorialManager::~IdleTutorialManager() = default;

bool IdleTutorialManager::IsTutorialInProgress() const {
    return _tutorialEvent && _tutorialEvent->InProgress();
}

// Also true for a tutorial that is queued but not running yet, which IsTutorialInProgress leaves
// out.
bool IdleTutorialManager::HasTutorialPending() const {
    return _tutorialEvent || !_waiting.empty();
}

void IdleTutorialManager::HandleCurrentLevelChanged(int levelIndex) {
    if (_disposed) return;
    // Bad data never stops the map's handler that asked.
    try {
        auto* played = PlayedDialogues();
        if (!played) return;
        IdleTutorialData* tutorial = nullptr;
        if (!TryGetTutorialDataForLevel(levelIndex, tutorial)) return;
        if (played->HasPlayedDialogue(tutorial->Id())) return;
        // Already waiting, queued or running: the level changing again starts nothing more.
        for (auto* waiting : _waiting)
            if (waiting == tutorial || waiting->Id() == tutorial->Id()) return;
        if (_tutorialEvent && _tutorialEvent->Tutorial() == tutorial) return;
        // One that agrees at once is queued in this call.
        if (!TryStartTutorial(tutorial)) _waiting.push_back(tutorial);
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string(LogPrefix) + "Looking up the map tutorial of level index " +
                               std::to_string(levelIndex) + " failed: " + e.what());
    }
}

bool IdleTutorialManager::TryGetTutorialDataForLevel(int levelIndex, IdleTutorialData*& tutorial) const {
    tutorial = nullptr;
    auto* shops = GameServices::GetService<Idle::PetShop::IPetShopDataProvider>();
    auto* active = shops ? shops->ActivePetShop() : nullptr;
    if (!active) return false;
    tutorial = _map->Find(active->PetShopKeyText(), levelIndex);
    return tutorial != nullptr;
}

void IdleTutorialManager::Tick() {
    if (_disposed || _waiting.empty()) return;
    // A tutorial queued here may change the list: walk a copy.
    auto waiting = _waiting;
    for (auto* tutorial : waiting) {
        // Stays true when the start throws, so a failing tutorial leaves the list instead of
        // failing and logging on each Tick. Only a plain false, from ShouldPlay, keeps it waiting.
        bool done = true;
        try {
            done = TryStartTutorial(tutorial);
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string(LogPrefix) + "The map tutorial " + tutorial->Id() +
                                   " could not be started: " + e.what());
        }
        if (done) std::erase(_waiting, tutorial);
    }
}

// The result says whether the tutorial is done waiting, not whether it started: it is also true
// when the tutorial was already played or the save data is missing.
bool IdleTutorialManager::TryStartTutorial(IdleTutorialData* tutorial) {
    // The save may have changed while the tutorial waited (another map entry played it).
    auto* played = PlayedDialogues();
    if (!played || played->HasPlayedDialogue(tutorial->Id())) return true;
    if (!tutorial->ShouldPlay()) return false;
    StartTutorial(tutorial);
    return true;
}

void IdleTutorialManager::StartTutorial(IdleTutorialData* tutorial) {
    // The event is stored and its finish handler connected before the dispatch below, so a
    // tutorial that finished during the dispatch would still be recorded.
    _tutorialEvent = std::make_shared<IdleTutorialStarted>(tutorial);
    _finished = _tutorialEvent->OnFinished().Connect(
        [this](Idle::IIdleEvent* e) { SaveViewedTutorialInDatabase(e); });
    engine::Log::Info(std::string(LogPrefix) + "The map tutorial " + tutorial->Id() + " is queued");
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(Idle::Events::IdleEventTriggered(_tutorialEvent));
}

void IdleTutorialManager::SaveViewedTutorialInDatabase(Idle::IIdleEvent* event) {
    if (!_tutorialEvent) {
        engine::Log::Error("Tutorial finished callback received, but tutorial is null!");
        return;
    }
    // Only the event this manager remembers is recorded.
    if (event && event != _tutorialEvent.get()) return;
    _finished.Disconnect();
    // Moving the event out clears _tutorialEvent before the save is touched, and the local pointer
    // keeps the event alive while its tutorial is read.
    auto finished = std::move(_tutorialEvent);
    auto* tutorial = finished->Tutorial();
    if (auto* played = PlayedDialogues(); played && tutorial && !played->HasPlayedDialogue(tutorial->Id())) {
        played->AddDialogue(tutorial->Id());
        engine::Log::Info(std::string(LogPrefix) + "The map tutorial " + tutorial->Id() + " is played");
    }
}

void IdleTutorialManager::Dispose() {
    if (_disposed) return;
    _disposed = true;
    _waiting.clear();
    // Disconnected before the dialogue is closed, so closing it here does not record a tutorial
    // that was cut short as played.
    _finished.Disconnect();
    _tutorialEvent.reset();
    if (auto* dialogues = GameServices::GetService<Dialogues::IDialogueService>())
        dialogues->CloseDialogueAsync().Forget();
}

}  // namespace Voredude::Tutorials

/*
 * Takes one level at a time through the phases Idle, Beginning, Running and Ending. Start wires
 * the managers and registers the listeners; BeginLevel then checks a request at once and hands it
 * to the coroutine BeginLevelAsync, which works over several frames. Once that reaches Running, a
 * signal of the objective manager or a give-up passes through StartEnd to EndLevelAndCleanupAsync,
 * which leads back to Idle. Both coroutines and the outcome handlers share _phase as their gate,
 * while _begun records which managers a failed begin has to stop.
 */
#include "level/controller/GameplaySystem.h"

#include <cmath>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/input/IInputService.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/TypeName.h"
#include "level/pets/ISkinService.h"
#include "level/rules/levels/LevelState.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Gameplay {

using Events::GoalNotReachedEvent;
using Events::LevelBeginEvent;
using Events::LevelDefeatEvent;
using Events::LevelEndTransitionFinishedEvent;
using Events::LevelGiveUpEvent;
using Events::LevelWonEvent;
using ServiceLocator::GameServices;

GameplaySystem::~GameplaySystem() = default;

void GameplaySystem::Start() {
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->AddEventListener<LevelBeginEvent>(this, &GameplaySystem::BeginLevel);
        events->AddEventListener<LevelGiveUpEvent>(this, &GameplaySystem::HandleLevelGiveUp);
        // Remembers that the listeners were really added, so OnDestroy removes them only in that
        // case.
        _listening = true;
    } else {
        engine::Log::Error("[GameplaySystem] No event manager registered; levels cannot begin");
    }
    // Runs without an event manager too: the managers are still set up and ticked, and BeginLevel
    // can be called directly.
    SetupManagers();
}

void GameplaySystem::OnDestroy() {
    if (_listening) {
        if (auto* events = GameServices::GetService<IEventManager>()) {
            events->RemoveEventListener<LevelBeginEvent>(this, &GameplaySystem::BeginLevel);
            events->RemoveEventListener<LevelGiveUpEvent>(this, &GameplaySystem::HandleLevelGiveUp);
        }
        _listening = false;
    }
    // The handlers capture this object, so they are cut before the managers are disposed; a signal
    // raised during disposal then finds no receiver.
    DetachOutcomes();
    DisposeManagers();
}

// The order matters: the client manager is given the stations and the pet factory read from the
// workstation and pet managers, so those two have their Setup first. A manager the scene lacks is
// passed on as nullptr.
void GameplaySystem::SetupManagers() {
    auto& m = _managers;
    if (m.WorkstationManager) {
        // Save data given through SetWorkstationSaveData wins; the save service is asked only when
        // there is none.
        auto* saveData = _workstationSaveData;
        if (!saveData) {
            auto* save = GameServices::GetService<Voredude::SaveService::ISaveService>();
            if (save && save->SaveData()) saveData = save->SaveData()->GetData<Save::WorkstationSaveData>();
        }
        if (saveData) {
            m.WorkstationManager->Setup(*saveData, _petShopKey);
        } else {
            engine::Log::Error(
                "[GameplaySystem] No workstation save module; the workstations are not set up");
        }
    }
    if (m.PetManager) {
        // New pets wear the appearances the player has unlocked, when the scene has a skin service.
        if (!_appearanceFactory) {
            if (auto* skins = GameServices::GetService<Pets::ISkinService>())
                _appearanceFactory = skins->GetPetAppearanceFactory();
        }
        m.PetManager->Setup(m.ServiceManager ? m.ServiceManager->ServiceFactory() : nullptr,
                            _appearanceFactory);
    }
    if (m.ClientManager) {
        auto* stations = m.WorkstationManager;
        m.ClientManager->Setup(
            m.PetManager ? m.PetManager->PetFactory() : nullptr, stations ? stations->CheckOut() : nullptr,
            stations ? stations->CheckIn() : nullptr, stations ? stations->PetContainerStorage() : nullptr,
            stations ? stations->Shop() : nullptr);
    }
    if (m.WorkerManager) m.WorkerManager->Setup();
    if (m.ObjectiveManager) {
        m.ObjectiveManager->Setup(m.UIManager ? m.UIManager->PostDefeatOfferDisplayer() : nullptr,
                                  m.ClientManager ? m.ClientManager->ClientProvider() : nullptr,
                                  m.PetManager ? m.PetManager->PetProvider() : nullptr);
    }
    // Owned by this class, unlike the entries of _managers, which are plain pointers set from
    // outside.
    _pauseManager = std::make_unique<PauseManager>();
    _pauseManager->Setup(m.AudioManager);
    if (m.BoosterManager) m.BoosterManager->Setup();
    if (m.PlayerManager) m.PlayerManager->SetInputService(GameServices::GetService<Input::IInputService>());
    _managersSetUp = true;
}

void GameplaySystem::DisposeManagers() {
    // Makes disposal a no-op when SetupManagers did not run or disposal was already done. The flag
    // is cleared first, so a nested call also returns here.
    if (!_managersSetUp) return;
    _managersSetUp = false;
    auto& m = _managers;
    if (m.BoosterManager) m.BoosterManager->Dispose();
    if (m.ObjectiveManager) m.ObjectiveManager->Dispose();
    if (m.PetManager) m.PetManager->Dispose();
    if (m.ClientManager) m.ClientManager->Dispose();
    if (m.WorkerManager) m.WorkerManager->Dispose();
    if (m.WorkstationManager) m.WorkstationManager->Dispose();
    if (_pauseManager) _pauseManager->Dispose();
}

// The phase is not looked at: clients, pets, workers and UI are ticked while a level begins or
// ends and between levels, which lets movement and screens go on during the waits of the two
// coroutines.
void GameplaySystem::Update(float deltaTime) {
    auto& m = _managers;
    if (m.ClientManager) m.ClientManager->Tick(deltaTime);
    if (m.PetManager) m.PetManager->Tick(deltaTime);
    if (m.WorkerManager) m.WorkerManager->Tick(deltaTime);
    if (m.UIManager) m.UIManager->Tick(deltaTime);
}

void GameplaySystem::BeginLevel(LevelBeginEvent* levelEvent) {
    if (!levelEvent) return;
    // Logs the reason and also reports it to the sender, if the event carries an outcome. The
    // captured event pointer is used only while BeginLevel runs.
    auto refuse = [levelEvent](const std::string& reason) {
        engine::Log::Error("[GameplaySystem] A level begin was refused: " + reason);
        if (auto& outcome = levelEvent->Outcome()) outcome->Fail(reason);
    };
    if (!levelEvent->LevelState()) return refuse("it has no level definition");
    if (_phase != LevelPhase::Idle) return refuse("a level is already in progress");
    BeginRequest request;
    // The coroutine runs on after this listener has returned, so what it needs is copied out of
    // the event. The tutorial data and the boosters remain plain pointers; their objects have to
    // outlive the begin.
    request.level = levelEvent->LevelState();
    request.levelIndex = levelEvent->LevelIndex();
    request.tutorialData = levelEvent->TutorialData();
    request.boosters = levelEvent->SelectedPreGameBoosters();
    request.outcome = levelEvent->Outcome();
    // With a stand-alone outcome for senders that gave none, the coroutine can report without
    // testing for null.
    if (!request.outcome) request.outcome = std::make_shared<Events::LevelBeginOutcome>();
    request.outcome->Take();
    // Set before the task starts, so a second LevelBeginEvent arriving during the waits of this
    // begin is refused by the phase check above.
    _phase = LevelPhase::Beginning;
    StartTask([this, request = std::move(request)]() mutable {
        // The request moves into a by-value parameter and so lives in the coroutine's own frame;
        // nothing depends on the lambda's captures after this call. Because of the move the lambda
        // can serve one call only.
        return BeginLevelAsync(std::move(request));
    }).Forget();
}

engine::Task<> GameplaySystem::BeginLevelAsync(BeginRequest request) {
    auto& m = _managers;
    _begun = {};
    // Whatever ends this sequence, its sender learns of it: a begin stopped with the scene
    // (its task cancelled or dropped) fails too, rather than staying "beginning" for ever.
    struct SettleOnExit {
        std::shared_ptr<Events::LevelBeginOutcome> outcome;
        // Runs on each way out, also after SetBegun or an earlier Fail, and so counts on the
        // outcome keeping its first result.
        ~SettleOnExit() { outcome->Fail("the level scene went away during the begin"); }
    } settleOnExit{request.outcome};
    try {
        // CleanupLevel does not wait for the clients it sends away, so some of the previous level
        // may still be here. They are removed before anything of the new level is begun.
        if (m.ClientManager && m.ClientManager->HasClients()) co_await ForceCleanup();
        if (m.CameraManager) {
            m.CameraManager->Begin();
            auto* camera = m.CameraManager;
            auto inTransition = [camera] { return camera->InTransition(); };
            while (inTransition()) co_await engine::NextFrame();
        }

        // A definition that was played before holds the goal, conditions and spawning of that
        // attempt: this begin gets its own.
        if (request.level->HasBegun()) {
            engine::Log::Info("[GameplaySystem] Level " + std::to_string(request.level->LevelIndex()) +
                              " was played before; its definition is built afresh");
            request.level = request.level->Rebuild();
        }
        // Marked before a manager sees the definition, so even if this begin fails, a retry with
        // the same definition rebuilds it.
        request.level->MarkBegun();
        _currentLevel = request.level;
        // The reference stays valid across the waits below: _currentLevel shares ownership, and
        // the phase gate keeps another begin from replacing it meanwhile.
        const auto& level = *_currentLevel;
        const bool patienceEnabled = level.PatienceEnabled();
        _isLevelInProgress = true;

        if (m.UIManager) {
            // Here and in the steps below the flag is set before the call, so a manager that
            // throws halfway through its begin is still stopped by RollBackBegin.
            _begun.ui = true;
            co_await m.UIManager->LoadAndSetupUI(level);
            co_await m.UIManager->PlayIntroAsync(level);
        }
        // Stays empty when there is no workstation manager; the service manager is then begun with
        // an empty list.
        std::vector<Workstations::IWorkstation*> workstations;
        if (m.WorkstationManager) {
            m.WorkstationManager->GetWorkstations(workstations);
            _begun.workstations = true;
            m.WorkstationManager->Begin();
        }
        if (m.ServiceManager) {
            _begun.services = true;
            m.ServiceManager->Begin(workstations, level);
        }
        if (m.PlayerManager) {
            std::vector<Workers::Worker*> workers;
            if (m.WorkerManager) m.WorkerManager->GetWorkers(workers);
            _begun.player = true;
            m.PlayerManager->Begin(workers, m.UIManager ? m.UIManager->ReleaseButton() : nullptr,
                                   m.UIManager ? m.UIManager->CourierCancelButton() : nullptr);
        }
        if (m.TutorialManager) {
            _begun.tutorial = true;
            // The clients and objectives further down are begun only after this wait has
            // completed.
            co_await m.TutorialManager->BeginAsync(request.tutorialData);
        }
        if (m.PetManager) m.PetManager->SetPatienceEnabled(patienceEnabled);
        if (m.ClientManager) {
            _begun.clients = true;
            m.ClientManager->Begin(level, patienceEnabled);
        }
        if (m.ObjectiveManager) {
            _begun.objectives = true;
            m.ObjectiveManager->Begin(level, m.PlayerManager ? m.PlayerManager->GetPlayer() : nullptr);
            // Connected while the phase is still Beginning; the handlers drop an outcome that is
            // raised before Running is set below.
            AttachOutcomes();
        }
        if (m.AudioManager) {
            _begun.audio = true;
            m.AudioManager->Begin(level);
        }
        if (m.UIManager) m.UIManager->Begin(level, request.levelIndex);
        if (m.BoosterManager) m.BoosterManager->Begin(request.boosters);
        // Set before the outcome is reported, so a sender reacting to SetBegun already finds the
        // level running.
        _phase = LevelPhase::Running;
        request.outcome->SetBegun();
    } catch (...) {
        auto failure = std::current_exception();
        // A cancellation is no failure of the level: it is passed on without a log entry or
        // roll-back, and settleOnExit informs the sender.
        if (engine::detail::IsCancellation(failure)) throw;
        std::string reason;
        try {
            // Thrown again to recover its type: a std::exception gives its type name and message,
            // while other thrown values end in the catch-all with a general reason.
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            reason = engine::DemangledTypeName(typeid(e)) + ": " + e.what();
            engine::Log::Exception("[GameplaySystem] The level could not begin: " + reason);
        } catch (...) {
            reason = "an unknown failure";
            engine::Log::Exception("[GameplaySystem] The level could not begin");
        }
        // Rolled back before the failure is reported, so a sender that reacts by beginning again
        // finds the phase Idle and is not refused.
        RollBackBegin();
        request.outcome->Fail(reason);
    }
}

// Undoes a partial begin. Unlike StopLevel it goes by the flags in _begun, and it also stops the
// audio and the workstations, since no win or defeat handling and no CleanupLevel follows. For
// example, a failure while the UI loads has only the ui flag set, so only the UI manager is
// stopped.
void GameplaySystem::RollBackBegin() {
    auto& m = _managers;
    DetachOutcomes();
    if (_begun.clients && m.ClientManager) m.ClientManager->Stop();
    if (_begun.player && m.PlayerManager) m.PlayerManager->Stop();
    if (_begun.objectives && m.ObjectiveManager) m.ObjectiveManager->Stop();
    if (_begun.ui && m.UIManager) m.UIManager->Stop();
    if (_begun.audio && m.AudioManager) m.AudioManager->Stop();
    if (_begun.tutorial && m.TutorialManager) m.TutorialManager->Stop();
    if (_begun.services && m.ServiceManager) m.ServiceManager->Stop();
    if (_begun.workstations && m.WorkstationManager) m.WorkstationManager->Stop();
    _begun = {};
    _loseByGiveUp = false;
    _isLevelInProgress = false;
    _phase = LevelPhase::Idle;
}

// Needs an objective manager; the caller has checked for it. The connections are kept in members
// so that DetachOutcomes can cut them.
void GameplaySystem::AttachOutcomes() {
    auto* objectives = _managers.ObjectiveManager;
    _onWon = objectives->OnWon().Connect([this] { HandleWon(); });
    _onDefeated = objectives->OnDefeated().Connect([this](Goals::IDefeatCondition* c) { HandleDefeat(c); });
    _onGoalNotReached =
        objectives->OnGoalNotReached().Connect([this](Goals::Goal* g) { HandleGoalNotReached(g); });
}

void GameplaySystem::DetachOutcomes() {
    _onWon.Disconnect();
    _onDefeated.Disconnect();
    _onGoalNotReached.Disconnect();
}

// Called while the end event is being built, before StopLevel stops the managers the numbers come
// from. Without a player manager only ServedClients is filled in.
PlayerGameplayStats GameplaySystem::Stats() const {
    const auto& m = _managers;
    int served = m.ClientManager ? m.ClientManager->ServedClients() : 0;
    if (m.PlayerManager) return m.PlayerManager->GetStats(served);
    PlayerGameplayStats stats;
    stats.ServedClients = served;
    return stats;
}

void GameplaySystem::HandleWon() {
    // The first outcome decides: StartEnd leaves Running at once, so a win and a defeat raised in
    // the same frame give one end, that of whichever came first.
    if (_phase != LevelPhase::Running) return;
    StartEnd(std::make_shared<LevelWonEvent>(_currentLevel, Stats()), true);
}

void GameplaySystem::HandleDefeat(Goals::IDefeatCondition* defeatCondition) {
    if (_phase != LevelPhase::Running) return;
    // The condition travels as a plain pointer and the event is dispatched only after the delay
    // and the cleanup, so it has to stay alive until then.
    StartEnd(std::make_shared<LevelDefeatEvent>(defeatCondition, _currentLevel, Stats()), false);
}

void GameplaySystem::HandleGoalNotReached(Goals::Goal* goal) {
    if (_phase != LevelPhase::Running) return;
    // _loseByGiveUp is copied into the event here, because StopLevel resets it before the event
    // goes out.
    StartEnd(std::make_shared<GoalNotReachedEvent>(goal, _currentLevel, Stats(), _loseByGiveUp), false);
}

void GameplaySystem::HandleLevelGiveUp(LevelGiveUpEvent*) {
    // Outside a running level, or once its end has started, there is nothing to give up.
    if (_phase != LevelPhase::Running) {
        engine::Log::Warning("[GameplaySystem] A give-up outside a running level was ignored");
        return;
    }
    _loseByGiveUp = true;
    HandleGoalNotReached(_currentLevel ? _currentLevel->Goal() : nullptr);
}

void GameplaySystem::StartEnd(std::shared_ptr<PetShopEvent> endEvent, bool won) {
    // Changed here rather than in the task, so no further outcome or give-up gets through before
    // the task's first step.
    _phase = LevelPhase::Ending;
    StartTask([this, endEvent = std::move(endEvent), won]() mutable {
        return EndLevelAndCleanupAsync(std::move(endEvent), won);
    }).Forget();
}

// First half of the end. The workstations keep going until CleanupLevel, and the audio manager is
// left alone because it handles the win or defeat next.
void GameplaySystem::StopLevel() {
    auto& m = _managers;
    if (m.ClientManager) m.ClientManager->Stop();
    if (m.WorkerManager) m.WorkerManager->Stop();
    if (m.PlayerManager) m.PlayerManager->Stop();
    if (m.ObjectiveManager) m.ObjectiveManager->Stop();
    DetachOutcomes();
    if (m.UIManager) m.UIManager->Stop();
    if (m.TutorialManager) m.TutorialManager->Stop();
    if (m.ServiceManager) m.ServiceManager->Stop();
    _begun = {};
    _loseByGiveUp = false;
    // From here IsLevelInProgress is false although Phase still says Ending; a new begin is
    // decided by the phase, not by this flag.
    _isLevelInProgress = false;
}

// Second half of the end, called once the overlay covers the scene, if there is a UI manager. The
// pets are moved to the check-out before their clients are sent away.
void GameplaySystem::CleanupLevel() {
    auto& m = _managers;
    if (m.WorkstationManager) m.WorkstationManager->Stop();
    if (m.PetManager) m.PetManager->TeleportAllPetsToCheckOut();
    // Not waited for: clients may still be leaving when the next level begins, which
    // BeginLevelAsync handles with ForceCleanup.
    if (m.ClientManager) m.ClientManager->SendAllClientsAwayAsync();
}

engine::Task<> GameplaySystem::EndLevelAndCleanupAsync(std::shared_ptr<PetShopEvent> endEvent, bool won) {
    auto& m = _managers;
    // A cancelled wait ends this task where it waits; the level is idle afterwards all the same.
    struct IdleWhenCut {
        LevelPhase& phase;
        bool ended = false;
        ~IdleWhenCut() {
            if (!ended) phase = LevelPhase::Idle;
        }
    } idleWhenCut{_phase};
    try {
        StopLevel();
        // Holds back worker orders through the win or defeat reaction and the cleanup; they are
        // allowed again after CleanupLevel.
        if (m.WorkerManager) m.WorkerManager->SetPauseOrders(true);
        if (won) {
            if (m.AudioManager) m.AudioManager->HandleWin();
            if (m.WorkerManager) m.WorkerManager->HandleWin();
            if (m.TutorialManager) m.TutorialManager->HandleWin();
        } else {
            if (m.AudioManager) m.AudioManager->HandleDefeat();
            if (m.WorkerManager) m.WorkerManager->HandleDefeat();
            if (m.TutorialManager) m.TutorialManager->HandleDefeat();
        }
        // Whole seconds only: a setting of 2.9 waits 2000 ms.
        const int delay = static_cast<int>(std::trunc(_timeBeforeCleanup)) * 1000;
        co_await engine::Delay(delay);
        if (m.WorkerManager) m.WorkerManager->MoveWorkersToDefaultPositions();
        if (auto* ui = m.UIManager) {
            ui->ShowOverlay();
            // Asked once per frame until the overlay is up, so the teleporting and sending away in
            // CleanupLevel happen behind it.
            auto notShowing = [ui] { return !ui->IsOverlayShowing(); };
            while (notShowing()) co_await engine::NextFrame();
        }
        CleanupLevel();
        if (m.WorkerManager) m.WorkerManager->SetPauseOrders(false);
        // Goes out while the phase is still Ending, so a listener that begins a level right here
        // is refused; LevelEndTransitionFinishedEvent is the moment for that.
        if (auto* events = GameServices::GetService<IEventManager>()) events->DispatchEvent(*endEvent);
        if (auto* ui = m.UIManager) {
            ui->HideOverlay();
            auto fading = [ui] { return ui->IsTransitioning(); };
            while (fading()) co_await engine::NextFrame();
        }
        // Idle comes before the last event, so its listener can begin the next level at once.
        // Setting ended also matters then: otherwise idleWhenCut would put that new level's
        // Beginning back to Idle when this coroutine exits.
        _phase = LevelPhase::Idle;
        idleWhenCut.ended = true;
        if (auto* events = GameServices::GetService<IEventManager>()) {
            events->DispatchEvent(LevelEndTransitionFinishedEvent(_petShopKey));
        }
    } catch (...) {
        auto failure = std::current_exception();
        _phase = LevelPhase::Idle;
        idleWhenCut.ended = true;
        // A cancellation goes on to the task system; other failures are logged and stop here, with
        // the phase already Idle.
        if (engine::detail::IsCancellation(failure)) throw;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            engine::Log::Exception("[GameplaySystem] The end of the level failed: " +
                                   engine::DemangledTypeName(typeid(e)) + ": " + e.what());
        } catch (...) {
            engine::Log::Exception("[GameplaySystem] The end of the level failed");
        }
    }
}

// Used by BeginLevelAsync before a new level is set up. Without a UI manager the clients are still
// destroyed and the delay still passes, just without an overlay.
engine::Task<> GameplaySystem::ForceCleanup() {
    auto* ui = _managers.UIManager;
    if (ui) {
        ui->ShowOverlay();
        auto notShowing = [ui] { return !ui->IsOverlayShowing(); };
        while (notShowing()) co_await engine::NextFrame();
    }
    // Destroys the clients outright, where CleanupLevel lets them leave, so none is left for the
    // new level to meet.
    if (_managers.ClientManager) _managers.ClientManager->DestroyAllClients();
    // Multiplied before the cast, so fractions of a second count: the default 0.5 gives 500 ms,
    // whereas _timeBeforeCleanup is cut to whole seconds first.
    const int uptime = static_cast<int>(_forcedCleanupOverlayUptime * 1000);
    co_await engine::Delay(uptime);
    if (ui) {
        ui->HideOverlay();
        auto showing = [ui] { return ui->IsOverlayShowing(); };
        while (showing()) co_await engine::NextFrame();
    }
}

}  // namespace Voredude::Gameplay

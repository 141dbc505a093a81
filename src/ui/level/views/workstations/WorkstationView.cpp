/*
 * Ties a view to its station's life and shows its level and claimed upgrades. Bind subscribes to
 * the station, Setup adds the bus listener and the hooks, and Dispose takes them away again, so
 * the pair can repeat. Stop is final: it is reached from OnDestroy or from the first Live() call
 * that finds the station gone, and after it Setup does nothing.
 */
#include "ui/level/views/workstations/WorkstationView.h"

#include <exception>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "level/controller/ControllerEvents.h"
#include "level/rules/events/UpgradeEvents.h"
#include "level/workstations/GameplayTask.h"
#include "level/workstations/Workstation.h"
#include "ui/level/views/workstations/IWorkstationTooltip.h"
#include "ui/level/views/workstations/WorkstationAddons.h"

namespace Voredude::Gameplay::Workstations::View {

namespace {

IEventManager* Bus() {
    return ServiceLocator::GameServices::GetService<IEventManager>();
}

// The life flag is taken by value, so the coroutine owns a share of it and can read it after the
// view has been deleted.
engine::Task<> AnnounceUpgradeFinished(ViewLife life, int waitMs) {
    auto wait = engine::Delay(waitMs);
    co_await wait;
    // A view that went away meanwhile announces nothing.
    if (!*life) co_return;
    if (auto* bus = Bus()) bus->DispatchEvent<Events::WorkstationUpgradeFinishedEvent>();
}

}  // namespace

WorkstationView::WorkstationView()
    : _levelUpAnimationTrigger(StationViewData::Default().levelUpAnimationTrigger),
      _animationWaitTimer(StationViewData::Default().animationWaitTimer),
      _life(std::make_shared<bool>(true)) {}

WorkstationView::~WorkstationView() {
    *_life = false;
    if (_listening)
        if (auto* bus = Bus())
            bus->RemoveEventListener<Events::UpgradeClaimedEvent>(this,
                                                                  &WorkstationView::HandleUpgradeClaimed);
}

bool WorkstationView::Live() {
    if (_stopped) return false;
    // The raw pointer doesn't show that the station was destroyed; the Ref beside it does.
    if (_workstation != nullptr && !_stationLife.IsAlive()) {
        Stop();
        return false;
    }
    return true;
}

void WorkstationView::LogWrongStation(const std::string& message) {
    engine::Log::Error(message);
}

void WorkstationView::Bind(Workstations::Workstation* station) {
    _workstation = station;
    _stationLife = station;
    if (station == nullptr) return;
    // Both subscriptions are made before the immediate Setup below, and they call the virtual
    // methods, so subclass versions run.
    _disposeSubscription = station->OnDispose.Connect([this] { Dispose(); });
    _setupSubscription = station->OnSetup.Connect([this] { Setup(); });
    if (station->Data() != nullptr) Setup();
}

void WorkstationView::Setup() {
    if (_stopped || _workstation == nullptr) return;
    // A station set up again: the earlier set-up's hooks go first.
    if (_isViewSetup) Dispose();
    _isViewSetup = true;
    if (_tooltip) _tooltip->Setup(_workstation->SharedDataSet(), _workstation->Level());
    if (auto* bus = Bus()) {
        bus->AddEventListener<Events::UpgradeClaimedEvent>(this, &WorkstationView::HandleUpgradeClaimed);
        _listening = true;
    }
    // An add-ons object assigned beforehand is kept; only an empty field is filled by a search.
    if (_workstationAddons == nullptr)
        _workstationAddons = GetGameObject().GetComponentInChildren<WorkstationAddons>(true);
    // Shows the current level at once, without the glow or the end signal.
    UpgradeStation(_workstation->Level());
}

void WorkstationView::Dispose() {
    if (_listening) {
        if (auto* bus = Bus())
            bus->RemoveEventListener<Events::UpgradeClaimedEvent>(this,
                                                                  &WorkstationView::HandleUpgradeClaimed);
        _listening = false;
    }
    _setupConnections.clear();
}

void WorkstationView::UpgradeStation(int level) {
    if (_workstationAddons) _workstationAddons->EnableUpgrade(level);
    if (_tooltip) _tooltip->SetLevel(level);
}

void WorkstationView::HandleUpgradeClaimed(Events::UpgradeClaimedEvent* event) {
    if (event == nullptr || !Live() || _workstation == nullptr) return;
    // Claims for each station arrive on the same bus, so other data sets are filtered out here.
    if (event->Upgrade().DataSetId != _workstation->Id()) return;
    // Only a rise is animated: from 1 to 2 glows, while 2 to 2 just applies the level.
    UpgradeStationAsync(event->Upgrade().Level, event->PreviousLevel() < event->Upgrade().Level);
}

void WorkstationView::UpgradeStationAsync(int level, bool showAnimation) {
    if (_stopped) return;
    try {
        // Applied before the effects, so a failure in them can't leave the old level on show.
        UpgradeStation(level);
        if (!showAnimation) {
            if (auto* bus = Bus()) bus->DispatchEvent<Events::WorkstationUpgradeFinishedEvent>();
            return;
        }
        if (_workstationAddons) _workstationAddons->DoSpriteGlow(level);
        if (_levelUpAnimation) _levelUpAnimation->SetTrigger(_levelUpAnimationTrigger);
        // Adding 0.5 before the cut to int rounds to the nearest millisecond: 1.2 s becomes 1200
        // even if the float product falls just below it.
        AnnounceUpgradeFinished(_life, static_cast<int>(_animationWaitTimer * 1000.f + 0.5f)).Forget();
    } catch (const std::exception& e) {
        // The level applied first stays.
        engine::Log::Error(std::string("[WorkstationView] Upgrade presentation failed: ") + e.what());
    }
}

void WorkstationView::HookTask(GameplayTask* task, const TaskHandler& begun, const TaskHandler& ended,
                               const TaskHandler& interrupted) {
    auto hook = [this](engine::Signal<GameplayTask*>& signal, const TaskHandler& handler) {
        if (!handler) return;
        // The handler is copied into the connection, because the caller's function objects may be
        // temporaries.
        _setupConnections.emplace_back(signal.Connect([this, handler](GameplayTask* t) {
            if (Live()) handler(t);
        }));
    };
    hook(task->OnBegun, begun);
    hook(task->OnCompleted, ended);
    hook(task->OnInterrupted, interrupted);
}

void WorkstationView::Update(float deltaTime) {
    // Live() is asked first, so a destroyed station is noticed each frame even before the view is
    // set up.
    if (Live() && _isViewSetup) UpdateView(deltaTime);
}

void WorkstationView::StopView() {
    Dispose();
}

void WorkstationView::Stop() {
    if (_stopped) return;
    // Set first, so a nested Stop returns at once and a Setup call can't hook the view again.
    _stopped = true;
    *_life = false;
    _setupSubscription.Disconnect();
    _disposeSubscription.Disconnect();
    StopView();
}

void WorkstationView::OnDestroy() {
    // Set before Stop, because the StopView overrides ask IsDestroying() to decide whether their
    // objects may still be touched.
    _destroying = true;
    Stop();
}

}  // namespace Voredude::Gameplay::Workstations::View

#pragma once
// The view beside a workstation: the add-ons of the station's level, its tooltip's level, and
// the presentation of a claimed upgrade (glow, level-up trigger, then the end signal for
// tutorials). Subclasses add what their station kind shows.
//
// One call sets a view up from its station: `Bind(station)` follows the station's set-up (at
// once when the station already has its level data) and its dispose. A view whose station is
// destroyed, or which is destroyed itself, stops at once: its subscriptions end, its sounds
// stop without a fade, its tweens are killed, and no wait still under way touches it later.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "ui/level/views/workstations/StationSounds.h"
#include "ui/level/views/workstations/StationViewData.h"

namespace engine::animation {
class Animator;
}
namespace Voredude::Gameplay::Events {
class UpgradeClaimedEvent;
}
namespace Voredude::Gameplay::Workstations {
class GameplayTask;
class Workstation;
class WorkstationAddons;
}  // namespace Voredude::Gameplay::Workstations

namespace Voredude::Gameplay::Workstations::View {

class IWorkstationTooltip;

class WorkstationView : public engine::Behaviour {
public:
    WorkstationView();
    ~WorkstationView() override;

    // Designer fields.
    Workstations::Workstation* _workstation = nullptr;
    engine::animation::Animator* _levelUpAnimation = nullptr;
    std::string _levelUpAnimationTrigger;
    WorkstationAddons* _workstationAddons = nullptr;
    IWorkstationTooltip* _tooltip = nullptr;
    float _animationWaitTimer;

    // Follows the station: Setup now when it holds its level data, else on its OnSetup;
    // Dispose on its OnDispose.
    void Bind(Workstations::Workstation* station);

    virtual void Setup();
    virtual void Dispose();
    void UpgradeStation(int level);
    // Fire and forget: the level's add-ons and tooltip at once; with the animation, the glow
    // and the level-up trigger, and the end signal after the wait.
    void UpgradeStationAsync(int level, bool showAnimation);

    Workstations::Workstation* Workstation() const { return _workstation; }
    bool IsViewSetup() const { return _isViewSetup; }
    // The station or the view went away and the view stopped.
    bool IsStopped() const { return _stopped; }

protected:
    // Per-frame work of a set-up view whose station lives.
    virtual void UpdateView(float deltaTime) { (void)deltaTime; }
    // Everything the view started ends now; subclasses stop their sounds and tweens, then call
    // the base.
    virtual void StopView();
    void Update(float deltaTime) final;
    void OnDestroy() override;

    // False once the station or the view went away (stopping the view the first time): every
    // handler asks first, so nothing reaches a station destroyed earlier in the frame.
    bool Live();
    // The station's kind is wrong for this view: logged once.
    static void LogWrongStation(const std::string& message);

    // The view itself is going (its own objects go with it and need no stopping).
    bool IsDestroying() const { return _destroying; }
    const StationViewData& Data() const { return StationViewData::Default(); }
    // Shared with sound starts and waits that may end after the view is gone.
    const ViewLife& Life() const { return _life; }
    using TaskHandler = std::function<void(Workstations::GameplayTask*)>;
    // Attaches the handlers given (an empty one is left out) to the task's begun, completed
    // and interrupted events, kept with the set-up's connections. A handler runs only while
    // the view and its station live.
    void HookTask(Workstations::GameplayTask* task, const TaskHandler& begun, const TaskHandler& ended,
                  const TaskHandler& interrupted);
    // Connections made at set-up, ended by Dispose and by the stop.
    std::vector<engine::ScopedConnection> _setupConnections;

private:
    void HandleUpgradeClaimed(Events::UpgradeClaimedEvent* event);
    void Stop();

    bool _isViewSetup = false;
    bool _listening = false;
    bool _stopped = false;
    bool _destroying = false;
    engine::Ref<engine::Object> _stationLife;
    ViewLife _life;
    engine::ScopedConnection _setupSubscription;
    engine::ScopedConnection _disposeSubscription;
};

// Stations whose view shows nothing beyond the add-ons, the tooltip and the upgrade.
class NewReceptionView : public WorkstationView {};
class CushionView : public WorkstationView {};

}  // namespace Voredude::Gameplay::Workstations::View

namespace Voredude::Gameplay {
class BirdseedStationView : public Workstations::View::WorkstationView {};
class BiscuitStationView : public Workstations::View::WorkstationView {};
}  // namespace Voredude::Gameplay

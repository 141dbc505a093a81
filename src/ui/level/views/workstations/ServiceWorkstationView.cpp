/*
 * Turns the signals of a pet service station into particles, sounds and one delayed event, and
 * drives the bar that shows a task's progress. Setup connects the dirty, booster and stop signals,
 * and their callbacks ask Live() before they reach a handler. The task handlers and the
 * maintenance handler share isMaintenanceBoosterActive, which remembers that effect while a task
 * has it paused. TaskList holds plain pointers to the station's tasks, so Dispose empties it.
 */
#include "ui/level/views/workstations/ServiceWorkstationView.h"

#include <algorithm>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Task.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/stations/services/PetServiceStation.h"
#include "level/workstations/GameplayTask.h"
#include "level/workstations/ICleanable.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/widgets/transitions/Fader.h"
#include "ui/level/views/workstations/EmojiParticles.h"

namespace Voredude::Gameplay::Workstations::View {

void TaskProgressMeter::Show() {
    _shown = true;
    if (_fader)
        _fader->Show();
    else
        GetGameObject().SetActive(true);
}

void TaskProgressMeter::Hide() {
    _shown = false;
    if (_fader)
        _fader->Hide();
    else
        GetGameObject().SetActive(false);
}

// The pivot at x 0 keeps the left edge in place, so a new width moves only the right edge. With
// _fillWidth 2, progress 0.25 gives a width of 0.5, while 1.3 is clamped to 1 and gives 2. The
// height is taken over from the sprite.
void TaskProgressMeter::SetProgress(float progress) {
    _fillAmount = std::clamp(progress, 0.f, 1.f);
    if (_fill) {
        _fill->SetShapePivot({0, 0.5f});
        _fill->SetSize({_fillWidth * _fillAmount, _fill->Size().y});
    }
}

namespace {

// Takes the life flag by value because the wait can outlast the view, and touches no view member
// afterwards. The flag is dereferenced without a null test, so the caller must pass a real one.
engine::Task<> AnnounceCleanBoosterFinished(ViewLife life, int waitMs) {
    auto wait = engine::Delay(waitMs);
    co_await wait;
    if (!*life) co_return;
    if (auto* bus = ServiceLocator::GameServices::GetService<IEventManager>())
        bus->DispatchEvent<Events::CleanStationBoosterAnimationFinishedEvent>();
}

}  // namespace

ServiceWorkstationView::ServiceWorkstationView()
    : _cleanStationBoosterAnimationMs(StationViewData::Default().cleanStationBoosterAnimationMs) {}

void ServiceWorkstationView::Setup() {
    WorkstationView::Setup();
    _petPetServiceStation = dynamic_cast<Stations::PetServiceStation*>(_workstation);
    // dynamic_cast gives null both for a station of another type and for no station at all; either
    // way none of the signals below is connected.
    if (_petPetServiceStation == nullptr) {
        LogWrongStation("ServiceWorkstationView expects Workstation to be of type PetServiceStation");
        return;
    }
    _cleanable = _petPetServiceStation->Cleanable();
    if (_cleanable)
        _setupConnections.emplace_back(_cleanable->OnDirtyChanged().Connect([this](bool isDirty) {
            if (Live()) HandleDirtyChanged(isDirty);
        }));
    _setupConnections.emplace_back(_petPetServiceStation->OnCleanStationBoosterUsed.Connect([this] {
        if (Live()) HandleCleanStationBooster();
    }));
    _setupConnections.emplace_back(_petPetServiceStation->OnWorkstationMaintenanceBoosterUsed.Connect([this] {
        if (Live()) HandleMaintenanceBooster();
    }));
    _setupConnections.emplace_back(_petPetServiceStation->OnStopped.Connect([this] {
        if (Live()) HandleStopped();
    }));
    playVFXOnTaskFinished = true;
}

void ServiceWorkstationView::Dispose() {
    WorkstationView::Dispose();
    // The station's tasks go with its dispose.
    TaskList.clear();
}

void ServiceWorkstationView::FillTaskList() {
    // Emptied first so that no pointer of an earlier fill stays behind. HookTasks walks this list,
    // so a view has to fill it before it hooks its handlers.
    TaskList.clear();
    if (auto* station = PetServiceStation()) station->GetAllTasks(TaskList);
}

// The maintenance effect is only paused here: its flag stays set, which lets HandleTaskEnded start
// it again.
void ServiceWorkstationView::HandleTaskBegun(GameplayTask*) {
    if (_workstationMaintenanceBoosterParticles) _workstationMaintenanceBoosterParticles->Stop();
    if (_workstationServiceParticle) _workstationServiceParticle->Play();
}

void ServiceWorkstationView::HandleTaskEnded(GameplayTask*) {
    if (_workstationServiceParticle) _workstationServiceParticle->Stop();
    if (isMaintenanceBoosterActive && _workstationMaintenanceBoosterParticles)
        _workstationMaintenanceBoosterParticles->Play();
    if (playVFXOnTaskFinished && _serviceFinishedParticles) _serviceFinishedParticles->Play();
}

// An interrupted task gets StopAndClear instead of the plain Stop of a normal end, and the
// finished effect is not played.
void ServiceWorkstationView::HandleTaskInterrupted(GameplayTask*) {
    if (_workstationServiceParticle) _workstationServiceParticle->StopAndClear();
}

void ServiceWorkstationView::HandleStopped() {
    if (_workstationServiceParticle) _workstationServiceParticle->Stop();
    if (_workstationMaintenanceBoosterParticles) _workstationMaintenanceBoosterParticles->Stop();
    // Without this reset, a task end arriving after the stop would start the maintenance particles
    // again.
    isMaintenanceBoosterActive = false;
    if (_cleanedParticles) _cleanedParticles->Stop();
}

void ServiceWorkstationView::HandleDirtyChanged(bool isDirty) {
    if (isDirty) return;  // the dirt itself is the dirt view's
    if (_cleanedParticles) _cleanedParticles->Play();
    PlayStationSound(Life(), Data().cleanedSound, {}, ZizivodiVuruv::SoundGroupIDs::UI);
}

void ServiceWorkstationView::HandleCleanStationBooster() {
    if (_cleanStationBoosterParticles) _cleanStationBoosterParticles->Play();
    // The announcement does not depend on the particles: it follows after the set time, 4000 ms by
    // default, even where none are assigned.
    AnnounceCleanBoosterFinished(Life(), _cleanStationBoosterAnimationMs).Forget();
}

void ServiceWorkstationView::HandleMaintenanceBooster() {
    if (_workstationMaintenanceBoosterParticles) _workstationMaintenanceBoosterParticles->Play();
    isMaintenanceBoosterActive = true;
}

void ServiceWorkstationView::StopView() {
    // While the object is being destroyed its particles are left alone; the base class stop below
    // runs in both cases.
    if (!IsDestroying())
        for (auto* particles :
             {_workstationServiceParticle, _cleanStationBoosterParticles,
              _workstationMaintenanceBoosterParticles, _cleanedParticles, _serviceFinishedParticles})
            if (particles && particles->IsAlive()) particles->StopAndClear();
    WorkstationView::StopView();
}

}  // namespace Voredude::Gameplay::Workstations::View

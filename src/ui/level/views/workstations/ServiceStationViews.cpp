/*
 * Connects the tasks of each kind of service station to effects, sounds, a meter and curtains.
 * Each direct subclass of ServiceWorkstationView runs the base set-up first, gives up if that
 * stopped the view or left no pet station, and then hooks begun, ended and interrupted handlers by
 * task class. The shower and surgery views also use UpdateView for what changes between those
 * events. StopView silences or hides what a view still has running and then passes on to the base,
 * which makes it the counterpart of Setup even when a task is cut off halfway.
 */
#include "ui/level/views/workstations/ServiceStationViews.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "level/pets/Pet.h"
#include "level/stations/services/TreatmentStations.h"
#include "level/workstations/PetTasks.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/level/views/workstations/EmojiParticles.h"
#include "ui/level/views/workstations/StationSoundEffects.h"

namespace Voredude::Gameplay::Workstations::View {

namespace {
ZizivodiVuruv::SoundPlayerProperties Looping() {
    ZizivodiVuruv::SoundPlayerProperties properties;
    properties.Loop = true;
    properties.Additively = true;
    return properties;
}
}  // namespace

// --- Clinic and grooming: the base handlers on their tasks.

void ClinicView::Setup() {
    ServiceWorkstationView::Setup();
    if (IsStopped() || PetServiceStation() == nullptr) return;
    // The station's real class decides whether this view works at all: a station of another kind
    // is logged, and the return comes before the hooking, so none of these handlers gets
    // connected.
    auto* clinic = dynamic_cast<Stations::Clinic*>(_workstation);
    if (clinic == nullptr) {
        LogWrongStation("ClinicView expects Workstation to be of type Clinic");
        return;
    }
    SetPetServiceStation(clinic);
    FillTaskList();
    HookTasks<TreatingTask>([this](GameplayTask* t) { HandleTaskBegun(t); },
                            [this](GameplayTask* t) { HandleTaskEnded(t); },
                            [this](GameplayTask* t) { HandleTaskInterrupted(t); });
}

void GroomingView::Setup() {
    ServiceWorkstationView::Setup();
    if (IsStopped() || PetServiceStation() == nullptr) return;
    auto* grooming = dynamic_cast<Stations::GroomingStation*>(_workstation);
    if (grooming == nullptr) {
        LogWrongStation("GroomingView expects Workstation to be of type GroomingStation");
        return;
    }
    SetPetServiceStation(grooming);
    FillTaskList();
    HookTasks<GroomingTask>([this](GameplayTask* t) { HandleTaskBegun(t); },
                            [this](GameplayTask* t) { HandleTaskEnded(t); },
                            [this](GameplayTask* t) { HandleTaskInterrupted(t); });
}

// --- Esthetics: a work loop while the task runs.

EstheticsView::EstheticsView()
    : _taskAudio(StationViewData::Default().estheticsSound, Looping(),
                 ZizivodiVuruv::SoundGroupIDs::EFFECTS) {}

void EstheticsView::Setup() {
    ServiceWorkstationView::Setup();
    if (IsStopped() || PetServiceStation() == nullptr) return;
    FillTaskList();
    // The work loop is tied to the task alone: it starts with it and stops on both ways out,
    // finished or interrupted. Unlike the clinic and grooming views, this one does not check the
    // station's class.
    HookTasks<EmbellishTask>(
        [this](GameplayTask* t) {
            _taskAudio.Play();
            HandleTaskBegun(t);
        },
        [this](GameplayTask* t) {
            _taskAudio.Stop();
            HandleTaskEnded(t);
        },
        [this](GameplayTask* t) {
            _taskAudio.Stop();
            HandleTaskInterrupted(t);
        });
}

void EstheticsView::StopView() {
    // Covers a view stopped in mid-task, when the loop would otherwise depend on the task's end
    // still being heard.
    _taskAudio.Close();
    ServiceWorkstationView::StopView();
}

// --- Shower: the breed's effect, then drying from half time.

void ShowerStationView::Setup() {
    ServiceWorkstationView::Setup();
    if (IsStopped() || PetServiceStation() == nullptr) return;
    _showerStation = dynamic_cast<Stations::ShowerStation*>(_workstation);
    if (_showerStation == nullptr) {
        LogWrongStation("ShowerStation expects Workstation to be of type ShowerStation");
        return;
    }
    SetPetServiceStation(_showerStation);
    _soundEffects = GetComponent<ShowerStationSoundEffects>();
    _showerTask = _showerStation->Task();
    FillTaskList();
    HookTasks<ShowerTask>([this](GameplayTask* t) { HandleShowerBegun(t); },
                          [this](GameplayTask* t) { HandleShowerEnded(t); },
                          [this](GameplayTask* t) { HandleShowerInterrupted(t); });
}

void ShowerStationView::Dispose() {
    // Both pointers are cleared once the base is done; UpdateView tests them and does nothing from
    // then on.
    ServiceWorkstationView::Dispose();
    _showerTask = nullptr;
    _showerStation = nullptr;
}

// The first entry for the breed wins. A null breed (no pet, or a pet without one) and an unlisted
// breed both get the default effect.
EmojiParticles* ShowerStationView::ParticlesFor(const Pets::PetBreed* breed) const {
    for (const auto& entry : _breedServiceParticles)
        if (breed != nullptr && entry._breed == breed) return entry._serviceParticles;
    return _defaultServiceParticles;
}

void ShowerStationView::HandleShowerBegun(GameplayTask* task) {
    if (_soundEffects) _soundEffects->PlayShowerSound();
    auto* pet = _showerStation ? _showerStation->ActivePet() : nullptr;
    // Chosen before the base handler runs, so that handler already finds this pet's effect in
    // place.
    SetWorkstationServiceParticle(ParticlesFor(pet ? pet->Breed() : nullptr));
    // Rearms the switch to drying, which UpdateView makes once per shower.
    _isDrying = false;
    HandleTaskBegun(task);
}

void ShowerStationView::UpdateView(float) {
    if (_showerStation == nullptr || _showerTask == nullptr || _isDrying || !_showerStation->IsShowering())
        return;
    // Progress is measured in the same unit as the duration: with a ShowerDuration of 8, the
    // switch comes at the first update where Progress has reached 4.
    if (_showerTask->Progress() < 0.5f * _showerStation->ShowerDuration()) return;
    _isDrying = true;
    if (_soundEffects) {
        _soundEffects->StopShowerSound();
        _soundEffects->PlayDryingSound();
    }
    // A plain stop, not a clear: the shower's sprites fade out while the drying effect already
    // plays.
    if (auto* service = WorkstationServiceParticle()) service->Stop();
    if (_dryingParticles) _dryingParticles->Play(false);
}

void ShowerStationView::HandleShowerEnded(GameplayTask* task) {
    HandleTaskEnded(task);
    if (_soundEffects) _soundEffects->StopDryingSound();
    if (_dryingParticles) _dryingParticles->Stop(false);
}

// An interruption can come in either half, so both sounds and both effects are stopped, whichever
// is running.
void ShowerStationView::HandleShowerInterrupted(GameplayTask* task) {
    HandleTaskInterrupted(task);
    if (_soundEffects) {
        _soundEffects->StopDryingSound();
        _soundEffects->StopShowerSound();
    }
    if (_dryingParticles) _dryingParticles->Stop(false);
    if (auto* service = WorkstationServiceParticle()) service->Stop();
}

void ShowerStationView::StopView() {
    // While the object is being destroyed, the sound component and the effects are left untouched
    // and only the base stop runs.
    if (_soundEffects && !IsDestroying()) _soundEffects->Close();
    if (_dryingParticles && !IsDestroying()) _dryingParticles->StopAndClear();
    // Clears the effects of all listed breeds, not just the current pet's, so no earlier fade
    // stays visible either.
    for (auto& entry : _breedServiceParticles)
        if (entry._serviceParticles && !IsDestroying()) entry._serviceParticles->StopAndClear();
    if (_defaultServiceParticles && !IsDestroying()) _defaultServiceParticles->StopAndClear();
    ServiceWorkstationView::StopView();
}

// --- Surgery and recovery.

void SurgeryStationView::Setup() {
    ServiceWorkstationView::Setup();
    if (IsStopped() || PetServiceStation() == nullptr) return;
    auto* surgery = dynamic_cast<Stations::SurgeryStation*>(_workstation);
    if (surgery == nullptr) {
        LogWrongStation("SurgeryStation expects Workstation to be of type SurgeryStation");
        return;
    }
    SetPetServiceStation(surgery);
    // May be null; the recovery's signals and task are then skipped and the surgery works alone.
    _recuperation = surgery->Recuperation();
    if (_recuperation) {
        // The recovery effect follows the table's own signals, while the meter follows the
        // recovery task hooked below. The connections are kept in `_setupConnections`, and Live()
        // is asked again at each signal.
        _setupConnections.emplace_back(_recuperation->OnRecuperationStarted.Connect([this] {
            if (Live() && _recuperationParticles) _recuperationParticles->Play();
        }));
        _setupConnections.emplace_back(_recuperation->OnRecuperationStopped.Connect([this] {
            if (Live() && _recuperationParticles) _recuperationParticles->Stop();
        }));
    }
    _soundEffects = GetComponent<SurgeryStationSoundEffects>();
    FillTaskList();
    // The recovery's task belongs to the table, so it is added to the list by hand, before the
    // recovery handlers are hooked.
    if (_recuperation && _recuperation->Task()) TaskList.push_back(_recuperation->Task());
    // The lambdas call virtual handlers, so the capital's view gets its overrides called without
    // hooking anything itself.
    HookTasks<SurgeryTask>([this](GameplayTask* t) { HandleSurgeryTaskBegun(t); },
                           [this](GameplayTask* t) { HandleSurgeryTaskEnded(t); },
                           [this](GameplayTask* t) { HandleSurgeryTaskInterrupted(t); });
    HookTasks<RecuperationTask>([this](GameplayTask* t) { HandleRecuperationBegun(t); },
                                [this](GameplayTask* t) { HandleRecuperationEnded(t); },
                                [this](GameplayTask* t) { HandleRecuperationInterrupted(t); });
    // HandleRecuperationEnded plays the finishing effect itself, so it marks the end of the
    // recovery and not of the surgery.
    playVFXOnTaskFinished = false;
}

void SurgeryStationView::Dispose() {
    ServiceWorkstationView::Dispose();
    // The station's tasks go with its dispose: none may be read afterwards.
    _currentTask = nullptr;
    _surgeryTask = nullptr;
    _recuperation = nullptr;
}

// Sets two pointers with different lives: `_currentTask` feeds the meter and may be replaced by
// the recovery, while `_surgeryTask` stays until the surgery's own end is matched against it.
void SurgeryStationView::HandleSurgeryTaskBegun(GameplayTask* task) {
    _currentTask = task;
    _surgeryTask = task;
    if (_soundEffects) _soundEffects->PlaySurgerySound();
    HandleTaskBegun(task);
}

void SurgeryStationView::HandleSurgeryTaskInterrupted(GameplayTask* task) {
    // The station hands the pet to the recovery before this view hears the surgery's end, so
    // the end is matched against the surgery begun, not against the task now current.
    if (task == nullptr || task != _surgeryTask) return;
    // Cleared before the base handler is called, so a second end of the same surgery fails the
    // check above.
    _surgeryTask = nullptr;
    if (_currentTask == task) _currentTask = nullptr;
    if (_soundEffects) _soundEffects->StopSurgerySound();
    HandleTaskInterrupted(task);
}

void SurgeryStationView::HandleSurgeryTaskEnded(GameplayTask* task) {
    // The station hands the pet to the recovery before this view hears the surgery's end, so
    // the end is matched against the surgery begun, not against the task now current.
    if (task == nullptr || task != _surgeryTask) return;
    _surgeryTask = nullptr;
    // If recovery R began before the end of surgery S is heard, `_currentTask` is already R: only
    // `_surgeryTask` is cleared, and R keeps driving the meter.
    if (_currentTask == task) _currentTask = nullptr;
    if (_soundEffects) _soundEffects->StopSurgerySound();
    HandleTaskEnded(task);
}

void SurgeryStationView::HandleRecuperationBegun(GameplayTask* task) {
    _currentTask = task;
    if (_taskMeter) _taskMeter->Show();
}

void SurgeryStationView::HandleRecuperationInterrupted(GameplayTask* task) {
    // An end that does not match the current task is ignored, for example one that arrives after
    // StopView has cleared it.
    if (task != _currentTask) return;
    _currentTask = nullptr;
    if (_taskMeter) _taskMeter->Hide();
}

void SurgeryStationView::HandleRecuperationEnded(GameplayTask* task) {
    if (task != _currentTask) return;
    _currentTask = nullptr;
    if (_taskMeter) _taskMeter->Hide();
    if (_serviceFinishedParticles) _serviceFinishedParticles->Play();
}

// Feeds the meter from whichever task is current, so a surgery's progress is written too; this
// class shows the meter only once the recovery begins.
void SurgeryStationView::UpdateView(float) {
    if (_currentTask && _currentTask->InProgress() && _taskMeter)
        _taskMeter->SetProgress(_currentTask->ProgressRatio());
}

void SurgeryStationView::StopView() {
    // With both pointers empty, a late end of the surgery or the recovery no longer matches and
    // changes nothing.
    _currentTask = nullptr;
    _surgeryTask = nullptr;
    if (_soundEffects && !IsDestroying()) _soundEffects->Close();
    if (_recuperationParticles && !IsDestroying()) _recuperationParticles->StopAndClear();
    if (_taskMeter && !IsDestroying()) _taskMeter->Hide();
    ServiceWorkstationView::StopView();
}

// The shared station data supplies the starting values; both fields are public and can be set per
// view afterwards.
SurgeryStationCapitalView::SurgeryStationCapitalView()
    : _curtainEase(StationViewData::Default().curtainEase),
      _animationDuration(StationViewData::Default().curtainAnimationDuration) {}

void SurgeryStationCapitalView::Setup() {
    SurgeryStationView::Setup();
    // The open height is read only once. A repeated set-up with the curtains down would otherwise
    // take the lowered position for the resting one.
    if (_curtainTransform && !_restTaken) {
        _restY = _curtainTransform->LocalPosition().y;
        _restTaken = true;
    }
}

void SurgeryStationCapitalView::HandleSurgeryTaskBegun(GameplayTask* task) {
    SurgeryStationView::HandleSurgeryTaskBegun(task);
    MoveCurtains(true);
}

void SurgeryStationCapitalView::HandleSurgeryTaskInterrupted(GameplayTask* task) {
    // Must be read before the base call, which clears the running surgery; afterwards the
    // comparison would fail and the curtains would stay closed.
    const bool current = task != nullptr && task == RunningSurgery();
    SurgeryStationView::HandleSurgeryTaskInterrupted(task);
    if (current) MoveCurtains(false);
}

void SurgeryStationCapitalView::HandleSurgeryTaskEnded(GameplayTask* task) {
    // Read before the base call for the same reason as in the interruption. An end that belongs to
    // another task leaves the curtains alone.
    const bool current = task != nullptr && task == RunningSurgery();
    SurgeryStationView::HandleSurgeryTaskEnded(task);
    if (current) MoveCurtains(false);
}

void SurgeryStationCapitalView::HandleStopped() {
    SurgeryStationView::HandleStopped();
    MoveCurtains(false);
}

void SurgeryStationCapitalView::MoveCurtains(bool close) {
    // The state changes as soon as a move is ordered, not when it finishes, so a repeated order in
    // mid-move does not restart the tween.
    if (_curtainTransform == nullptr || close == _closed) return;
    _closed = close;
    // One picture's height: the curtain's own sprite, else the pictures below it.
    float height = 1;
    if (auto* sprite = _curtainTransform->GetComponent<engine::SpriteRenderer>()) {
        height = sprite->Bounds().height;
    } else if (auto* child = _curtainTransform->GetComponentInChildren<engine::SpriteRenderer>(true)) {
        height = child->Bounds().height;
    }
    // The old move has to go first, or two tweens would set the same height when the curtains turn
    // round halfway.
    _curtainTween.Kill();
    // Both targets are counted from `_restY`, not from the present position, so interrupted moves
    // add no drift. With `_restY` 2 and a height of 3, closing goes to -1 and opening returns to
    // 2.
    _curtainTween =
        engine::tween::MoveLocalY(_curtainTransform, close ? _restY - height : _restY, _animationDuration)
            .SetEase(_curtainEase)
            .SetLink(_curtainTransform);
}

void SurgeryStationCapitalView::StopView() {
    // Ends a move still under way before the rest of the view is stopped.
    _curtainTween.Kill();
    SurgeryStationView::StopView();
}

}  // namespace Voredude::Gameplay::Workstations::View

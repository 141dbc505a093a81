/*
 * Carries out the tutorial steps that change the level. Each step is a pair: its data holds the
 * settings, which are checked while the file is read, and its view looks up the worker, station,
 * client or mechanic once the step is entered and changes it. Most views share ControlView's order
 * of enter, apply and skip; the pet patience view has its own, since it may have to wait for a
 * client. Steps that pause spawning or override a multiplier also note it on the owning tutorial,
 * which needs the note to undo the change.
 */
#include "narrative/tutorials/LevelControlViews.h"

#include <nlohmann/json.hpp>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "level/pets/Pet.h"
#include "level/rules/clients/Client.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/pets/PetPatience.h"
#include "level/stations/FeatureSwitches.h"
#include "level/stations/resting/RestingStations.h"
#include "level/workers/IWorkerProvider.h"
#include "level/workers/Worker.h"
#include "level/workstations/ICleanable.h"
#include "level/workstations/IWorkstation.h"
#include "level/workstations/IWorkstationService.h"
#include "level/workstations/WorkstationData.h"
#include "level/workstations/WorkstationDataSet.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/tutorials/TutorialTargets.h"
#include "ui/level/views/workstations/DirtViews.h"

namespace Voredude::Tutorials {

using ServiceLocator::GameServices;

namespace {

// For log texts: the registered name where there is one, otherwise the name from the type's
// type_info, which differs between platforms.
std::string ClassName(const std::optional<std::type_index>& type) {
    if (!type) return "(none)";
    auto name = engine::TypeRegistry::Global().NameOf(*type);
    return name.empty() ? std::string(type->name()) : name;
}

// Null when the level has no worker provider, when the type is unset and when no such worker is
// found, so callers need a single check.
Gameplay::Workers::Worker* WorkerOf(const std::optional<std::type_index>& type) {
    auto* workers = TutorialTargets::Workers();
    return workers && type ? workers->GetWorker(*type) : nullptr;
}

Gameplay::Workstations::IWorkstation* StationOf(const std::optional<std::type_index>& type) {
    auto* stations = TutorialTargets::Workstations();
    return stations && type ? stations->GetWorkstation(*type) : nullptr;
}

}  // namespace

// Skip comes after Apply, so the change is in place before the dialogue moves on. An Apply that
// returns early still leads to Skip, so a missing target does not hold the tutorial up.
void ControlView::Enter() {
    DialogueView::Enter();
    Apply();
    Skip();
}

void PauseClientSpawningView::Apply() {
    if (auto* events = GameServices::GetService<IEventManager>())
        events->DispatchEvent<Gameplay::Events::PauseClientSpawningEvent>();
    // A plain dialogue has no tutorial to keep the note, so there the event is all that happens.
    if (auto* tutorial = dynamic_cast<ControlViewData*>(Data())->Tutorial())
        tutorial->NoteSpawningPaused(true);
}

void UnPauseClientSpawningView::Apply() {
    if (auto* events = GameServices::GetService<IEventManager>())
        events->DispatchEvent<Gameplay::Events::UnPauseClientSpawningEvent>();
    // Takes back the note of the pause step, as no pause is left to undo when the tutorial ends.
    if (auto* tutorial = dynamic_cast<ControlViewData*>(Data())->Tutorial())
        tutorial->NoteSpawningPaused(false);
}

void StopWorkerOrdersViewData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    ControlViewData::Read(json, context);
    _workerType = context.Type(json, "_workerType");
    // Checked while reading, so the view can count on a type being set. Whether the level has such
    // a worker shows only when the step is entered.
    if (!_workerType) context.Fail("_workerType", "the step names the worker's class");
}

void StopWorkerOrdersView::Apply() {
    auto* data = dynamic_cast<StopWorkerOrdersViewData*>(Data());
    auto* worker = WorkerOf(data->WorkerType());
    if (!worker) {
        engine::Log::Error("[StopWorkerOrdersView] The level has no worker " + ClassName(data->WorkerType()));
        return;
    }
    // A busy worker is left to carry on: the step logs this and completes without stopping it.
    if (worker->IsPerformingTask()) {
        engine::Log::Error("This View should not be called while the worker is performing tasks.");
        return;
    }
    worker->Stop();
}

void ClearWorkerOrdersView::Apply() {
    auto* data = dynamic_cast<ClearWorkerOrdersViewData*>(Data());
    auto* worker = WorkerOf(data->WorkerType());
    if (!worker) {
        engine::Log::Error("[ClearWorkerOrdersView] The level has no worker " +
                           ClassName(data->WorkerType()));
        return;
    }
    // Unlike the stop step, this one does not ask whether the worker is busy. The worker type is
    // required here too, since the data inherits its reading from the stop step.
    worker->Orders().Clear();
}

// Null until a client is bound, and also when the bound client has no pet.
Gameplay::Pets::Pet* ChangePetPatienceViewData::Pet() const {
    auto* client = Client();
    return client ? client->Pet() : nullptr;
}

void ChangePetPatienceViewData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    ControlViewData::Read(json, context);
    _newPetPatience = context.Float(json, "_newPetPatience", 0);
    _currentPatienceOnly = context.Bool(json, "_currentPatienceOnly", false);
    if (_newPetPatience < 0) context.Fail("_newPetPatience", "a patience is not below 0");
}

// Does not use ControlView's Enter, because Skip has to wait until the change is made. With a
// client already bound, both happen within this call, without a frame's delay.
void ChangePetPatienceView::Enter() {
    auto* data = dynamic_cast<ChangePetPatienceViewData*>(Data());
    if (auto* client = data->Client()) {
        Apply(*client);
        Skip();
        return;
    }
    // Its client has not come yet: the change waits for it.
    StartViewTask([this, data]() -> engine::Task<> {
        while (data->Client() == nullptr) co_await engine::NextFrame();
        // The loop has just seen a client and nothing is awaited in between, so the pointer is not
        // null here. The step stays open until this point.
        Apply(*data->Client());
        Skip();
    }).Forget();
}

void ChangePetPatienceView::Apply(Gameplay::Clients::Client& client) {
    auto* data = dynamic_cast<ChangePetPatienceViewData*>(Data());
    auto* pet = client.Pet();
    // A client without a pet and a pet without patience end in the same error; Enter completes the
    // step either way.
    auto* patience = pet ? pet->Patience() : nullptr;
    if (!patience) {
        engine::Log::Error("[ChangePetPatienceView] The client of '" + data->Name() +
                           "' has no pet with patience");
        return;
    }
    if (data->CurrentPatienceOnly()) {
        patience->SetCustomCurrentPatience(data->NewPetPatience());
    } else {
        patience->SetBasePatience(data->NewPetPatience());
    }
}

void ChangeWorkstationPatienceMultiplierViewData::Read(const nlohmann::json& json,
                                                       Dialogues::DialogueReadContext& context) {
    ControlViewData::Read(json, context);
    _type = context.Type(json, "_type");
    if (!_type) context.Fail("_type", "the step names the station's class");
    _newPatienceMultiplier = context.Float(json, "_newPatienceMultiplier", 1);
    // 0 is accepted and values below it are refused; a missing key leaves the multiplier at 1.
    if (_newPatienceMultiplier < 0) context.Fail("_newPatienceMultiplier", "a multiplier is not below 0");
}

// The change is made to the cushion's data of its current level, and the tutorial puts the
// earlier value back when it ends, so no later level inherits it.
void ChangeWorkstationPatienceMultiplierView::Apply() {
    auto* data = dynamic_cast<ChangeWorkstationPatienceMultiplierViewData*>(Data());
    auto* station = StationOf(data->Type());
    // A station of another class counts as none, and the step then completes without a change.
    _workstation = dynamic_cast<Gameplay::Stations::GenericPetCushion*>(station) ? station : nullptr;
    if (!_workstation || !_workstation->DataSet()) return;
    auto* cushion = dynamic_cast<Gameplay::Workstations::CushionData*>(
        _workstation->DataSet()->GetWorkstationData(_workstation->Level()));
    if (!cushion) return;
    // Noted before the override, so that the value kept is the one from before this step.
    if (auto* tutorial = data->Tutorial())
        tutorial->NotePatienceMultiplierChanged(cushion, cushion->PatienceDecayMultiplier());
    cushion->OverridePatienceDecayMultiplier(data->NewPatienceMultiplier());
}

void SetWorkstationDirtyViewData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    ControlViewData::Read(json, context);
    _type = context.Type(json, "_type");
    if (!_type) context.Fail("_type", "the step names the station's class");
    _isDirty = context.Bool(json, "_isDirty", true);
}

void SetWorkstationDirtyView::Apply() {
    auto* data = dynamic_cast<SetWorkstationDirtyViewData*>(Data());
    // The component lookup needs a game object, which the station interface is cast to Behaviour
    // to reach. A missing station stays null through the cast and ends in the same error as one
    // that cannot get dirty.
    auto* behaviour = dynamic_cast<engine::Behaviour*>(StationOf(data->Type()));
    auto* cleanable =
        behaviour ? behaviour->GetGameObject().GetComponent<Gameplay::Workstations::ICleanable>() : nullptr;
    if (!cleanable) {
        engine::Log::Error("[SetWorkstationDirtyView] The level has no station " + ClassName(data->Type()) +
                           " that can get dirty");
        return;
    }
    cleanable->SetDirty(data->IsDirty());
    // The dirt view is forced to its full level only when the station is made dirty. A station
    // without such a view still has its state set above.
    if (!data->IsDirty()) return;
    if (auto* view =
            behaviour->GetGameObject().GetComponentInChildren<Gameplay::Workstations::View::CleanableView>())
        view->ForceMaxDirtyLevel();
}

void ToggleMechanicViewData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    ControlViewData::Read(json, context);
    // A step that names no bundle uses that of the feature switches; the asset name has no default
    // and must be given.
    _mechanicReference.BundleName =
        context.Text(json, "_mechanicBundle", Gameplay::Stations::FeatureSwitchBundle);
    _mechanicReference.AssetName = context.Text(json, "_mechanicReference");
    if (_mechanicReference.AssetName.empty())
        context.Fail("_mechanicReference", "the step names a feature switch");
    _enabled = context.Bool(json, "_enabled", true);
}

void ToggleMechanicView::Apply() {
    auto* data = dynamic_cast<ToggleMechanicViewData*>(Data());
    // The reference is loaded when the step is entered, not while the file is read, so a name that
    // leads to no mechanic shows up here.
    auto* mechanic = data->Mechanic();
    if (!mechanic) {
        engine::Log::Error("Can't find corresponding item, make sure the mechanicKey is correct");
        return;
    }
    mechanic->SetIsEnabled(data->ShouldEnable());
}

}  // namespace Voredude::Tutorials

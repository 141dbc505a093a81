#include "ui/level/views/workers/WorkerView.h"

#include <cmath>

#include "core/display/SortingOverrideGroup.h"
#include "core/navigation/ICanMove.h"
#include "core/navigation/Surface.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "level/carrying/Carrier.h"
#include "level/pets/Pet.h"
#include "level/stations/queues/PetShopQueue.h"
#include "level/stations/shop/ShopStation.h"
#include "level/workers/BlockTypes.h"
#include "level/workers/Courier.h"
#include "level/workers/IInteractable.h"
#include "level/workers/Worker.h"
#include "level/workers/WorkerOrders.h"
#include "level/workers/WorkerStates.h"
#include "level/workstations/GameplayTask.h"
#include "ui/level/views/pets/PetPopups.h"
#include "ui/level/views/pets/PetView.h"
#include "ui/level/views/workers/ConfusionFeedback.h"
#include "ui/level/views/workers/WorkerSoundEffects.h"

namespace Voredude::Gameplay::Workers::View {

void TaskProgressView::Show(Workstations::GameplayTask* task) {
    _isHiding = false;
    _currentTask = task;
    _progress = 0;
    GetGameObject().SetActive(true);
}

void TaskProgressView::Hide() {
    _isHiding = true;
    _currentTask = nullptr;
    GetGameObject().SetActive(false);
}

void TaskProgressView::Update(float) {
    if (_currentTask == nullptr || _isHiding) return;
    const float duration = _currentTask->Duration();
    _progress = duration > 0 ? _currentTask->Progress() / duration : 1.f;
}

void WorkerView::Bind(Worker* worker) {
    _worker = worker;
    _workerLife = worker;
    _setupSubscription = worker->OnSetup.Connect([this] { HandleWorkerSetup(); });
    if (worker->CurrentState() != nullptr) HandleWorkerSetup();
}

void WorkerView::HandleWorkerSetup() {
    // Once: a worker that raises its set-up again keeps one set of listeners.
    if (_setUp) return;
    _setUp = true;
    Movement = _worker->Movement();
    _soundEffects = GetComponent<WorkerSoundEffects>();
    _stateSubscription = _worker->StateMachine().OnStateChanged.Connect(
        [this](WorkerState* previous, WorkerState* current) { HandleStateChanged(previous, current); });
    if (Movement) {
        _pathSubscription = Movement->OnPathFinished().Connect([this] {
            if (!_stopped) HandlePathFinished();
        });
        _surfaceSubscription = Movement->OnSurfaceChanged().Connect(
            [this](Navigation::Surface* previous, Navigation::Surface* current) {
                HandleSurfaceChanged(previous, current);
            });
    }
}

void WorkerView::HandleSurfaceChanged(Navigation::Surface*, Navigation::Surface* current) {
    if (_stopped || current == nullptr || _sorting == nullptr) return;
    if (current->SortingLayer().empty())
        _sorting->ResetSortingOverride();
    else
        _sorting->SetSortingOverride(current->SortingLayer(), 0);
}

void WorkerView::HandleConfusion(IInteractable* orderTarget, const std::string& blockType) {
    if (blockType == BlockTypes::ServiceNotNeeded || blockType == BlockTypes::PetNotReady) {
        // The pet in the worker's hands says why: its service popup shakes.
        auto* carrier = _worker->GetComponent<Carrier>();
        if (carrier == nullptr) {
            engine::Log::Error("Worker '" + _worker->GetGameObject().Name() +
                               "' cannot display service shake feedback");
            return;
        }
        auto* pet = dynamic_cast<Pets::Pet*>(carrier->Object());
        if (pet == nullptr) {
            engine::Log::Error(_worker->GetGameObject().Name() + " carried object is not Pet");
            return;
        }
        auto* popup = pet->GetGameObject().GetComponentInChildren<Pets::View::ServiceView>(true);
        if (popup == nullptr)
            if (auto* view = pet->GetGameObject().GetComponentInChildren<Pets::View::PetView>(true))
                popup = view->GetServiceView();
        if (popup) popup->ShakeIcon();
        return;
    }
    if (_confusionFeedback) _confusionFeedback->Show(orderTarget, blockType);
}

void WorkerView::HandleStateChanged(WorkerState* previous, WorkerState* current) {
    if (_stopped) return;
    if (dynamic_cast<PerformingTask*>(previous)) {
        if (_soundEffects) _soundEffects->StopTaskSound();
        if (_taskView) _taskView->Hide();
    }
    if (auto* performing = dynamic_cast<PerformingTask*>(current)) {
        if (_soundEffects) _soundEffects->PlayTaskSound(performing->Task());
        if (_taskView) _taskView->Show(performing->Task());
    } else if (auto* confused = dynamic_cast<Confused*>(current)) {
        HandleConfusion(confused->OrderTarget, confused->OrderBlockType);
    }
}

void WorkerView::SetFacingDirection(bool facingRight) {
    _facingRight = facingRight;
    // The people pictures face left; mirroring them is the half turn about the vertical axis.
    if (_animations) _animations->SetFlipX(facingRight);
}

void WorkerView::Update(float) {
    if (_stopped) return;
    if (!_workerLife.IsAlive()) {
        Stop();
        return;
    }
    if (Movement == nullptr || !Movement->HasPath()) return;
    auto velocity = Movement->Velocity();
    const float length =
        std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
    if (length > FacingVelocityTolerance) SetFacingDirection(velocity.x > 0);
}

// The worker is gone: everything this view started ends now.
void WorkerView::Stop() {
    _stopped = true;
    _stateSubscription.Disconnect();
    _pathSubscription.Disconnect();
    _surfaceSubscription.Disconnect();
    _setupSubscription.Disconnect();
    if (_soundEffects) _soundEffects->StopTaskSound();
    if (_taskView) _taskView->Hide();
    Movement = nullptr;
}

void WorkerView::OnDestroy() {
    Stop();
}

void CourierView::HandleWorkerSetup() {
    if (_courier) return;
    WorkerView::HandleWorkerSetup();
    _courier = dynamic_cast<Courier*>(_worker);
    _courierSoundEffects = dynamic_cast<CourierSoundEffects*>(_soundEffects);
    if (_speedBoosterParticles) _speedBoosterParticles->SetActive(false);
    if (_courier)
        _boosterSubscription = _courier->OnSpeedBoosterActive.Connect([this](bool active) {
            if (_speedBoosterParticles) _speedBoosterParticles->SetActive(active);
        });
    if (_courier && _courier->GetCarrier()) {
        _carriedSubscription = _courier->GetCarrier()->OnCarriedObjectChanged().Connect(
            [this](auto* /*previous*/, auto* current) {
                if (_courierSoundEffects == nullptr) return;
                if (current)
                    _courierSoundEffects->PlayPickupSound();
                else
                    _courierSoundEffects->PlayReleaseSound();
            });
    }
}

void CourierView::OnDestroy() {
    WorkerView::OnDestroy();
    _carriedSubscription.Disconnect();
    _boosterSubscription.Disconnect();
}

void ReceptionistView::HandleWorkerSetup() {
    if (_receptionistSetUp) return;
    _receptionistSetUp = true;
    WorkerView::HandleWorkerSetup();
    if (_speedBoosterParticles) _speedBoosterParticles->SetActive(false);
    if (auto* receptionist = dynamic_cast<Receptionist*>(GetWorker()))
        _boosterSubscription = receptionist->OnSpeedBoosterActive.Connect([this](bool active) {
            if (_speedBoosterParticles) _speedBoosterParticles->SetActive(active);
        });
}

void ReceptionistView::HandlePathFinished() {
    auto* worker = GetWorker();
    if (worker == nullptr || dynamic_cast<ExecutingOrder*>(worker->CurrentState()) == nullptr) return;
    auto* order = worker->Orders().GetFirstOrder();
    if (order == nullptr || order->Target() == nullptr) return;
    auto* hasQueue = dynamic_cast<Stations::IHasQueue*>(order->Target());
    if (hasQueue == nullptr || hasQueue->Queue() == nullptr || hasQueue->Queue()->StartPosition() == nullptr)
        return;
    // Turned toward the queue it serves.
    const float queueX = hasQueue->Queue()->StartPosition()->GetPositionInSurface().Position.x;
    const float targetX = order->Target()->GetPositionInSurface().Position.x;
    SetFacingDirection(queueX > targetX);
}

void ReceptionistView::OnDestroy() {
    WorkerView::OnDestroy();
    _boosterSubscription.Disconnect();
}

}  // namespace Voredude::Gameplay::Workers::View

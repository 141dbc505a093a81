#include "ui/level/views/workers/WorkerView.h"

#include <cmath>

#include "core/navigation/ICanMove.h"
#include "engine/animation/SkeletonAnimation.h"
#include "level/carrying/Carrier.h"
#include "level/workers/Courier.h"
#include "level/workers/Worker.h"
#include "level/workers/WorkerStates.h"
#include "level/workstations/GameplayTask.h"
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
    if (Movement) _pathSubscription = Movement->OnPathFinished().Connect([this] { HandlePathFinished(); });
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
}

}  // namespace Voredude::Gameplay::Workers::View

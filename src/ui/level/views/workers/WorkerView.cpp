/*
 * Builds what is seen and heard of a worker and keeps it in step with the worker's signals. Create
 * assembles the figure, sounds and optional confusion popup, then calls Bind, which waits until
 * the worker is set up before HandleWorkerSetup subscribes to its state machine and movement.
 * State changes then start and stop the work sound and progress meter or show confusion, while
 * Update polls the velocity to choose the facing. Stop ends it all, either when the worker
 * disappears or when the view is destroyed, and the _stopped flag it sets holds back later events.
 * The courier and receptionist views extend the set-up step, so they must call the base version to
 * get these subscriptions.
 */
#include "ui/level/views/workers/WorkerView.h"

#include <cmath>

#include "core/display/SortingOverride.h"
#include "core/display/SortingOverrideGroup.h"
#include "core/navigation/ICanMove.h"
#include "core/navigation/Surface.h"
#include "core/utilities/MathExtensions.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
#include "ui/framework/characters/CharacterRig.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/level/views/clients/ClientView.h"
#include "ui/level/views/pets/PetPopups.h"
#include "ui/level/views/pets/PetView.h"
#include "ui/level/views/workers/ConfusionFeedback.h"
#include "ui/level/views/workers/WorkerAnimations.h"
#include "ui/level/views/workers/WorkerSoundEffects.h"
#include "ui/level/views/workstations/GameplayTaskFeedbackData.h"
#include "ui/level/views/workstations/ServiceWorkstationView.h"

namespace Voredude::Gameplay::Workers::View {

// Resets the progress before the object becomes active, so the meter starts from 0 instead of
// showing the end of the previous task until the next Update.
void TaskProgressView::Show(Workstations::GameplayTask* task) {
    _isHiding = false;
    _currentTask = task;
    _progress = 0;
    GetGameObject().SetActive(true);
    if (_progressMeter) {
        _progressMeter->SetProgress(0);
        _progressMeter->Show();
    }
}

// Drops the task pointer as well as hiding, so Update cannot read a task that has ended. The
// object is switched off here, which is why Show has to activate it again.
void TaskProgressView::Hide() {
    _isHiding = true;
    _currentTask = nullptr;
    if (_progressMeter) _progressMeter->Hide();
    GetGameObject().SetActive(false);
}

void TaskProgressView::Update(float) {
    if (_currentTask == nullptr || _isHiding) return;
    const float duration = _currentTask->Duration();
    // Progress is turned into a fraction of the duration: 1.5 out of 3 gives 0.5. A task with no
    // duration counts as complete, which also avoids dividing by zero.
    _progress = duration > 0 ? _currentTask->Progress() / duration : 1.f;
    if (_progressMeter) _progressMeter->SetProgress(_progress);
}

// The view and its parts hang under the worker's own object, except the popup, which goes on the
// given canvas. The worker must not be null.
WorkerView* WorkerView::Create(Worker* worker, const std::vector<std::string>& skins,
                               engine::ui::Canvas* popupCanvas) {
    using Kit = Voredude::UI::ScreenLayoutKit;
    auto* root = &worker->GetGameObject();
    const bool courier = dynamic_cast<Courier*>(worker) != nullptr;
    const bool receptionist = dynamic_cast<Receptionist*>(worker) != nullptr;
    auto* object = engine::GameObject::Create("WorkerView", root);
    if (courier)
        object->AddComponent<CourierSoundEffects>()->_taskFeedbackData =
            &Workstations::View::GameplayTaskFeedbackData::Default();
    else
        object->AddComponent<WorkerSoundEffects>()->_taskFeedbackData =
            &Workstations::View::GameplayTaskFeedbackData::Default();
    WorkerView* view = courier        ? object->AddComponent<CourierView>()
                       : receptionist ? static_cast<WorkerView*>(object->AddComponent<ReceptionistView>())
                                      : object->AddComponent<WorkerView>();
    auto rig = Gameplay::View::CharacterRig::Create("worker", skins, object, "Figure");
    // Without a figure the view still works: the animation set, skeleton and sorting stay null,
    // and the code that uses them checks for that.
    if (rig.Root) {
        if (auto controller = WorkerAnimationData::Controller()) rig.Animator->SetController(controller);
        rig.Root->AddComponent<engine::SortingGroup>()->SetSortingOrder(10);
        auto* groupOverride = rig.Root->AddComponent<Utilities::Sorting::SortingGroupOverride>();
        auto* sorting = rig.Root->AddComponent<Utilities::Sorting::SortingOverrideGroup>();
        // HandleSurfaceChanged later moves the whole figure between sorting layers through this
        // group.
        sorting->sorted = {groupOverride};
        rig.Root->AddComponent<WorkerSorting>();
        WorkerAnimations* set = nullptr;
        if (courier) {
            auto* courierSet = rig.Root->AddComponent<CourierAnimations>();
            courierSet->_armsAnimator = rig.Root->AddComponent<Gameplay::Animations::CarrierArmsAnimator>();
            set = courierSet;
        } else {
            set = rig.Root->AddComponent<WorkerAnimations>();
        }
        set->_animator = rig.Animator;
        set->_skeleton = rig.Skeleton;
        view->_animationSet = set;
        view->_animations = rig.Skeleton;
        view->_sorting = sorting;
    }
    // Without a canvas there is no popup, and HandleConfusion can then only shake the icon of a
    // carried pet.
    if (popupCanvas) {
        auto* rect =
            Kit::Place(&popupCanvas->GetGameObject(), "ConfusionFeedback", {0, 0}, {120, 100}, {0, 0});
        // The pivot is at the middle of the bottom edge, so the popup stands on its anchor point
        // instead of being centred on it.
        rect->SetPivot({0.5f, 0});
        auto* popup = &rect->GetGameObject();
        auto* anchor = popup->AddComponent<Clients::View::PopupAnchor>();
        // Follows the worker's object, 1.45 units above its origin, because the popup is not a
        // child of the worker and would not move with it.
        anchor->_target = root;
        anchor->_offset = {0, 1.45f, 0};
        auto* group = popup->AddComponent<engine::ui::CanvasGroup>();
        auto* fader = popup->AddComponent<Voredude::View::UIFader>();
        fader->_canvasGroup = group;
        auto* bubble =
            Kit::Panel(Kit::Place(popup, "Bubble", {0.5f, 0.5f}, {92, 92}, {-10, 0}), Kit::kPaper, 46);
        auto* icon = Kit::Place(&bubble->GetGameObject(), "Icon", {0.5f, 0.5f}, {68, 68}, {0, 0})
                         ->GetGameObject()
                         .AddComponent<engine::ui::Image>();
        auto* addon = Kit::Place(popup, "Addon", {1, 0}, {50, 50}, {-26, 24})
                          ->GetGameObject()
                          .AddComponent<engine::ui::Image>();
        auto* feedback = popup->AddComponent<ConfusionFeedback>();
        feedback->_fader = fader;
        feedback->_icon = icon;
        feedback->_addon = addon;
        // Starts switched off, since there is no confusion to show yet.
        popup->SetActive(false);
        view->_confusionFeedback = feedback;
        view->_popupLife = popup;
    }
    // Must come last: Bind may run HandleWorkerSetup at once, and that looks up the sound
    // component and uses the animation set assigned above.
    view->Bind(worker);
    return view;
}

// A current state is taken as the sign that the worker is already set up. Connecting to OnSetup as
// well does no harm, because HandleWorkerSetup ignores a second call.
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
    if (_animationSet) _animationSet->Setup(_worker);
    // Found on this view's own object, so the sound component has to be added there before set-up
    // runs. Without one, the view stays silent.
    _soundEffects = GetComponent<WorkerSoundEffects>();
    _stateSubscription = _worker->StateMachine().OnStateChanged.Connect(
        [this](WorkerState* previous, WorkerState* current) { HandleStateChanged(previous, current); });
    // A worker without movement gets no facing or sorting updates, but its task and confusion
    // feedback still work.
    if (Movement) {
        _pathSubscription = Movement->OnPathFinished().Connect([this] {
            // The check sits here because HandlePathFinished is virtual and its override does not
            // test _stopped itself.
            if (!_stopped) HandlePathFinished();
        });
        _surfaceSubscription = Movement->OnSurfaceChanged().Connect(
            [this](Navigation::Surface* previous, Navigation::Surface* current) {
                HandleSurfaceChanged(previous, current);
            });
    }
}

// A surface with no sorting layer gives the figure its normal sorting back. A null surface changes
// nothing, so the figure keeps the sorting of the last surface it stood on.
void WorkerView::HandleSurfaceChanged(Navigation::Surface*, Navigation::Surface* current) {
    if (_stopped || current == nullptr || _sorting == nullptr) return;
    if (current->SortingLayer().empty())
        _sorting->ResetSortingOverride();
    else
        _sorting->SetSortingOverride(current->SortingLayer(), 0);
}

// Two block types concern the pet being carried and are shown on that pet's own popup. The others
// go to the confusion popup above the worker, if there is one.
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
        // The popup is looked for under the pet's object first. If it is not there, the pet's view
        // is asked for it, and if neither has one nothing shakes.
        auto* popup = pet->GetGameObject().GetComponentInChildren<Pets::View::ServiceView>(true);
        if (popup == nullptr)
            if (auto* view = pet->GetGameObject().GetComponentInChildren<Pets::View::PetView>(true))
                popup = view->GetServiceView();
        if (popup) popup->ShakeIcon();
        return;
    }
    if (_confusionFeedback) _confusionFeedback->Show(orderTarget, blockType);
}

// Leaving the old state is handled before entering the new one. When one task follows another
// directly, this order matters: StopTaskSound cancels whatever sound is playing or still starting,
// so calling it second would silence the new task. Either state may be null, as the casts then
// simply fail.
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

// The direction is recorded even when there is no skeleton to flip, so FacingRight stays correct
// without a figure.
void WorkerView::SetFacingDirection(bool facingRight) {
    _facingRight = facingRight;
    // The people pictures face left; mirroring them is the half turn about the vertical axis.
    if (_animations) _animations->SetFlipX(facingRight);
}

void WorkerView::Update(float) {
    if (_stopped) return;
    // Checked before Movement is touched, because that pointer comes from the worker and must not
    // be used once the worker is gone.
    if (!_workerLife.IsAlive()) {
        Stop();
        return;
    }
    if (Movement == nullptr || !Movement->HasPath()) return;
    auto velocity = Movement->Velocity();
    // A velocity close to zero keeps the last facing, so the figure does not flip while it slows
    // down or waits. For example, (0.5, 0.2) turns it right, (-0.5, 0) turns it left and (0.001,
    // 0) changes nothing.
    if (!Utilities::VectorExtensions::IsAlmostZero(velocity, FacingVelocityTolerance))
        SetFacingDirection(velocity.x > 0);
}

// The worker is gone: everything this view started ends now.
void WorkerView::Stop() {
    // Set first, so that handlers triggered during the steps below return early. Stop can run
    // twice, once from Update when the worker vanishes and again from OnDestroy.
    _stopped = true;
    // The confusion popup floats on a canvas, apart from the worker.
    if (auto* popup = _popupLife.Get()) {
        // The cast down is valid because Create stores a GameObject in this reference. A popup
        // that went away with its canvas gives null and is skipped.
        engine::GameObject::Destroy(static_cast<engine::GameObject*>(popup));
        // The feedback component lives on the popup, so its pointer must not outlast it.
        _confusionFeedback = nullptr;
    }
    _stateSubscription.Disconnect();
    _pathSubscription.Disconnect();
    _surfaceSubscription.Disconnect();
    _setupSubscription.Disconnect();
    if (_soundEffects) _soundEffects->StopTaskSound();
    if (_taskView) _taskView->Hide();
    Movement = nullptr;
}

// Also covers a view that is destroyed while its worker lives on, so the worker's signals no
// longer reach it.
void WorkerView::OnDestroy() {
    Stop();
}

// A set _courier pointer marks set-up as done, so a repeated signal does not connect twice. The
// base runs first because it finds _soundEffects, which is cast below.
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
                // An empty hand after the change means a release. Swapping one object directly for
                // another plays only the grab sound.
                if (current)
                    _courierSoundEffects->PlayPickupSound();
                else
                    _courierSoundEffects->PlayReleaseSound();
            });
    }
}

// The base Stop does not know these two connections, so they are ended here; both callbacks
// capture this view.
void CourierView::OnDestroy() {
    WorkerView::OnDestroy();
    _carriedSubscription.Disconnect();
    _boosterSubscription.Disconnect();
}

// Keeps its own flag because the base one is private: the base would return early on a repeat, but
// the booster would be connected again.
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

// Turns the figure only when it arrives to carry out an order whose target has a queue with a
// start position. In every other case the walking direction stays.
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
    // The queue is compared with the order's target, not with where the worker stands. With the
    // queue at x 5 and the target at x 3 the figure faces right.
    const float targetX = order->Target()->GetPositionInSurface().Position.x;
    SetFacingDirection(queueX > targetX);
}

// The booster connection belongs to this class, so the base clean-up does not end it.
void ReceptionistView::OnDestroy() {
    WorkerView::OnDestroy();
    _boosterSubscription.Disconnect();
}

}  // namespace Voredude::Gameplay::Workers::View

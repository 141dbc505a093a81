/*
 * Reads and runs the steps with which a map tutorial works the interface, forces idle events,
 * waits for screens or a hotel client, and points at a map entity. A Read fills the data object
 * after its base class has read its share; at play time the view gets that object through Data()
 * and looks up the services it needs. One-shot steps act in Apply, while waiting steps end through
 * Complete, called from a signal or from a view task that watches a condition. Steps tied to an
 * entity are bound at run time and keep a life reference beside the raw pointer, since the entity
 * can vanish meanwhile.
 */
#include "narrative/idletutorials/IdleTutorialSteps.h"

#include <nlohmann/json.hpp>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/camera/CameraState.h"
#include "core/camera/ICameraService.h"
#include "core/utilities/MathExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/hotel/clients/HotelClient.h"
#include "idle/hotel/clients/HotelClientStates.h"
#include "idle/playing/IIdleInteractable.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/TutorialHighlight.h"
#include "narrative/idletutorials/IdleTutorialData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/IdleScreen.h"

namespace Voredude::Tutorials {

using ServiceLocator::GameServices;

// Takes the first match in the history's order, so of two open screens with the same scene the
// earlier record counts.
UI::IUIScreen* FindOpenScreen(const UI::IUIService& ui, const std::string& sceneName) {
    for (const auto& record : ui.History())
        if (record.IsValid() && record.Data && record.Data->SceneName() == sceneName) return record.Screen;
    return nullptr;
}

namespace {

std::string ScreenName(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    auto name = context.Text(json, "_targetScreen");
    // An empty name is refused while reading: it would match no named screen, and a wait for it to
    // open would not end.
    if (name.empty()) context.Fail("_targetScreen", "names the screen's scene");
    return name;
}

}  // namespace

void ShowHideInterfaceViewData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    ControlViewData::Read(json, context);
    // A step that leaves the field out hides the interface.
    _enableInterface = context.Bool(json, "_enableInterface", false);
}

void ShowHideInterfaceView::Apply() {
    auto* data = dynamic_cast<ShowHideInterfaceViewData*>(Data());
    auto* ui = GameServices::GetService<UI::IUIService>();
    auto* idle = ui ? ui->GetScreen<UI::IdleScreen>() : nullptr;
    // Returns before the tutorial is told anything, so its note of the interface changes only when
    // the interface did.
    if (!data || !idle) {
        engine::Log::Error(
            "[ShowHideInterfaceView] The map's interface is not open; nothing to show or hide");
        return;
    }
    if (data->EnableInterface())
        idle->Show();
    else
        idle->Hide();
    // A step may belong to a dialogue of another kind, which keeps no such note; the cast then
    // gives null and only the screen changes.
    if (auto* tutorial = dynamic_cast<IdleTutorialData*>(data->Owner()))
        tutorial->NoteInterfaceShown(data->EnableInterface());
}

void ForceRunIdleEventViewData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    ControlViewData::Read(json, context);
    _eventType = context.Type(json, "_eventType");
    if (!_eventType) context.Fail("_eventType", "names the idle event's class");
}

void ForceRunIdleEventView::Apply() {
    auto* data = dynamic_cast<ForceRunIdleEventViewData*>(Data());
    if (!data || !data->TargetEvent()) return;
    // Only the class is sent, and no answer comes back: the step cannot tell whether such an event
    // was queued.
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(Idle::Events::ForceIdleEventCalled(*data->TargetEvent()));
}

void WaitScreenOpenViewData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    WaitViewData::Read(json, context);
    _targetScreen = ScreenName(json, context);
}

void WaitScreenOpenView::OnEnter() {
    auto* data = dynamic_cast<WaitScreenOpenViewData*>(Data());
    if (!data) return;
    // The name is copied into the check because the check goes on running after OnEnter has
    // returned. The service is looked up anew each time, and a missing one counts as "not open".
    auto open = [name = data->TargetScreen()] {
        auto* ui = GameServices::GetService<UI::IUIService>();
        return ui && FindOpenScreen(*ui, name) != nullptr;
    };
    // A screen that is already open ends the step at once, without starting a task.
    if (open()) {
        Complete();
        return;
    }
    StartViewTask([this, open]() -> engine::Task<> {
        co_await engine::WaitUntil(open);
        Complete();
    }).Forget();
}

void WaitScreenCloseViewData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    WaitViewData::Read(json, context);
    _targetScreen = ScreenName(json, context);
}

void WaitScreenCloseView::OnEnter() {
    auto* data = dynamic_cast<WaitScreenCloseViewData*>(Data());
    if (!data) return;
    auto* ui = GameServices::GetService<UI::IUIService>();
    auto* screen = ui ? FindOpenScreen(*ui, data->TargetScreen()) : nullptr;
    if (!screen) {
        engine::Log::Error("Tried to access " + data->TargetScreen() + " before it was loaded");
        Complete();
        return;
    }
    // Follows this one screen object through its own signal instead of searching by name again, so
    // a second screen of the same scene does not prolong the wait.
    _connections.emplace_back(screen->OnDisposed().Connect([this](UI::IUIScreen*) { Complete(); }));
}

void IdleEntityInteractionViewData::Setup(Idle::IIdleInteractable* interactable) {
    _bound = true;
    _target = interactable;
    // The life reference is taken from the engine object behind the interface. For a null
    // interactable it is empty, which together with `_bound` makes IsTargetGone() true.
    _targetLife = engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(interactable));
    EntityInteractionViewData::Setup(static_cast<Gameplay::IInteractable*>(interactable));
}

void IdleEntityInteractionViewData::Unbind() {
    // Clearing `_bound` is what sets this apart from Setup with null: unbound means "not known
    // yet", bound to null means "gone", and only the latter makes the view skip the step.
    _bound = false;
    _target = nullptr;
    _targetLife = engine::Ref<engine::Object>();
    EntityInteractionViewData::Setup(static_cast<Gameplay::IInteractable*>(nullptr));
}

bool IdleEntityInteractionViewData::IsTargetGone() const {
    // The order matters: the life reference is asked before IsInteractable(), so a destroyed
    // entity is never called through the stale pointer.
    return _bound && (!_target || !_targetLife.IsAlive() || !_target->IsInteractable());
}

bool IdleEntityInteractionViewData::Initialized() const {
    return EntityInteractionViewData::Initialized() || IsTargetGone();
}

void IdleEntityInteractionView::Enter() {
    auto* data = dynamic_cast<IdleEntityInteractionViewData*>(Data());
    // Checked before the base class enters, so nothing is shown for an entity that is already
    // gone.
    if (data && data->IsTargetGone()) {
        engine::Log::Info("[IdleEntityInteractionView] The step '" + data->Name() +
                          "' points at a thing that can no longer be tapped; it is left");
        Skip();
        return;
    }
    EntityInteractionView::Enter();
    // The base Enter may already have ended the step; a watch started then would skip a step that
    // is over.
    if (!data || HasExited()) return;
    // The thing may stop answering taps while the step shows (a client sent away): nothing is
    // left to tap, so the step ends rather than point at it for ever.
    StartViewTask([this, data]() -> engine::Task<> {
        auto gone = [data] { return data->IsTargetGone(); };
        co_await engine::WaitUntil(gone);
        engine::Log::Info("[IdleEntityInteractionView] The thing of the step '" + data->Name() +
                          "' can no longer be tapped; the step is left");
        Skip();
    }).Forget();
}

engine::Task<> IdleEntityInteractionView::Show() {
    auto* data = Data();
    auto* target = data ? data->MainObject() : nullptr;
    auto* cameras = GameServices::GetService<Cameras::ICameraService>();
    auto* camera = cameras ? cameras->GetCamera() : nullptr;
    if (target && camera) {
        const auto world = target->GetGameObject().Position();
        const auto seen = camera->WorldToScreenPoint(world);
        const auto screen = engine::DesignSize();
        // The margin is a tenth of the width and serves both axes. With a design size of 1000 by
        // 2000 it is 100: a thing at x 950 lies beyond 900 and moves the camera, one at y 1850 is
        // still within 1900 and does not.
        const float margin = 0.1f * screen.x;
        if (seen.x < margin || seen.x > screen.x - margin || seen.y < margin || seen.y > screen.y - margin) {
            const auto from = camera->GetGameObject().Position();
            Cameras::CameraState state;
            // Takes x and y from the thing but keeps the camera's own depth and width, so the view
            // pans without zooming.
            state.Position = engine::Vector3{world.x, world.y, from.z};
            state.Width = Utilities::CameraExtensions::GetOrtographicWidth(*camera);
            cameras->Transition(state);
            auto still = [cameras] {
                // The service is compared by address before it is used: if it was replaced or
                // removed during the glide, the wait ends without touching the old pointer.
                return GameServices::GetService<Cameras::ICameraService>() != cameras ||
                       !cameras->InTransition();
            };
            co_await engine::WaitUntil(still);
        }
    }
    // Runs only after the camera has come to rest, and directly when the thing is already in view
    // or there is no target or camera.
    co_await EntityInteractionView::Show();
}

Idle::Hotel::Clients::HotelClient* WaitHotelClientCheckingInRequestViewData::Client() const {
    return _clientLife.IsAlive() ? _client : nullptr;
}

void WaitHotelClientCheckingInRequestViewData::SetClient(Idle::Hotel::Clients::HotelClient* client) {
    // Set for a null client too: the view then stops waiting for a binding, finds no client and
    // completes. ResetClient() clears it, which keeps the view waiting instead.
    _bound = true;
    _client = client;
    _clientLife = engine::Ref<engine::Object>(client);
}

void WaitHotelClientCheckingInRequestViewData::ResetClient() {
    _bound = false;
    _client = nullptr;
    _clientLife = engine::Ref<engine::Object>();
}

void WaitHotelClientCheckingInRequestView::OnEnter() {
    auto* data = dynamic_cast<WaitHotelClientCheckingInRequestViewData*>(Data());
    if (!data) return;
    // Cleared on entry, so that HasBegunCheckIn() does not report the result of an earlier run.
    _hasBegunCheckIn = false;
    // The client may not have come yet: looked for once per frame until the step is left.
    StartViewTask([this, data]() -> engine::Task<> {
        auto bound = [data] { return data->IsBound(); };
        co_await engine::WaitUntil(bound);
        auto* client = data->Client();
        if (!client) {
            // Bound to nobody (the pet is staying already) or the client has left the map.
            engine::Log::Info(
                "[WaitHotelClientCheckingInRequestView] No hotel client is left to check in; the "
                "step goes on");
            Complete();
            co_return;
        }
        auto* checkingIn = client->GetState<Idle::Hotel::Clients::CheckingIn>();
        if (!checkingIn) {
            engine::Log::Error("[WaitHotelClientCheckingInRequestView] The hotel client cannot check in");
            Complete();
            co_return;
        }
        // Asked before connecting: a check-in that has already begun has sent its signal, and
        // waiting for it now would miss it.
        _hasBegunCheckIn = checkingIn->HasBegunCheckIn();
        if (_hasBegunCheckIn) {
            Complete();
            co_return;
        }
        // From here the step can end in two ways, by this signal or by the condition below.
        _connections.emplace_back(checkingIn->OnCheckInStarted.Connect([this] { Complete(); }));
        // Out of the check-in without asking for it (checked in by other means, sent away) or
        // gone from the map: it will never ask, so the step does not wait for it.
        auto cannotAsk = [data, checkingIn] {
            // The client is fetched again at each check, so one that was destroyed or reset reads
            // as null. `checkingIn` is only compared here, not dereferenced, which stays valid
            // after its client is gone.
            auto* now = data->Client();
            return !now || now->State() != checkingIn;
        };
        co_await engine::WaitUntil(cannotAsk);
        engine::Log::Info(
            "[WaitHotelClientCheckingInRequestView] The hotel client will not ask for its check-in; "
            "the step goes on");
        Complete();
    }).Forget();
}

}  // namespace Voredude::Tutorials

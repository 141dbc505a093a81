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

UI::IUIScreen* FindOpenScreen(const UI::IUIService& ui, const std::string& sceneName) {
    for (const auto& record : ui.History())
        if (record.IsValid() && record.Data && record.Data->SceneName() == sceneName) return record.Screen;
    return nullptr;
}

namespace {

std::string ScreenName(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    auto name = context.Text(json, "_targetScreen");
    if (name.empty()) context.Fail("_targetScreen", "names the screen's scene");
    return name;
}

}  // namespace

void ShowHideInterfaceViewData::Read(const nlohmann::json& json, Dialogues::DialogueReadContext& context) {
    ControlViewData::Read(json, context);
    _enableInterface = context.Bool(json, "_enableInterface", false);
}

void ShowHideInterfaceView::Apply() {
    auto* data = dynamic_cast<ShowHideInterfaceViewData*>(Data());
    auto* ui = GameServices::GetService<UI::IUIService>();
    auto* idle = ui ? ui->GetScreen<UI::IdleScreen>() : nullptr;
    if (!data || !idle) {
        engine::Log::Error(
            "[ShowHideInterfaceView] The map's interface is not open; nothing to show or hide");
        return;
    }
    if (data->EnableInterface())
        idle->Show();
    else
        idle->Hide();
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
    auto open = [name = data->TargetScreen()] {
        auto* ui = GameServices::GetService<UI::IUIService>();
        return ui && FindOpenScreen(*ui, name) != nullptr;
    };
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
    _connections.emplace_back(screen->OnDisposed().Connect([this](UI::IUIScreen*) { Complete(); }));
}

void IdleEntityInteractionViewData::Setup(Idle::IIdleInteractable* interactable) {
    EntityInteractionViewData::Setup(static_cast<Gameplay::IInteractable*>(interactable));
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
        const float margin = 0.1f * screen.x;
        if (seen.x < margin || seen.x > screen.x - margin || seen.y < margin || seen.y > screen.y - margin) {
            const auto from = camera->GetGameObject().Position();
            Cameras::CameraState state;
            state.Position = engine::Vector3{world.x, world.y, from.z};
            state.Width = Utilities::CameraExtensions::GetOrtographicWidth(*camera);
            cameras->Transition(state);
            auto still = [cameras] {
                return GameServices::GetService<Cameras::ICameraService>() != cameras ||
                       !cameras->InTransition();
            };
            co_await engine::WaitUntil(still);
        }
    }
    co_await EntityInteractionView::Show();
}

Idle::Hotel::Clients::HotelClient* WaitHotelClientCheckingInRequestViewData::Client() const {
    return _clientLife.IsAlive() ? _client : nullptr;
}

void WaitHotelClientCheckingInRequestViewData::SetClient(Idle::Hotel::Clients::HotelClient* client) {
    _client = client;
    _clientLife = engine::Ref<engine::Object>(client);
}

void WaitHotelClientCheckingInRequestView::OnEnter() {
    auto* data = dynamic_cast<WaitHotelClientCheckingInRequestViewData*>(Data());
    if (!data) return;
    _hasBegunCheckIn = false;
    // The client may not have come yet: looked for once per frame until the step is left.
    StartViewTask([this, data]() -> engine::Task<> {
        auto bound = [data] { return data->Client() != nullptr; };
        co_await engine::WaitUntil(bound);
        auto* checkingIn = data->Client()->GetState<Idle::Hotel::Clients::CheckingIn>();
        if (!checkingIn) {
            engine::Log::Error("[WaitHotelClientCheckingInRequestView] The hotel client cannot check in");
            Complete();
            co_return;
        }
        _hasBegunCheckIn = checkingIn->HasBegunCheckIn();
        if (_hasBegunCheckIn) {
            Complete();
            co_return;
        }
        _connections.emplace_back(checkingIn->OnCheckInStarted.Connect([this] { Complete(); }));
    }).Forget();
}

}  // namespace Voredude::Tutorials

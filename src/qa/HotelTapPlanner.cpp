#include "qa/HotelTapPlanner.h"

#include "core/GameServices.h"
#include "core/camera/CameraState.h"
#include "core/camera/ICameraService.h"
#include "core/navigation/ICanMove.h"
#include "engine/core/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "idle/IdleSystem.h"
#include "idle/hotel/HotelData.h"
#include "idle/hotel/IHotelService.h"
#include "idle/hotel/clients/HotelClient.h"
#include "idle/hotel/clients/HotelClientStates.h"
#include "idle/hotel/pets/HotelPet.h"
#include "idle/hotel/save/CheckInData.h"

namespace Voredude::QA {

namespace {
// The part of the portrait screen clear of the map's bars, where a tap reaches the map.
constexpr float kLeft = 120, kRight = 960, kTop = 560, kBottom = 1400;
// How the camera frames the hotel: its width in world units, and how far above the guest.
constexpr float kLookWidth = 10, kLookAbove = 2;
// Zoomed in this close at least (0 the closest, 1 the widest) before a tap at the hotel.
constexpr float kCloseEnough = 0.25f;

bool OnScreen(engine::Vector3 point) {
    return point.x > kLeft && point.x < kRight && point.y > kTop && point.y < kBottom;
}
}  // namespace

bool HotelTapPlanner::LeftAlone(const engine::GameObject& object, double now) const {
    auto found = _tries.find(object.InstanceId());
    return found != _tries.end() && now < found->second.leftAloneUntil;
}

std::optional<HotelTapPlanner::Target> HotelTapPlanner::FindTarget(double now) const {
    auto* hotel = ServiceLocator::GameServices::GetService<Idle::Hotel::IHotelService>();
    if (hotel == nullptr || !hotel->IsOn()) return std::nullopt;
    // A client at the head of the desk's line, standing there with its bell; one still on its
    // way there is waited for.
    std::optional<Target> coming;
    for (auto* client : hotel->Clients()) {
        auto* checkingIn = client ? client->GetState<Idle::Hotel::Clients::CheckingIn>() : nullptr;
        if (checkingIn == nullptr || client->State() != checkingIn || LeftAlone(client->GetGameObject(), now))
            continue;
        if (!checkingIn->HasBegunCheckIn() || (client->Movement() && client->Movement()->HasPath())) {
            if (!coming)
                coming = Target{&client->GetGameObject(), 0.8f, "the hotel client walking to the desk", true};
            continue;
        }
        return Target{&client->GetGameObject(), 0.8f, "the hotel client at the desk (check-in)"};
    }
    // A guest that roams (only then does it answer a tap) and whose stay is over or who wants a
    // treat.
    if (auto* data = hotel->HotelData())
        for (const auto& slot : data->Slots()) {
            auto* pet = slot ? slot->Pet() : nullptr;
            if (pet == nullptr || !pet->IsInteractable() || LeftAlone(pet->GetGameObject(), now)) continue;
            if (pet->CanBeCheckedOut())
                return Target{&pet->GetGameObject(), 0.4f, "the hotel guest whose stay is over (check-out)"};
            if (pet->IsDesiringTreat())
                return Target{&pet->GetGameObject(), 0.4f, "the hotel guest that wants a treat"};
        }
    if (coming) return coming;
    return StayEndingSoon(*hotel);
}

std::optional<HotelTapPlanner::Target> HotelTapPlanner::StayEndingSoon(
    const Idle::Hotel::IHotelService& hotel) {
    auto* data = hotel.HotelData();
    if (!data) return std::nullopt;
    const auto now = engine::Clock::Current().UtcNow();
    for (const auto& slot : data->Slots()) {
        auto* pet = slot ? slot->Pet() : nullptr;
        const auto& stay = slot ? slot->GetCheckInData() : nullptr;
        if (!pet || !stay) continue;
        const auto end =
            stay->CheckInDate.AddMinutes(slot->DurationInMinutes()).SpecifyKind(engine::DateTimeKind::Utc);
        if ((end - now).TotalSeconds() <= StaySecondsWorthWaitingFor)
            return Target{&pet->GetGameObject(), 0.4f, "the hotel guest whose stay ends soon", true, true};
    }
    return std::nullopt;
}

void HotelTapPlanner::Tapped(double now) {
    _nextTap = now + SecondsBetweenTaps;
    auto& tries = _tries[_lastTarget];
    if (++tries.taps < TapsBeforeGivingUp) return;
    tries.taps = 0;
    tries.leftAloneUntil = now + SecondsLeftAlone;
}

HotelTapPlanner::Answer HotelTapPlanner::Next(double now) {
    auto* map = Idle::IdleSystem::Current();
    if (map == nullptr || map->IsLevelInProgress() || !map->IsStarted()) {
        _settledAt = -1;
        return {};
    }
    auto target = FindTarget(now);
    // A target that stopped waiting was served: its taps start again from none.
    if (_lastTarget != 0 && (!target || target->object->InstanceId() != _lastTarget)) {
        if (auto found = _tries.find(_lastTarget); found != _tries.end()) found->second.taps = 0;
        _lastTarget = 0;
    }
    auto* cameras = ServiceLocator::GameServices::GetService<Cameras::ICameraService>();
    auto* camera = engine::Camera::Main();
    if (!target || cameras == nullptr || camera == nullptr) {
        _settledAt = -1;
        _waitingSince = -1;
        return {};
    }
    if (target->waitOnly) {
        // A client that never reaches the desk (its way blocked) does not hold the player forever.
        if (_waitingSince < 0) _waitingSince = now;
        if (now - _waitingSince > (target->stay ? SecondsToWaitForAStay : SecondsToWaitForAClient)) return {};
        return {Advice::Wait, {}, "waits for " + target->reason};
    }
    _waitingSince = -1;
    if (cameras->InTransition()) return {Advice::Wait, {}, "the camera moves to the hotel"};
    auto at = target->object->Position();
    at.y += target->lift;
    const auto screen = camera->WorldToScreenPoint(at);
    // From far out the hotel's figures are on the screen but too small for a finger: taps there
    // miss them, so the camera comes close first.
    if (!OnScreen(screen) || cameras->ZoomRatio() > kCloseEnough) {
        const auto z = camera->GetGameObject().Position().z;
        const auto& position = target->object->Position();
        cameras->Transition({{position.x, position.y + kLookAbove, z}, kLookWidth});
        _settledAt = now + SecondsToSettle;
        return {Advice::Wait, {}, "the camera moves to " + target->reason};
    }
    if (now < _settledAt || now < _nextTap) return {Advice::Wait, {}, "waits to tap " + target->reason};
    const engine::Vector2 point{screen.x, screen.y};
    // A screen over the map takes the tap: it is answered first.
    if (engine::ui::EventSystem::Current().IsPointerOverUI(point)) return {};
    _lastTarget = target->object->InstanceId();
    return {Advice::Tap, point, target->reason};
}

}  // namespace Voredude::QA

#include "qa/HotelTapPlanner.h"

#include <algorithm>
#include <cmath>

#include "core/GameServices.h"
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

namespace Hotel = Idle::Hotel;
using Gesture = HotelTapPlanner::Gesture;

// Where a player's finger lands on a figure: a little above its feet.
constexpr float kClientLift = 0.8f;
constexpr float kPetLift = 0.4f;
// The part of the design screen (1080 x 1920) a tap on the map is trusted to: off the edges,
// below the HUD's counters and above its play control.
constexpr float kLeft = 120, kRight = 960, kBottom = 420, kTop = 1500;
// A drag starts in the middle of the map and moves the pointer at most this far.
constexpr engine::Vector2 kDragFrom{540, 960};
constexpr float kLongestDrag = 420;
// Zoomed in this close at least (0 the closest, 1 the widest) before a tap at the hotel.
constexpr float kCloseEnough = 0.25f;

Hotel::IHotelService* Service() {
    auto* hotel = ServiceLocator::GameServices::GetService<Hotel::IHotelService>();
    return hotel && hotel->IsOn() ? hotel : nullptr;
}

bool HasFreeSlot(const Hotel::IHotelService& hotel) {
    auto* data = hotel.HotelData();
    return data && data->GetFreeSlot();
}

// A tap on `object`'s screen point, or the drag that brings it into reach.
std::optional<Gesture> Reach(const engine::GameObject& object, float lift, const std::string& reason) {
    auto* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    auto at = object.Position();
    at.y += lift;
    const auto screen3 = camera->WorldToScreenPoint(at);
    const engine::Vector2 screen{screen3.x, screen3.y};
    const bool inside = screen.x >= kLeft && screen.x <= kRight && screen.y >= kBottom && screen.y <= kTop;
    if (inside && !engine::ui::EventSystem::Current().IsPointerOverUI(screen)) {
        // From far out the hotel is behind the shop's front: the player zooms in on it first.
        auto* cameras = ServiceLocator::GameServices::GetService<Cameras::ICameraService>();
        if (cameras && cameras->ZoomRatio() > kCloseEnough)
            return Gesture{Gesture::Kind::Zoom, screen, {}, "in on " + reason};
        return Gesture{Gesture::Kind::Tap, screen, {}, reason};
    }
    // The map follows the finger: dragging from the middle towards where the figure should be.
    engine::Vector2 move{kDragFrom.x - screen.x, kDragFrom.y - screen.y};
    const float length = std::sqrt(move.x * move.x + move.y * move.y);
    if (length > kLongestDrag) move = {move.x * kLongestDrag / length, move.y * kLongestDrag / length};
    return Gesture{Gesture::Kind::Drag, kDragFrom, move, "the map towards " + reason};
}

}  // namespace

bool HotelTapPlanner::ClientComing() const {
    auto* hotel = Service();
    if (!hotel || !HasFreeSlot(*hotel)) return false;
    for (auto* client : hotel->Clients())
        if (client && client->GetState<Hotel::Clients::CheckingIn>() == client->State()) return true;
    return false;
}

std::optional<double> HotelTapPlanner::SecondsToTheNextCheckOut() const {
    auto* hotel = Service();
    auto* data = hotel ? hotel->HotelData() : nullptr;
    if (!data) return std::nullopt;
    std::optional<double> first;
    const auto now = engine::Clock::Current().UtcNow();
    for (auto* slot : data->GetOccupiedSlots()) {
        if (!slot || !slot->GetCheckInData() || !slot->Pet()) continue;
        const auto end = slot->GetCheckInData()->CheckInDate.AddMinutes(slot->DurationInMinutes());
        const double left = std::max(0.0, (end.SpecifyKind(engine::DateTimeKind::Utc) - now).TotalSeconds());
        if (!first || left < *first) first = left;
    }
    return first;
}

std::optional<Gesture> HotelTapPlanner::Next() const {
    auto* map = Idle::IdleSystem::Current();
    auto* hotel = Service();
    if (!map || !hotel || map->IsLevelInProgress()) return std::nullopt;
    auto* cameras = ServiceLocator::GameServices::GetService<Cameras::ICameraService>();
    if (!cameras || cameras->InTransition()) return std::nullopt;
    // A stay that is over pays its coins: the guest first.
    if (auto* data = hotel->HotelData())
        for (auto* slot : data->GetOccupiedSlots())
            if (auto* pet = slot ? slot->Pet() : nullptr; pet && pet->CanBeCheckedOut() && !pet->IsHiding())
                return Reach(pet->GetGameObject(), kPetLift,
                             "hotel guest " + pet->GetGameObject().Name() + " (its stay is over)");
    if (HasFreeSlot(*hotel))
        for (auto* client : hotel->Clients()) {
            auto* checkingIn = client ? client->GetState<Hotel::Clients::CheckingIn>() : nullptr;
            if (!checkingIn || client->State() != checkingIn || !checkingIn->HasBegunCheckIn()) continue;
            if (auto* movement = client->Movement(); movement && movement->HasPath()) continue;
            return Reach(client->GetGameObject(), kClientLift,
                         "hotel client " + client->GetGameObject().Name() + " (waits at the desk)");
        }
    // A guest that asks for a treat gets it (its stay ends sooner).
    if (auto* data = hotel->HotelData())
        for (auto* slot : data->GetOccupiedSlots())
            if (auto* pet = slot ? slot->Pet() : nullptr; pet && pet->IsDesiringTreat() && !pet->IsHiding())
                return Reach(pet->GetGameObject(), kPetLift,
                             "hotel guest " + pet->GetGameObject().Name() + " (asks for a treat)");
    return std::nullopt;
}

}  // namespace Voredude::QA

/*
 * Keeps a pending local notification in step with each saved stay. The constructor subscribes to
 * the save's change signal, and a stay reported there goes through ScheduleNotification, which
 * drops the pending notification before it looks at whether a new one is due. The bulk calls walk
 * the save's own list, so nothing here keeps a second record of what is scheduled.
 */
#include "idle/hotel/HotelCheckInNotifications.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "idle/hotel/HotelData.h"
#include "services/notifications/game/INotifyService.h"

namespace Voredude::Idle::Hotel {

HotelCheckInNotifications::HotelCheckInNotifications(HotelSaveData& hotelSave, HotelData* hotelData,
                                                     std::string activePetShopKey, HotelDataOf otherShops)
    : _hotelSave(&hotelSave),
      _hotelData(hotelData),
      _activePetShopKey(std::move(activePetShopKey)),
      _otherShops(std::move(otherShops)) {
    // The handler captures `this`, so the connection is held in a member that ends with the
    // object; Dispose ends it sooner.
    _changed = hotelSave.OnCheckInsChanged.Connect([this](const CheckInPtr& c) { ScheduleNotification(c); });
}

HotelCheckInNotifications::~HotelCheckInNotifications() = default;

HotelData* HotelCheckInNotifications::DataOf(const std::string& petShopKey) const {
    if (petShopKey == _activePetShopKey) return _hotelData;
    return _otherShops ? _otherShops(petShopKey) : nullptr;
}

void HotelCheckInNotifications::CancelNotification(const CheckInData& checkIn) {
    if (auto* service = NotifyService()) service->CancelNotification(GenerateId(checkIn));
}

void HotelCheckInNotifications::ScheduleNotification(const CheckInPtr& checkIn) {
    auto* service = NotifyService();
    if (!service || !checkIn) return;
    // Cancelling comes before the checks below, so a stay that fails one of them is left without a
    // stale notification.
    service->CancelNotification(GenerateId(*checkIn));
    // A stay just removed at its check-out has nothing left to announce.
    const auto& stays = _hotelSave->CheckIns();
    // The search compares pointers, not contents: an equal copy of a saved stay counts as removed.
    if (std::find(stays.begin(), stays.end(), checkIn) == stays.end()) return;
    auto* data = DataOf(checkIn->PetShopKey);
    auto* slot = data ? data->TryGetSlotById(checkIn->SlotId) : nullptr;
    if (!slot) {
        engine::Log::Error("Could not find Hotel Slot of id: " + checkIn->SlotId);
        return;
    }
    const engine::localization::Arguments args{{"HotelReward", std::to_string(slot->RewardCoins())}};
    // A check-in at 10:00 UTC in a 30-minute slot ends at 10:30 UTC. An earlier check-in time
    // moves the end forward with it, which is why a changed stay is scheduled anew.
    const auto endUtc = checkIn->CheckInDate.AddMinutes(slot->DurationInMinutes());
    Notification::NotificationData notification("🤑 " + Text("hotel_title") + " 🤑",
                                                Text("hotel_description", &args),
                                                engine::Clock::Current().ToLocalTime(endUtc));
    notification.Style = Notification::NotificationStyle::MultipleLines;
    service->ScheduleNotification(GenerateId(*checkIn), notification);
}

void HotelCheckInNotifications::ScheduleAll() {
    // This is a copy of the list, so the loop does not depend on the save's list staying as it is
    // meanwhile.
    const auto stays = _hotelSave->CheckIns();
    for (const auto& stay : stays) ScheduleNotification(stay);
}

void HotelCheckInNotifications::CancelAll() {
    for (const auto& stay : _hotelSave->CheckIns()) CancelNotification(*stay);
}

void HotelCheckInNotifications::GetNotificationIds(std::vector<int>& notificationIds) {
    for (const auto& stay : _hotelSave->CheckIns()) notificationIds.push_back(GenerateId(*stay));
}

}  // namespace Voredude::Idle::Hotel

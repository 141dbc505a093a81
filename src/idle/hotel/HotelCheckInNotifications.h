#pragma once
// One local notification per hotel stay, for the moment it ends: id 1000 + the stay's client id,
// "🤑 <hotel_title> 🤑" with "hotel_description" (argument "HotelReward", the slot's coins).
// A stay is scheduled as soon as it is saved and cancelled when it leaves the save (its
// check-out): a stay that no longer exists schedules nothing. Each stay is read in its own
// shop's hotel, so the stays of the other shops keep their own payment and end time.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "idle/hotel/save/HotelSaveData.h"
#include "services/notifications/game/NotificationEvent.h"

namespace Voredude::Idle::Hotel {

class HotelData;

class HotelCheckInNotifications final : public Notification::NotificationEvent {
public:
    // The level data a shop's stays are read in (none when the shop's hotel is not known here).
    using HotelDataOf = std::function<HotelData*(const std::string& petShopKey)>;

    HotelCheckInNotifications(HotelSaveData& hotelSave, HotelData* hotelData, std::string activePetShopKey,
                              HotelDataOf otherShops = {});
    ~HotelCheckInNotifications() override;

    static int GenerateId(const CheckInData& checkIn) {
        return static_cast<int>(Notification::NotificationId::HotelCheckout) + checkIn.Client.Id;
    }
    void ScheduleNotification(const CheckInPtr& checkIn);
    void CancelNotification(const CheckInData& checkIn);
    void UpdateHotelData(HotelData* data) { _hotelData = data; }
    void Dispose() { _changed = engine::ScopedConnection(); }

    void ScheduleAll() override;
    void CancelAll() override;
    void GetNotificationIds(std::vector<int>& notificationIds) override;

private:
    HotelData* DataOf(const std::string& petShopKey) const;

    HotelSaveData* _hotelSave;
    HotelData* _hotelData;
    std::string _activePetShopKey;
    HotelDataOf _otherShops;
    engine::ScopedConnection _changed;
};

}  // namespace Voredude::Idle::Hotel

#pragma once
// The id plan of the game's local notifications and the records that travel with them. The
// integer of a NotificationId is the notification's id on the device; the groups' ranges do
// not overlap: 1, 10 to 12, 20 to 25 (login bonus, 20 plus the days ahead), 40 to 53 (one per
// workstation kind) and 1000 upward (hotel check-outs, 1000 plus the hotel client's id).
#include <string>

#include "engine/core/DateTime.h"

namespace Voredude::Notification {

enum class NotificationId {
    None = 0,
    Lives = 1,
    Out24Hours = 10,
    Out72Hours = 11,
    Out168Hours = 12,
    LoginBonus = 20,
    UpgradeBirdseedStation = 40,
    UpgradeBiscuit = 41,
    UpgradeClinic = 42,
    UpgradeCushion = 43,
    UpgradeEsthetics = 44,
    UpgradeGrooming = 45,
    UpgradePerch = 46,
    UpgradePlaypen = 47,
    UpgradeReception = 48,
    UpgradeShop = 49,
    UpgradeShower = 50,
    UpgradeSurgery = 51,
    UpgradeTerrarium = 52,
    UpgradeUtilityLocker = 53,
    HotelCheckout = 1000,
};

// The device's status numbers, taken over one to one.
enum class NotificationStatus { Unknown = -1, NotFound = 0, Scheduled = 1, Delivered = 2 };

enum class NotificationStyle { Default = 0, MultipleLines = 2 };

struct NotificationData {
    std::string Title;
    std::string Description;
    engine::DateTime FireDate;  // when the notification shows
    std::string SmallIcon;
    std::string LargeIcon;
    NotificationStyle Style = NotificationStyle::Default;

    NotificationData() = default;
    NotificationData(std::string title, std::string description, engine::DateTime fireDate)
        : Title(std::move(title)), Description(std::move(description)), FireDate(fireDate) {}

    std::string ToString() const {
        return "Title: " + Title + ", Description: " + Description + ", FireDate: " + FireDate.ToString();
    }
};

class NotificationStatusData {
public:
    NotificationStatusData(NotificationId id, NotificationStatus status) : id_(id), status_(status) {}
    NotificationId ID() const { return id_; }
    NotificationStatus Status() const { return status_; }

private:
    NotificationId id_;
    NotificationStatus status_;
};

}  // namespace Voredude::Notification

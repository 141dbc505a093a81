#pragma once
// The stays of the active shop's hotel: records a check-in when a client hands its pet over,
// keeps a treat timer per occupied slot (one tick per second of game time), marks a guest free
// to leave once its stay is over, and runs the check-out with its payment.
//
// Everything that must survive a kill reaches the save at once: a new stay, a treat (the
// earlier check-in time and the new last treat), and the check-out, whose payment and the
// removal of the stay are written in one transaction, so a stay is never paid twice and a
// payment is never lost.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/scene/Behaviour.h"
#include "idle/hotel/save/HotelSaveData.h"

namespace Voredude::Currencies {
class CurrencySaveData;
}
namespace Voredude::Idle::Hotel::Clients {
class ICheckOutPets;
}
namespace Voredude::Idle::Hotel::Pets {
class HotelPet;
}

namespace Voredude::Idle::Hotel {

class CheckedInEvent;
class CheckOutRequestedEvent;
class HotelCheckInNotifications;
class HotelData;
class HotelSlot;
class HotelTreatGivenEvent;

struct PetCheckInData {
    Pets::HotelPet* Pet = nullptr;
    CheckInPtr CheckIn;
};

class HotelCheckInManager : public engine::Behaviour {
public:
    static constexpr int SpawnTreatCooldown = 360;
    static constexpr int BaseTreatCooldown = 300;
    static constexpr int MinutesRemovedPerTreat = 10;
    static constexpr const char* CheckoutPaymentSource = "HotelCheckoutPayment";
    // One treat tick per this much game time.
    static constexpr float TreatTickSeconds = 1.0f;

    HotelCheckInManager();
    ~HotelCheckInManager() override;

    // Where the notifications read the stays of other shops (set by the hotel's root).
    std::function<HotelData*(const std::string& petShopKey)> _otherShopsLevelData;

    void Setup(HotelSaveData* saveData, Currencies::CurrencySaveData* currencySaveData,
               const std::vector<Pets::HotelPet*>& existingPets, Clients::ICheckOutPets* checkOutPets,
               const std::string& activePetShopKey, HotelData* hotelData);
    void Tick(engine::DateTime utcNow);
    void SetHotelUpgrade(HotelData* data);
    void Dispose();

    void RegisterCheckIn(CheckedInEvent* e);
    void HandleTreatGiven(HotelTreatGivenEvent* e);
    void HandleCheckOutRequested(CheckOutRequestedEvent* e);

    // One treat tick (the loop runs it once a second of game time).
    void UpdateTreatTimer();
    const std::vector<PetCheckInData>& CheckedInPets() const { return _checkedInPets; }
    HotelCheckInNotifications* Notifications() const { return _notifications.get(); }
    HotelData* Data() const { return _hotelData; }

protected:
    // The treat loop: game time, so it stands still while the game is paused or suspended.
    void Update(float deltaTime) override;
    void OnDestroy() override { Dispose(); }

private:
    void RegisterExistingPet(Pets::HotelPet* pet, const CheckInPtr& checkIn);
    std::map<HotelSlot*, int>& Timers();
    void Listen(bool on);
    void DispatchUpdateUI();

    std::vector<PetCheckInData> _checkedInPets;
    Clients::ICheckOutPets* _checkOutPets = nullptr;
    HotelSaveData* _hotelSaveData = nullptr;
    Currencies::CurrencySaveData* _currencySaveData = nullptr;
    HotelData* _hotelData = nullptr;
    std::string _activePetShopKey;
    std::unique_ptr<HotelCheckInNotifications> _notifications;
    bool _isSetUp = false;
    bool _listening = false;
    float _treatClock = 0;
};

}  // namespace Voredude::Idle::Hotel

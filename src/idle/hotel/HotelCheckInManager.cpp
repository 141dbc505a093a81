/*
 * Manages the stays of hotel pets from check-in to paid check-out. Setup ties the saved stays to
 * slots and starts listening; after that, events add guests, shorten stays by treats and end them.
 * Tick compares dates to mark finished stays, while Update counts down the treat timers in fixed
 * steps. The timers belong to the HotelData, not to this class, so they outlive Dispose and are
 * handed on when the hotel is upgraded. Stay changes go through the save data, and the UI is told
 * by an event.
 */
#include "idle/hotel/HotelCheckInManager.h"

#include <climits>
#include <cmath>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "idle/hotel/HotelCheckInNotifications.h"
#include "idle/hotel/HotelData.h"
#include "idle/hotel/HotelEffects.h"
#include "idle/hotel/HotelEvents.h"
#include "idle/hotel/clients/HotelClient.h"
#include "idle/hotel/clients/ICheckOutPets.h"
#include "idle/hotel/pets/HotelPet.h"
#include "persistence/save/CombinedSaveChange.h"

namespace Voredude::Idle::Hotel {

using ServiceLocator::GameServices;

HotelCheckInManager::HotelCheckInManager() = default;
HotelCheckInManager::~HotelCheckInManager() = default;

// Creates the map on first use. _hotelData must not be null here, and Setup takes an existing map
// as the sign of an earlier setup.
std::map<HotelSlot*, int>& HotelCheckInManager::Timers() {
    if (!_hotelData->SlotTreatTimers)
        _hotelData->SlotTreatTimers = std::make_unique<std::map<HotelSlot*, int>>();
    return *_hotelData->SlotTreatTimers;
}

void HotelCheckInManager::Setup(HotelSaveData* saveData, Currencies::CurrencySaveData* currencySaveData,
                                const std::vector<Pets::HotelPet*>& existingPets,
                                Clients::ICheckOutPets* checkOutPets, const std::string& activePetShopKey,
                                HotelData* hotelData) {
    _hotelSaveData = saveData;
    _currencySaveData = currencySaveData;
    _checkOutPets = checkOutPets;
    _activePetShopKey = activePetShopKey;
    _hotelData = hotelData;
    if (!_hotelSaveData || !_hotelData) {
        engine::Log::Error(
            "[Hotel] The check-in manager has no save or no level data: the hotel takes no guests");
        return;
    }
    _notifications = std::make_unique<HotelCheckInNotifications>(*_hotelSaveData, _hotelData,
                                                                 _activePetShopKey, _otherShopsLevelData);
    const auto now = engine::Clock::Current().UtcNow();
    if (_hotelData->SlotTreatTimers) {
        // The hotel was set up before in this run: the timers lose the time spent away.
        for (auto& [slot, value] : *_hotelData->SlotTreatTimers) {
            const auto& checkIn = slot->GetCheckInData();
            const double elapsed = checkIn ? (now - checkIn->LastTreatDate).TotalSeconds() : 0;
            // Both steps guard the int range: a huge elapsed time is capped before the cast, and a
            // result below INT_MIN is pinned there. Normally it is a plain subtraction: a value of
            // 100 less 250.7 seconds becomes -150, which the next treat tick treats as run out.
            const int seconds = elapsed >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(elapsed);
            value = seconds > 0 && value < INT_MIN + seconds ? INT_MIN : value - seconds;
        }
    } else {
        Timers();
    }
    bool slotAssigned = false;
    for (auto* pet : existingPets) {
        if (!pet) continue;
        auto checkIn = _hotelSaveData->TryGetCheckInData(pet->Identity().Id);
        if (!checkIn) {
            engine::Log::Error("Pet '" + pet->GetGameObject().Name() + "' with identity '" +
                               pet->Identity().ToString() + "' is not present in save data");
            continue;
        }
        // RegisterExistingPet may write a new slot id into the stay. Comparing before and after
        // lets one save after the loop cover however many stays changed.
        const std::string before = checkIn->SlotId;
        RegisterExistingPet(pet, checkIn);
        slotAssigned = slotAssigned || checkIn->SlotId != before;
    }
    // Stays that were given a slot now (an older save's) keep it after a kill.
    if (slotAssigned) _hotelSaveData->Save();
    Listen(true);
    // Tick and Update do nothing until this is set, which happens after the saved pets are in
    // place.
    _isSetUp = true;
    _treatClock = 0;
    DispatchUpdateUI();
}

void HotelCheckInManager::Listen(bool on) {
    auto* bus = GameServices::GetService<IEventManager>();
    // Asking for the state already in force is ignored, so a repeated Setup doesn't register the
    // handlers twice.
    if (!bus || on == _listening) return;
    if (on) {
        bus->AddEventListener<CheckedInEvent>(this, &HotelCheckInManager::RegisterCheckIn);
        bus->AddEventListener<CheckOutRequestedEvent>(this, &HotelCheckInManager::HandleCheckOutRequested);
        bus->AddEventListener<HotelTreatGivenEvent>(this, &HotelCheckInManager::HandleTreatGiven);
    } else {
        bus->RemoveEventListener<CheckedInEvent>(this, &HotelCheckInManager::RegisterCheckIn);
        bus->RemoveEventListener<CheckOutRequestedEvent>(this, &HotelCheckInManager::HandleCheckOutRequested);
        bus->RemoveEventListener<HotelTreatGivenEvent>(this, &HotelCheckInManager::HandleTreatGiven);
    }
    _listening = on;
}

void HotelCheckInManager::DispatchUpdateUI() {
    if (auto* bus = GameServices::GetService<IEventManager>()) bus->DispatchEvent<UpdateHotelUIEvent>();
}

// Serves saved stays and, through RegisterCheckIn, new ones. A stay whose slot id isn't known
// moves to a free slot; if there is none, the pet stays out of _checkedInPets and Tick never looks
// at it.
void HotelCheckInManager::RegisterExistingPet(Pets::HotelPet* pet, const CheckInPtr& checkIn) {
    HotelSlot* slot = _hotelData->TryGetSlotById(checkIn->SlotId);
    if (!slot) {
        slot = _hotelData->GetFreeSlot();
        if (!slot) {
            engine::Log::Error("[Hotel] No free slot for " + pet->Identity().ToString() +
                               ": it is not registered");
            return;
        }
        checkIn->SlotId = slot->SlotId();
    }
    slot->RegisterPet(pet, checkIn);
    _checkedInPets.push_back({pet, checkIn});
    auto& timers = Timers();
    // A running timer is kept. Only a slot without one starts at the base cooldown, and its last
    // treat then counts as given now.
    if (!timers.count(slot)) {
        timers[slot] = BaseTreatCooldown;
        checkIn->LastTreatDate = engine::Clock::Current().UtcNow();
    }
}

void HotelCheckInManager::RegisterCheckIn(CheckedInEvent* e) {
    if (!e || !e->Pet() || !_hotelData || !_hotelSaveData) return;
    HotelSlot* slot = _hotelData->GetFreeSlot();
    if (!slot) {
        engine::Log::Error(
            "Client tried to CheckIn when there are no free slot available. Check if the HotelClientSpawner "
            "is "
            "detecting free slots properly");
        return;
    }
    auto checkIn = std::make_shared<CheckInData>();
    checkIn->PetShopKey = _activePetShopKey;
    checkIn->Pet = e->Pet()->Identity();
    if (e->Client()) checkIn->Client = e->Client()->Identity();
    checkIn->CheckInDate = engine::Clock::Current().UtcNow();
    checkIn->SlotId = slot->SlotId();
    slot->RegisterPet(e->Pet(), checkIn);
    auto& timers = Timers();
    // Must come before RegisterExistingPet below, which finds this timer and leaves it alone; in
    // the other order a new guest would start with BaseTreatCooldown.
    if (!timers.count(slot)) timers[slot] = SpawnTreatCooldown;
    // The stay's last treat is now (its timer starts now), so it is saved with the stay.
    checkIn->LastTreatDate = checkIn->CheckInDate;
    _hotelSaveData->Add(checkIn);
    RegisterExistingPet(e->Pet(), checkIn);
    DispatchUpdateUI();
}

void HotelCheckInManager::HandleTreatGiven(HotelTreatGivenEvent* e) {
    if (!e || !e->Pet() || !_hotelSaveData) return;
    auto checkIn = _hotelSaveData->TryGetCheckInData(e->Pet()->Identity().Id);
    if (!checkIn) {
        engine::Log::Error("Treat given to " + e->Pet()->GetGameObject().Name() +
                           ", but its check-in data wasn't found");
        return;
    }
    // The stay's length is fixed by its slot, so it is shortened by moving its start back. If a
    // treat removed 5 minutes, a 60-minute stay begun at 10:00 would end at 10:55.
    checkIn->CheckInDate = checkIn->CheckInDate.AddMinutes(-MinutesRemovedPerTreat);
    checkIn->LastTreatDate = engine::Clock::Current().UtcNow();
    // Assigned without checking for an existing timer, because a treat restarts the countdown even
    // if it was still running or had been erased.
    if (HotelSlot* slot = _hotelData ? _hotelData->TryGetSlotById(checkIn->SlotId) : nullptr)
        Timers()[slot] = BaseTreatCooldown;
    // The shortened stay reaches the file at once: a kill right after the treat keeps it.
    _hotelSaveData->Save();
    // The stay now ends earlier, so its notification has to be scheduled again.
    if (_notifications) _notifications->ScheduleNotification(checkIn);
}

void HotelCheckInManager::HandleCheckOutRequested(CheckOutRequestedEvent* e) {
    if (!e || !e->Pet() || !_hotelSaveData) return;
    auto* pet = e->Pet();
    auto checkIn = _hotelSaveData->TryGetCheckInData(pet->Identity().Id);
    if (!checkIn) {
        engine::Log::Error("Checkout requested by " + pet->GetGameObject().Name() +
                           ", but checkout data wasn't found");
        return;
    }
    // A request for a pet that may not leave yet changes nothing: no payment, and the stay goes
    // on.
    if (!pet->CanBeCheckedOut()) return;
    pet->StatusEffects().Add(std::make_shared<CheckingOut>());
    std::erase_if(_checkedInPets, [pet](const PetCheckInData& pair) { return pair.Pet == pet; });
    if (_checkOutPets) _checkOutPets->BeginCheckOut(checkIn->Client, pet);
    {
        // The payment and the end of the stay reach the file together or not at all.
        SaveService::CombinedSaveChange together(GameServices::GetService<SaveService::ISaveService>());
        HotelSlot* slot = _hotelData ? _hotelData->TryGetSlotById(checkIn->SlotId) : nullptr;
        if (slot) {
            // The reward is read while the pet still occupies the slot, before RemovePet empties
            // it.
            if (_currencySaveData) _currencySaveData->Add(slot->GetSlotReward(), CheckoutPaymentSource);
            slot->RemovePet();
        }
        _hotelSaveData->Remove(checkIn);
    }
    // Sent after the block, when the slot is empty and the stay removed, so listeners see the
    // final state.
    DispatchUpdateUI();
}

void HotelCheckInManager::Tick(engine::DateTime utcNow) {
    if (!_isSetUp) return;
    for (const auto& pair : _checkedInPets) {
        auto* pet = pair.Pet;
        // Pets already ready or leaving are skipped, so the effect below isn't added again on
        // every tick.
        if (!pet || pet->CanBeCheckedOut() || pet->IsCheckingOut()) continue;
        HotelSlot* slot = _hotelData->TryGetSlotById(pair.CheckIn->SlotId);
        if (!slot) {
            engine::Log::Error("Could not find Hotel Slot of id: " + pair.CheckIn->SlotId);
            continue;
        }
        // The end itself counts as over: a 30-minute stay begun at 12:00 is ready at exactly
        // 12:30.
        if (utcNow < pair.CheckIn->CheckInDate.AddMinutes(slot->DurationInMinutes())) continue;
        pet->StatusEffects().Add(std::make_shared<CanCheckOut>());
        // A finished stay needs no more treats; a timer left here would keep counting and make the
        // pet want one.
        Timers().erase(slot);
    }
}

void HotelCheckInManager::Update(float deltaTime) {
    if (!_isSetUp) return;
    _treatClock += deltaTime;
    // Whole steps are taken out and the rest is carried over, so a long frame loses no time. With
    // a step of 1, a clock of 0.7 and a frame of 1.6 give two ticks and leave 0.3.
    while (_treatClock >= TreatTickSeconds) {
        _treatClock -= TreatTickSeconds;
        UpdateTreatTimer();
    }
}

void HotelCheckInManager::UpdateTreatTimer() {
    if (!_hotelData || !_hotelData->SlotTreatTimers) return;
    auto& timers = *_hotelData->SlotTreatTimers;
    // The loop erases from the map, so it walks a copy instead of live iterators.
    const std::vector<std::pair<HotelSlot*, int>> snapshot(timers.begin(), timers.end());
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        auto [slot, value] = *it;
        // value remains the count before this tick, and the test below uses it: a timer at 1 drops
        // to 0 without effect and runs out on the following tick. INT_MIN is held, since
        // subtracting from it would overflow.
        timers[slot] = value == INT_MIN ? INT_MIN : value - 1;
        if (value > 0) continue;
        if (auto* pet = slot->Pet(); pet && !pet->IsDesiringTreat())
            pet->StatusEffects().Add(std::make_shared<DesiringTreatEffect>());
        // Erased even when the slot is empty or its pet already wants a treat. The countdown
        // starts again with the next treat or registration.
        timers.erase(slot);
    }
}

void HotelCheckInManager::SetHotelUpgrade(HotelData* data) {
    // Passing the current data must be a no-op: the reset below would otherwise destroy the timers
    // just moved.
    if (!data || data == _hotelData) return;
    if (_hotelData) {
        data->SlotTreatTimers = std::move(_hotelData->SlotTreatTimers);
        _hotelData->SlotTreatTimers.reset();
    }
    _hotelData = data;
    if (_notifications) _notifications->UpdateHotelData(data);
}

// The timers stay in the HotelData, where the next Setup finds them and deducts the elapsed time.
void HotelCheckInManager::Dispose() {
    if (_notifications) _notifications->Dispose();
    _notifications.reset();
    Listen(false);
    _isSetUp = false;
}

}  // namespace Voredude::Idle::Hotel

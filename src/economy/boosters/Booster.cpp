/*
 * Builds booster assets from JSON, changes the player's stock of them and announces their use on
 * the event bus. Base loading picks the concrete kind, which reads its own numbers before the
 * shared fields are filled in. Setup then replaces the default stock with the given one and, for
 * pre-game kinds, also subscribes to the matching infinite-bonus event, which switches the free
 * state. Pre-game kinds spend a unit right after announcing, while in-game kinds spend one after
 * the announcement has been confirmed. The library holds booster names and loads the assets behind
 * them on first request.
 */
#include "economy/boosters/Booster.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/EconomyAssetTypes.h"
#include "economy/boosters/BoosterEvents.h"
#include "economy/boosters/BoosterLibrary.h"
#include "economy/boosters/InGameBooster.h"
#include "economy/boosters/PreGameBooster.h"
#include "economy/timedbonus/TimedBonusData.h"
#include "economy/timedbonus/TimedBonusEvents.h"
#include "engine/bundles/AssetTypeRegistry.h"
#include "engine/core/Log.h"

namespace Voredude::Boosters {

namespace {

IEventManager* Bus() {
    return ServiceLocator::GameServices::GetService<IEventManager>();
}

// The fallback serves a missing field only; a value of the wrong type throws from the JSON
// library. A fraction is truncated before the sign test, so 2.7 reads as 2.
int NonNegative(const nlohmann::json& data, const char* field, int fallback) {
    const int value = data.value(field, fallback);
    if (value < 0) throw std::invalid_argument(std::string("\"") + field + "\" is negative");
    return value;
}

float FiniteAtLeast(const nlohmann::json& data, const char* field, float minimum) {
    const float value = data.at(field).get<float>();
    // The finite test is needed beside the comparison because NaN compares false with any minimum
    // and would otherwise pass.
    if (!std::isfinite(value) || value < minimum)
        throw std::invalid_argument(std::string("\"") + field + "\" must be a number of at least " +
                                    std::to_string(minimum));
    return value;
}

}  // namespace

void Booster::RegisterAssetTypes() {
    TimedBonus::TimedBonusData::RegisterAssetType();
    engine::RegisterJsonAssetType<Booster>(AssetType, [](const nlohmann::json& j) { return FromJson(j); });
    engine::RegisterJsonAssetType<BoosterLibrary>(
        BoosterLibrary::AssetType, [](const nlohmann::json& j) { return BoosterLibrary::FromJson(j); });
}

// Two stages: the kind's own factory creates the object and reads its numbers, then ReadCommon
// fills the shared fields. The last three kinds have no numbers of their own here, so they are
// simply constructed. A new kind needs a branch here, or its data is rejected as unknown.
std::shared_ptr<Booster> Booster::FromJson(const nlohmann::json& data) {
    const std::string kind = data.at("kind").get<std::string>();
    std::shared_ptr<Booster> booster;
    if (kind == "CourierSpeedBooster") {
        booster = CourierSpeedBooster::FromJson(data);
    } else if (kind == "DoubleProfitBooster") {
        booster = DoubleProfitBooster::FromJson(data);
    } else if (kind == "WorkstationMaintenanceBooster") {
        booster = WorkstationMaintenanceBooster::FromJson(data);
    } else if (kind == "BackToTheStationBooster") {
        booster = std::make_shared<BackToTheStationBooster>();
    } else if (kind == "CleanStationBooster") {
        booster = std::make_shared<CleanStationBooster>();
    } else if (kind == "PetHappyBooster") {
        booster = std::make_shared<PetHappyBooster>();
    } else {
        throw std::invalid_argument("unknown booster kind '" + kind + "'");
    }
    booster->ReadCommon(data);
    return booster;
}

void Booster::ReadCommon(const nlohmann::json& data) {
    _id = data.at("id").get<std::string>();
    if (_id.empty()) throw std::invalid_argument("a booster needs an id");
    _title = data.value("title", std::string());
    _description = data.value("description", std::string());
    _icon = data.value("icon", std::string());
    _storeProductId = data.value("storeProductId", std::string());
    _defaultAmount = NonNegative(data, "defaultAmount", 0);
    _maximumFragments = NonNegative(data, "maximumFragments", 0);
    _designerIsAvailable = data.value("isAvailable", true);
    // Without this field the colour set in the class stays. When present it must have exactly four
    // entries, so a colour without alpha is refused.
    if (data.contains("buttonVFXColor")) {
        const auto& c = data.at("buttonVFXColor");
        if (!c.is_array() || c.size() != 4)
            throw std::invalid_argument("\"buttonVFXColor\" is not [r, g, b, a]");
        _buttonVFXColor = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
    }
    // The live stock starts from the designer values, so the booster is usable before Setup. No
    // signal is raised for this.
    _amount = _defaultAmount;
    _isAvailable = _designerIsAvailable;
}

// Announces without spending; the pre-game and in-game overrides each decide when the unit goes.
void Booster::Use() {
    if (IsFree() || Amount() > 0) {
        InvokeEvent();
        return;
    }
    engine::Log::Error("Trying to use a booster with amount: " + std::to_string(Amount()));
}

// Values are taken as given, without a range check. An amount of zero or less simply makes Use
// refuse unless the booster is free.
void Booster::Setup(int amount, int fragments, bool isAvailable) {
    _amount = amount;
    _fragments = fragments;
    _isAvailable = isAvailable;
}

// The amount is changed before either signal, so listeners already read the new total. With n of 0
// both signals still go out, which CollectBoosters relies on.
void Booster::IncreaseAmount(int n) {
    _amount += n;
    OnAmountChanged.Emit(n);
    OnChanged.Emit(this);
}

void Booster::DecreaseAmount() {
    // A free booster returns before any signal, so its stock stays untouched while an infinite
    // bonus runs.
    if (IsFree()) return;
    if (_amount > 0) {
        --_amount;
    } else {
        engine::Log::Error("Cannot decrease Booster amount any further! _amount: " + std::to_string(_amount));
    }
    OnAmountChanged.Emit(-1);
    OnChanged.Emit(this);
}

void Booster::ResetAmount() {
    _amount = _defaultAmount;
    OnAmountChanged.Emit(0);
    OnChanged.Emit(this);
}

void Booster::AddFragments(int n) {
    _fragments += n;
    OnChanged.Emit(this);
}

// Whole sets become units and the remainder is kept: 23 fragments with a maximum of 10 add 2 units
// and leave 3. A maximum of 0 turns the conversion off and also avoids a division by zero. The
// fragments are reduced before IncreaseAmount raises the signals, so listeners see both numbers
// already settled.
void Booster::CollectBoosters() {
    int sets = 0;
    if (_maximumFragments > 0) {
        sets = _fragments / _maximumFragments;
        _fragments %= _maximumFragments;
    }
    IncreaseAmount(sets);
}

void Booster::ResetFragments() {
    _fragments = 0;
    OnChanged.Emit(this);
}

void Booster::SetAvailable(bool isAvailable) {
    // An unchanged value raises nothing, unlike SetFree, which signals on repeated values too.
    if (isAvailable == _isAvailable) return;
    _isAvailable = isAvailable;
    OnChanged.Emit(this);
}

void Booster::SetFree(bool isFree) {
    _isFree = isFree;
    OnChanged.Emit(this);
}

// ---- Pre-game ----

PreGameBooster::~PreGameBooster() {
    // Only a bus that is still the registered one is known to be alive.
    if (_bus && _unsubscribe && Bus() == _bus) _unsubscribe(*_bus);
}

void PreGameBooster::ReadPreGame(const nlohmann::json& data) {
    _timedBonusId = data.value("timedBonusId", std::string());
}

// The event goes out before the unit is spent, so its listeners still see the old amount. With 3
// units the effect is announced at 3, then the stock drops to 2; a free booster announces and
// keeps all 3.
void PreGameBooster::Use() {
    if (!IsFree() && Amount() <= 0) {
        Booster::Use();  // logs the refusal
        return;
    }
    InvokeEvent();
    DecreaseAmount();
}

// Until this has run with a bus registered, the booster does not hear infinite-bonus events and so
// is not made free by them.
void PreGameBooster::Setup(int amount, int fragments, bool isAvailable) {
    Booster::Setup(amount, fragments, isAvailable);
    // Adding the same listener twice changes nothing, so a bus heard already is fine.
    auto* bus = Bus();
    if (!bus) return;
    // The removal is kept as a function because the base destructor runs after the concrete kind's
    // part is gone, when a virtual call could no longer reach that kind.
    _unsubscribe = Subscribe(*bus);
    _bus = bus;
}

// An active bonus makes the booster free, so Use works at 0 units and spends none; the ending
// event turns spending back on with the stock as it was.
void PreGameBooster::HandleInfiniteBoosterActivated(bool isActive, const std::string& bonusId) {
    _isInfinite = isActive;
    SetFree(isActive);  // raises OnChanged
    _timedBonusId = bonusId;
}

std::shared_ptr<CourierSpeedBooster> CourierSpeedBooster::FromJson(const nlohmann::json& data) {
    auto booster = std::make_shared<CourierSpeedBooster>();
    booster->ReadPreGame(data);
    // A fraction, with 0 as the lowest value: 0.25 means 25 percent faster, and a booster cannot
    // slow couriers down.
    booster->_speedBonusPercent = FiniteAtLeast(data, "speedBonusPercent", 0);
    return booster;
}

void CourierSpeedBooster::InvokeEvent() {
    if (auto* bus = Bus()) bus->DispatchEvent(Events::CourierSpeedBoosterEvent(_speedBonusPercent));
}

void CourierSpeedBooster::HandleInfiniteEvent(TimedBonus::Events::InfiniteCourierSpeedEvent* event) {
    if (event) HandleInfiniteBoosterActivated(event->IsActive(), event->BonusID());
}

// The removal must name the same object and method as the registration, so the two calls have to
// be changed together.
std::function<void(IEventManager&)> CourierSpeedBooster::Subscribe(IEventManager& bus) {
    bus.AddEventListener<TimedBonus::Events::InfiniteCourierSpeedEvent>(
        this, &CourierSpeedBooster::HandleInfiniteEvent);
    return [this](IEventManager& from) {
        from.RemoveEventListener<TimedBonus::Events::InfiniteCourierSpeedEvent>(
            this, &CourierSpeedBooster::HandleInfiniteEvent);
    };
}

std::shared_ptr<DoubleProfitBooster> DoubleProfitBooster::FromJson(const nlohmann::json& data) {
    auto booster = std::make_shared<DoubleProfitBooster>();
    booster->ReadPreGame(data);
    // The factor starts at 1, which leaves the bonus unchanged, so a booster cannot lower it.
    booster->_profitMultiplier = FiniteAtLeast(data, "profitMultiplier", 1);
    return booster;
}

void DoubleProfitBooster::InvokeEvent() {
    if (auto* bus = Bus()) bus->DispatchEvent(Events::DoubleProfitBoosterEvent(_profitMultiplier));
}

void DoubleProfitBooster::HandleInfiniteEvent(TimedBonus::Events::InfiniteDoubleProfitEvent* event) {
    if (event) HandleInfiniteBoosterActivated(event->IsActive(), event->BonusID());
}

std::function<void(IEventManager&)> DoubleProfitBooster::Subscribe(IEventManager& bus) {
    bus.AddEventListener<TimedBonus::Events::InfiniteDoubleProfitEvent>(
        this, &DoubleProfitBooster::HandleInfiniteEvent);
    return [this](IEventManager& from) {
        from.RemoveEventListener<TimedBonus::Events::InfiniteDoubleProfitEvent>(
            this, &DoubleProfitBooster::HandleInfiniteEvent);
    };
}

std::shared_ptr<WorkstationMaintenanceBooster> WorkstationMaintenanceBooster::FromJson(
    const nlohmann::json& data) {
    auto booster = std::make_shared<WorkstationMaintenanceBooster>();
    booster->ReadPreGame(data);
    booster->_performanceSpeedPercent = FiniteAtLeast(data, "performanceSpeedPercent", 0);
    return booster;
}

void WorkstationMaintenanceBooster::InvokeEvent() {
    if (auto* bus = Bus())
        bus->DispatchEvent(Events::WorkstationMaintenanceBoosterEvent(_performanceSpeedPercent));
}

void WorkstationMaintenanceBooster::HandleInfiniteEvent(
    TimedBonus::Events::InfiniteWorkstationMaintenanceEvent* event) {
    if (event) HandleInfiniteBoosterActivated(event->IsActive(), event->BonusId());
}

std::function<void(IEventManager&)> WorkstationMaintenanceBooster::Subscribe(IEventManager& bus) {
    bus.AddEventListener<TimedBonus::Events::InfiniteWorkstationMaintenanceEvent>(
        this, &WorkstationMaintenanceBooster::HandleInfiniteEvent);
    return [this](IEventManager& from) {
        from.RemoveEventListener<TimedBonus::Events::InfiniteWorkstationMaintenanceEvent>(
            this, &WorkstationMaintenanceBooster::HandleInfiniteEvent);
    };
}

// ---- In-game ----

void InGameBooster::Use() {
    Booster::Use();
    HandleConfirmation();
    ResetConfirmationCount();
}

// One unit is spent however many objects confirmed: five confirmations still cost one. With none,
// listeners get false and the stock stays as it was.
void InGameBooster::HandleConfirmation() {
    if (_confirmationCount > 0) {
        OnBoosterPerformed.Emit(true);
        DecreaseAmount();
    } else {
        OnBoosterPerformed.Emit(false);
    }
}

void BackToTheStationBooster::InvokeEvent() {
    // The event carries this booster so that the objects acting on it can confirm the use.
    if (auto* bus = Bus()) bus->DispatchEvent(Events::BackToTheStationBoosterEvent(this));
}

void CleanStationBooster::InvokeEvent() {
    if (auto* bus = Bus()) bus->DispatchEvent(Events::CleanStationBoosterEvent(this));
}

void PetHappyBooster::InvokeEvent() {
    if (auto* bus = Bus()) bus->DispatchEvent(Events::PetHappyBoosterEvent(this));
}

// ---- Library ----

std::shared_ptr<BoosterLibrary> BoosterLibrary::FromJson(const nlohmann::json& data) {
    // Only the names are read here; the boosters themselves are loaded by the first call of
    // Boosters.
    return std::make_shared<BoosterLibrary>(data.at("boosters").get<std::vector<std::string>>());
}

const std::vector<std::shared_ptr<Booster>>& BoosterLibrary::Boosters() const {
    if (_resolved) return _boosters;
    // Set before loading, so a name that fails is logged once and not tried again by later calls.
    _resolved = true;
    using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
    for (const auto& name : _boosterNames) {
        std::shared_ptr<Booster> booster;
        try {
            booster = BundleResources::LoadAsset<Booster>(
                BundleName().empty() ? std::string(BoostersBundleName) : BundleName(), name);
        } catch (const std::exception& e) {
            engine::Log::Error("[BoosterLibrary] The booster '" + name + "' cannot be read: " + e.what());
        }
        if (!booster) {
            engine::Log::Error("[BoosterLibrary] The library names the booster '" + name +
                               "', which the bundle lacks");
            // A failed name leaves no gap, so positions in the result can differ from those in the
            // name list: if the second of three names fails, the third booster sits at index 1.
            continue;
        }
        _boosters.push_back(std::move(booster));
    }
    return _boosters;
}

std::shared_ptr<BoosterLibrary> BoosterLibrary::Load() {
    // Comes before the load so that the asset types are registered by the time the bundle is read.
    Economy::EconomyAssetTypes::Register();
    using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
    std::vector<std::shared_ptr<BoosterLibrary>> libraries;
    try {
        libraries = BundleResources::LoadAllAssets<BoosterLibrary>(BoostersBundleName);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[BoosterLibrary] The bundle '") + BoostersBundleName +
                           "' cannot be read: " + e.what());
    }
    // A bundle that could not be read also ends here with an empty list, so callers must expect
    // null in both cases.
    if (libraries.empty()) {
        engine::Log::Error(std::string("[BoosterLibrary] The bundle '") + BoostersBundleName +
                           "' holds no booster library");
        return nullptr;
    }
    // If the bundle holds several libraries, the first one returned is used and the others are
    // ignored.
    return libraries.front();
}

}  // namespace Voredude::Boosters

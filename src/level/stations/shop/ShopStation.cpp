/*
 * Sells from a limited stock to the client at the head of a queue. Stock and the cleanable's dirt
 * move together: selling the last unit marks the shop dirty, and cleaning it refills the stock
 * through the dirt signal. Request records the client, the shop task's signals tell that client
 * when shopping starts and ends, and Leave drops the client when the served member goes. Queue
 * signals put a patience effect on members as they join and take it off as they leave.
 */
#include "level/stations/shop/ShopStation.h"

#include <stdexcept>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/IHasStatusEffects.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/workstations/ICleanable.h"

namespace Voredude::Gameplay::Stations {

void ShopStation::SetupInternal(int level) {
    (void)level;
    const auto* data = ShopData();
    if (data == nullptr) throw std::logic_error("Shop '" + GetGameObject().Name() + "' needs shop data");
    // Dropping the old connections first keeps a repeated setup from running each handler twice.
    _connections.clear();
    _cleanable = GetComponent<Workstations::ICleanable>();
    if (_cleanable == nullptr)
        throw std::logic_error("Shop '" + GetGameObject().Name() + "' has no cleanable part");
    _cleanable->SetCleaningDuration(data->SupplyDuration());
    _connections.emplace_back(_cleanable->OnDirtyChanged().Connect([this](bool dirty) {
        if (!dirty) SetStock(FullStock());  // resupplied
    }));
    SetStock(data->UsesBeforeGettingEmpty());
    if (_queue != nullptr) {
        _connections.emplace_back(
            _queue->OnJoined.Connect([this](ICanQueue* member) { HandleJoined(member); }));
        _connections.emplace_back(_queue->OnLeft.Connect([this](ICanQueue* member) { HandleLeft(member); }));
    }
    _shopTask = std::make_unique<Workstations::ShopTask>(this, data->ServiceDuration());
    _connections.emplace_back(_shopTask->OnBegun.Connect([this](Workstations::GameplayTask*) {
        if (_client != nullptr) _client->HandleShoppingStarted();
    }));
    _connections.emplace_back(_shopTask->OnCompleted.Connect([this](Workstations::GameplayTask*) {
        // The stock falls before the client is told, so after the last sale the shop is already
        // marked empty when the client reacts. The client can be null here if it left during the
        // sale.
        SetStock(_stock - 1);
        if (_client != nullptr)
            _client->HandleShoppingFinished(ShopData() != nullptr ? ShopData()->Cost() : 0);
    }));
}

int ShopStation::FullStock() const {
    return ShopData() != nullptr ? ShopData()->UsesBeforeGettingEmpty() : 0;
}

// Sets the dirt from the stock on each call: with 3 uses, sales go 3, 2, 1, 0 and the third one
// marks the shop dirty. The signal goes out even when the number is unchanged.
void ShopStation::SetStock(int stock) {
    _stock = stock;
    if (_cleanable != nullptr) _cleanable->SetDirty(stock <= 0);
    OnStockChanged.Emit(stock);
}

bool ShopStation::IsEmpty() const {
    return _cleanable != nullptr && _cleanable->IsDirty();
}

void ShopStation::GetAllTasks(std::vector<Workstations::GameplayTask*>& tasks) {
    if (_shopTask) tasks.push_back(_shopTask.get());
}

void ShopStation::Request(ICanShop* client) {
    _client = client;
    // The counter serves the head of its line: that is the member whose leaving ends the sale.
    _servedMember = _queue != nullptr ? _queue->FirstMember() : nullptr;
    // Sent after the client is stored, so a listener that asks HasClient already sees it.
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
        events->DispatchEvent<Events::CheckInRequestedEvent>();
}

void ShopStation::Join(ICanQueue* member) {
    if (_queue != nullptr) _queue->Join(member);
}

// With no served member recorded, as in a shop without a queue, a call for any member drops the
// client. This happens before the queue is told, so its listeners find the sale already ended.
void ShopStation::Leave(ICanQueue* member) {
    // Someone further back giving up leaves the sale under way with its client.
    if (_servedMember == nullptr || _servedMember == member) {
        _client = nullptr;
        _servedMember = nullptr;
    }
    if (_queue != nullptr) _queue->Leave(member);
}

void ShopStation::HandleJoined(ICanQueue* member) {
    auto* subject = dynamic_cast<IHasStatusEffects*>(member);
    const auto* data = ShopData();
    if (subject == nullptr || data == nullptr) return;
    auto setter = std::make_shared<StatusEffects::PatienceDurationSetter>(data->ClientPatience());
    if (!setter->CanApply(subject)) return;
    // Recorded only once the effect may be applied; a refused member has no entry, and HandleLeft
    // then leaves its patience untouched.
    _patienceSetters[member] = setter.get();
    subject->StatusEffects().Add(setter);
}

// The member must still be alive here, because its effects are reached through the pointer.
void ShopStation::HandleLeft(ICanQueue* member) {
    auto it = _patienceSetters.find(member);
    if (it == _patienceSetters.end()) return;
    if (auto* subject = dynamic_cast<IHasStatusEffects*>(member)) subject->StatusEffects().Remove(it->second);
    _patienceSetters.erase(it);
}

// Changes durations only: the current stock stays, and a new capacity counts from the next refill.
void ShopStation::UpdateLevel(int level) {
    Workstation::UpdateLevel(level);
    if (const auto* data = ShopData()) {
        if (_cleanable != nullptr) _cleanable->SetCleaningDuration(data->SupplyDuration());
        if (_shopTask) _shopTask->SetDuration(data->ServiceDuration());
    }
}

void ShopStation::Stop() {
    Workstation::Stop();
    SetStock(FullStock());
    // Needed when the full stock is zero, as it is without shop data: SetStock would then have
    // marked the shop dirty.
    if (_cleanable != nullptr) _cleanable->SetDirty(false);
}

void ShopStation::Dispose() {
    Workstation::Dispose();
    _cleanable = nullptr;
    _connections.clear();
}

}  // namespace Voredude::Gameplay::Stations

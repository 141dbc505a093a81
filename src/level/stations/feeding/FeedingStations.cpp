/*
 * Keeps food items ready in a queue and hands them out from the front. Setup fills the queue
 * through Refill, and Get fills it again whenever it runs empty. Each station supplies its own
 * Refill and Price, while Enqueue builds the single items.
 */
#include "level/stations/feeding/FeedingStations.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"

namespace Voredude::Gameplay::Stations {

template <typename TItem>
ICarriableObject* FoodDispenser<TItem>::Get(IHasObject* destination, std::string& blockType) {
    (void)destination;
    blockType.clear();
    if (_items.empty()) Refill();
    // Still empty after a refill, for instance with a pool size of 0, so there is nothing to give.
    if (_items.empty()) {
        blockType = "Generic";
        return nullptr;
    }
    TItem* item = _items.front();
    _items.pop_front();
    // Priced on leaving, not on creation, so an item queued before an upgrade still costs the
    // current amount.
    item->SetServiceCost(Price());
    item->GetGameObject().SetActive(true);
    if (_items.empty()) Refill();
    return item;
}

template <typename TItem>
void FoodDispenser<TItem>::Store(ICarriableObject*) {
    throw std::logic_error("A dispenser takes nothing back");
}

template <typename TItem>
ICarriableObject* FoodDispenser<TItem>::Remove(ICarriableObject*) {
    throw std::logic_error("A dispenser takes nothing back");
}

template <typename TItem>
void FoodDispenser<TItem>::Enqueue(const std::string& name) {
    engine::GameObject* root = &GetGameObject();
    while (root->Parent() != nullptr) root = root->Parent();
    auto* object = engine::GameObject::Create(name, root);
    object->SetPosition(AttachPosition()->Position());
    object->SetRotation(0);
    auto* item = object->AddComponent<TItem>();
    item->SetServiceType(ServiceType());
    object->SetActive(false);
    _items.push_back(item);
}

// The template bodies live in this source file, so each item type needs its instantiation here to
// link.
template class FoodDispenser<Birdseed>;
template class FoodDispenser<Biscuit>;

// Starts over instead of topping up: if setup runs with two items left, both are destroyed and
// five new ones queued, all from the current data's template.
void BirdseedStation::Refill() {
    for (auto* item : _items) engine::GameObject::Destroy(&item->GetGameObject());
    _items.clear();
    const auto* data = BirdseedStationData();
    const std::string name =
        data != nullptr && !data->BirdseedTemplate().empty() ? data->BirdseedTemplate() : "Birdseed";
    for (int i = 0; i < QueueSize; ++i) Enqueue(name);
}

int BirdseedStation::Price() const {
    const auto* data = BirdseedStationData();
    return data != nullptr ? data->Cost() : 0;
}

// Tops up and keeps what is there: with three items left and a pool size of 5, two are added.
void BiscuitStation::Refill() {
    while (static_cast<int>(_items.size()) < _poolSize) Enqueue(_biscuitTemplate);
}

int BiscuitStation::Price() const {
    const auto* data = BiscuitStationData();
    return data != nullptr ? data->Cost() : 0;
}

}  // namespace Voredude::Gameplay::Stations

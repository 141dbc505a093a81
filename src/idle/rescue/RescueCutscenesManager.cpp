/*
 * Queues rescue cutscenes as idle events and announces the rescue once a deciding one has ended.
 * Two triggers lead to Queue: a won level, and a loaded shop whose pet should already be rescued
 * but still carries the default name. Queue holds each cutscene in _queued together with the
 * connection to its end, and HandleCutsceneFinished takes it out again and decides whether to
 * dispatch PetRescuedEvent.
 */
#include "idle/rescue/RescueCutscenesManager.h"

#include <algorithm>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/events/IdleEvents.h"
#include "idle/events/PetRescuedEvent.h"
#include "idle/petshop/PetShopData.h"
#include "idle/rescue/RescueCutscene.h"
#include "level/rules/events/LevelEvents.h"
#include "level/rules/levels/LevelState.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Idle::Rescue {

using ServiceLocator::GameServices;

RescueCutscenesManager::RescueCutscenesManager() = default;

RescueCutscenesManager::~RescueCutscenesManager() {
    Dispose();
}

void RescueCutscenesManager::Setup(ActiveShop activeShop) {
    // Replaced at every call, while the bus subscriptions below are made only once.
    _activeShop = std::move(activeShop);
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus || _listening) return;
    bus->AddEventListener<Gameplay::Events::LevelWonEvent>(this, &RescueCutscenesManager::HandleLevelWon);
    bus->AddEventListener<Events::PetShopLoadedEvent>(this, &RescueCutscenesManager::HandlePetShopLoaded);
    _listening = true;
}

void RescueCutscenesManager::Dispose() {
    if (_listening) {
        if (auto* bus = GameServices::GetService<IEventManager>()) {
            bus->RemoveEventListener<Gameplay::Events::LevelWonEvent>(
                this, &RescueCutscenesManager::HandleLevelWon);
            bus->RemoveEventListener<Events::PetShopLoadedEvent>(
                this, &RescueCutscenesManager::HandlePetShopLoaded);
        }
        _listening = false;
    }
    _queued.clear();
}

void RescueCutscenesManager::HandleLevelWon(Gameplay::Events::LevelWonEvent* e) {
    if (e && e->LevelState()) PlayCutsceneAfter(e->LevelState()->LevelIndex());
}

void RescueCutscenesManager::HandlePetShopLoaded(Events::PetShopLoadedEvent* e) {
    const auto* shop = e ? e->PetShop : nullptr;
    if (!shop || shop->RescueCutscenes().IsEmpty()) return;
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    auto* data = save ? save->SaveData() : nullptr;
    auto* shops = data ? data->GetData<SaveService::PetShopSaveData>() : nullptr;
    if (!shops) return;
    const auto record = shops->GetData(shop->PetShopKeyText());
    const int rescueLevel = shop->RescueCutscenes().RescueLevelIndex();
    // LevelsCompleted is a count and the rescue level an index from 0, hence the - 1: with rescue
    // level 2, two completed levels give 1 and stop here, three give 2 and go on. A pet with a
    // name of its own has had its rescue and is left alone.
    if (record.LevelsCompleted - 1 < rescueLevel ||
        record.RescuedPetName != SaveService::PetShopSaveData::DefaultRescuedPetName)
        return;
    engine::Log::Info("[RescueCutscenesManager] The rescued pet of " + shop->PetShopKeyText() +
                      " has no name yet: its rescue plays again");
    Queue(*shop, rescueLevel);
}

void RescueCutscenesManager::PlayCutsceneAfter(int levelIndex) {
    if (const auto* shop = _activeShop ? _activeShop() : nullptr) Queue(*shop, levelIndex);
}

void RescueCutscenesManager::Queue(const PetShop::PetShopData& shop, int levelIndex) {
    const auto& cutscenes = shop.RescueCutscenes().CutsceneSet();
    // If several cutscenes share a level index, only the first in the list is queued; a level
    // without one queues nothing.
    auto found = std::find_if(cutscenes.begin(), cutscenes.end(), [&](const auto& cutscene) {
        return cutscene.PlayAfterLevelIndex() == levelIndex;
    });
    if (found == cutscenes.end()) return;
    auto cutscene = std::make_shared<RescueCutscene>(*found);
    Queued queued;
    queued.Cutscene = cutscene;
    queued.Finished = cutscene->OnFinished().Connect(
        [this](IIdleEvent* event) { HandleCutsceneFinished(static_cast<RescueCutscene*>(event)); });
    // Stored and connected before the dispatch, so a cutscene that runs and ends inside it is
    // already found by HandleCutsceneFinished.
    _queued.push_back(std::move(queued));
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(Events::IdleEventTriggered(cutscene));
}

void RescueCutscenesManager::HandleCutsceneFinished(RescueCutscene* cutscene) {
    auto it = std::find_if(_queued.begin(), _queued.end(),
                           [&](const Queued& queued) { return queued.Cutscene.get() == cutscene; });
    // A cutscene no longer in the list, for instance after Dispose cleared it, announces nothing.
    if (it == _queued.end()) return;
    const int levelIndex = cutscene->LevelIndex();
    // Kept alive until this handler is done: the queue may already have let go of it.
    auto keep = it->Cutscene;
    it->Finished.Disconnect();
    // Removed before the event goes out, so listeners that queue another cutscene meet a list
    // without this one, and no iterator is used after the list may have changed.
    _queued.erase(it);
    const auto* shop = _activeShop ? _activeShop() : nullptr;
    // Cutscenes before the rescue level only tell the story: with rescue level 2, those after
    // levels 0 and 1 end quietly, and one after level 2 or later announces the rescue.
    if (!shop || levelIndex < shop->RescueCutscenes().RescueLevelIndex()) return;
    if (auto* bus = GameServices::GetService<IEventManager>()) bus->DispatchEvent(Events::PetRescuedEvent());
}

}  // namespace Voredude::Idle::Rescue

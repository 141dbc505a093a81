/*
 * Sets up the offer managers and turns their answers into queued idle events. Setup has to come
 * first: it hands the managers their save, callbacks and screen data and raises the ready flag
 * that the other calls check. A won level then goes to the starter, the milestone and the rating
 * manager in that order. Dispose lowers the flag first, so a second call, or the destructor after
 * it, does nothing.
 */
#include "ui/idle/offers/MapOffers.h"

#include <map>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/SaveModules.h"
#include "economy/offers/OfferManagers.h"
#include "economy/offers/ProductOfferSaveData.h"
#include "economy/welcomeback/WelcomeBackManager.h"
#include "engine/core/Log.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/save/IdleSaveData.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/idle/offers/MapOffersParts.h"
#include "ui/idle/offers/OfferScreens.h"
#include "ui/idle/offers/RatingScreens.h"
#include "ui/idle/offers/WelcomeBackScreen.h"

namespace Voredude::Offers {

namespace {
using ServiceLocator::GameServices;
using namespace Voredude::Idle::UI;
namespace ProductOffer = Voredude::Idle::ProductOffer;
namespace Events = Voredude::Idle::Events;
namespace StarterBundle = Voredude::Idle::StarterBundle;
namespace WelcomeBack = Voredude::Idle::WelcomeBack;
using Voredude::Idle::IIdleEvent;

// Made on the first request and kept until the program ends. A std::map does not move its entries
// when others are added, so the pointers handed out stay valid.
const Voredude::UI::ScreenData* Data(const char* scene) {
    static std::map<std::string, Voredude::UI::ScreenData> data;
    auto it = data.find(scene);
    if (it == data.end()) it = data.emplace(scene, Voredude::UI::ScreenData{scene}).first;
    return &it->second;
}

ProductOffer::ProductOfferSaveData* OfferSave() {
    return Economy::CurrentSaveModule<ProductOffer::ProductOfferSaveData>();
}

// With no event bus registered the event is dropped.
void Queue(std::shared_ptr<IIdleEvent> event) {
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        Events::IdleEventTriggered queued(std::move(event));
        bus->DispatchEvent(queued);
    }
}
}  // namespace

MapOffers::MapOffers() : _parts(std::make_unique<Parts>()) {}
MapOffers::~MapOffers() {
    Dispose();
}

void MapOffers::Setup(std::function<Idle::Save::IdleSaveData*()> idleSave, std::function<int()> levelIndex,
                      std::function<int()> activeLevelsCompleted, std::function<int()> totalCompleted) {
    auto& p = *_parts;
    p.totalCompleted = std::move(totalCompleted);
    // A failing starter configuration costs only the starter offer: starterReady stays false,
    // which HandleLevelWon and Dispose check, and the other managers are set up as usual.
    try {
        p.starter.Setup(OfferSave(), StarterBundle::StarterBundleConfigData::Load());
        p.starterReady = true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[MapOffers] No starter bundle offer: ") + e.what());
    }
    // Asks for the save at each call, so the key follows a change of the active shop; no save
    // gives an empty key.
    auto shopKey = [idleSave] {
        auto* idle = idleSave ? idleSave() : nullptr;
        return idle ? idle->ActivePetShop() : std::string();
    };
    p.milestone.Setup(OfferSave(), levelIndex, shopKey);
    p.rateUs.Setup();
    p.rateUs._screenData = Data(FeedbackScreen::SceneName);
    p.welcomeBack.Setup(idleSave, activeLevelsCompleted, WelcomeBack::WelcomeBackData::Load(),
                        Data(WelcomeBackScreen::SceneName));
    p.ready = true;
}

void MapOffers::HandleLevelWon() {
    auto& p = *_parts;
    if (!p.ready) return;
    if (p.starterReady && p.starter.CanOfferBeMade())
        Queue(std::make_shared<ShowStarterBundleOffer>(Data(StarterBundleOfferScreen::SceneName), nullptr));
    if (p.milestone.CanOfferBeMade()) {
        if (auto* save = OfferSave()) save->RegisterMilestoneBundleOffered();
        Queue(std::make_shared<MilestoneBundleEvent>(Data(MilestoneBundleScreen::SceneName), nullptr));
    }
    // Without a callback the rating manager is told of 0 completed levels.
    p.rateUs.HandleLevelWon(p.totalCompleted ? p.totalCompleted() : 0);
}

void MapOffers::HandlePetShopLoaded() {
    if (_parts->ready) _parts->milestone.CheckForActiveOffer();
}

void MapOffers::Dispose() {
    auto& p = *_parts;
    if (!p.ready) return;
    p.ready = false;
    p.welcomeBack.Dispose();
    p.milestone.Dispose();
    if (p.starterReady) p.starter.Dispose();
    p.rateUs.Dispose();
}

}  // namespace Voredude::Offers

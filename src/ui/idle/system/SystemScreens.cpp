/*
 * Shows the lost-connection popup and connects hub events to what they open. Build lays out the
 * popup and stores its two buttons on the screen; Setup later binds clicks to those stored
 * pointers, so it relies on Build having filled them. MapScreenRoutes subscribes to the event bus
 * in Awake and unsubscribes in OnDestroy, with _listening recording whether the subscription took
 * place. Two of its handlers pass a shop key on to the check for new pet appearances, and the
 * third asks the UI service for the popup.
 */
#include "ui/idle/system/SystemScreens.h"

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "idle/events/IdleEvents.h"
#include "idle/petshop/PetShopData.h"
#include "level/rules/events/LevelEvents.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/idle/appearance/NewPetAppearanceScreen.h"
#include "ui/idle/system/MapScreenRoutes.h"

namespace Voredude::Idle::UI {

namespace {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;

// Above the map's popups: a lost connection is told over whatever is open.
constexpr int kSortingOrder = 640;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText("LostConnectionScreen", entry, fallback);
}

}  // namespace

void LostConnectionScreen::Setup() {
    ::Voredude::UI::UIScreen::Setup();
    // Cleared before adding, so a repeated Setup doesn't leave one tap calling Return twice.
    _handlers.Clear();
    _handlers.Add(_closeButton, [this] { Return(); });
    _handlers.Add(_okButton, [this] { Return(); });
}

void LostConnectionScreen::Dispose() {
    // The click lambdas capture this, so they are dropped before the base class tears the screen
    // down.
    _handlers.Clear();
    ::Voredude::UI::UIScreen::Dispose();
}

void LostConnectionScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<LostConnectionScreen>(scene, SceneName, kSortingOrder);
    auto* panel = Kit::PopupPanel(root, {900, 820});
    engine::GameObject* p = &panel->GetGameObject();
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {760, 120}, {0, -100}), Text("title", "No connection"), 64,
               Kit::kInk, true);
    auto* icon = Kit::Label(Kit::Place(p, "Icon", {0.5f, 0.5f}, {240, 200}, {0, 110}),
                            Gameplay::UI::SpriteTag("warning"), 150, Kit::kInk);
    // The label's text is a sprite tag, which needs rich text to show as a picture.
    icon->SetRichText(true);
    Kit::Label(Kit::Place(p, "Description", {0.5f, 0.5f}, {780, 160}, {0, -70}),
               Text("description", "The connection was lost. Check it and try again."), 42, Kit::kDeepTeal);
    screen->_closeButton =
        Kit::PillButton(p, "CloseButton", "X", {1, 1}, {110, 110}, {-80, -80}, Kit::kStone, Kit::kPaper);
    screen->_okButton = Kit::PillButton(p, "OkButton", Text("ok", "OK"), {0.5f, 0}, {520, 150}, {0, 120},
                                        Kit::kLeaf, Kit::kPaper);
    // Activated last, once both button fields are set.
    root->SetActive(true);
}

}  // namespace Voredude::Idle::UI

namespace Voredude::UI {

using ServiceLocator::GameServices;

void MapScreenRoutes::Awake() {
    auto* bus = GameServices::GetService<IEventManager>();
    // Without a bus nothing is subscribed and _listening stays false, so OnDestroy has nothing to
    // undo.
    if (!bus) return;
    _listening = true;
    bus->AddEventListener<Idle::Events::PetShopLoadedEvent>(this, &MapScreenRoutes::HandlePetShopLoaded);
    bus->AddEventListener<Gameplay::Events::LevelEndTransitionFinishedEvent>(
        this, &MapScreenRoutes::HandleLevelEndTransitionFinished);
    bus->AddEventListener<Voredude::Events::InternetConnectionLostEvent>(
        this, &MapScreenRoutes::HandleInternetConnectionLost);
}

void MapScreenRoutes::OnDestroy() {
    auto* bus = GameServices::GetService<IEventManager>();
    // The bus is looked up again rather than kept, as it may be gone by teardown. The flag makes a
    // second call do nothing.
    if (!bus || !_listening) return;
    _listening = false;
    // These removals mirror Awake pair by pair; a listener added there needs its counterpart here,
    // or the bus keeps a pointer to a destroyed object.
    bus->RemoveEventListener<Idle::Events::PetShopLoadedEvent>(this, &MapScreenRoutes::HandlePetShopLoaded);
    bus->RemoveEventListener<Gameplay::Events::LevelEndTransitionFinishedEvent>(
        this, &MapScreenRoutes::HandleLevelEndTransitionFinished);
    bus->RemoveEventListener<Voredude::Events::InternetConnectionLostEvent>(
        this, &MapScreenRoutes::HandleInternetConnectionLost);
}

void MapScreenRoutes::HandlePetShopLoaded(Idle::Events::PetShopLoadedEvent* e) {
    // The key is read through the shop, so an event without one is skipped.
    if (e && e->PetShop)
        Idle::UI::PetAppearanceUnlockedEvent::CheckForNewAppearances(e->PetShop->PetShopKeyText());
}

void MapScreenRoutes::HandleLevelEndTransitionFinished(Gameplay::Events::LevelEndTransitionFinishedEvent* e) {
    if (e) Idle::UI::PetAppearanceUnlockedEvent::CheckForNewAppearances(e->PetShopKey());
}

void MapScreenRoutes::HandleInternetConnectionLost(Voredude::Events::InternetConnectionLostEvent*) {
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui) return;
    // Static because the open is asynchronous: the task uses this address after the handler has
    // returned, when a local would be gone.
    static const ScreenData data{Idle::UI::LostConnectionScreen::SceneName};
    // Try-open: several lost requests close together tell it once.
    [](IUIService* ui) -> engine::Task<> {
        // The service pointer is a parameter because a coroutine copies its parameters into its
        // own frame. A capture would live in the temporary lambda object, which is destroyed while
        // the task may still be waiting.
        auto* screen = co_await ui->TryOpenScreenAsync<Idle::UI::LostConnectionScreen>(&data, true, false);
        (void)screen;
    }(ui)
                              .Forget();
}

}  // namespace Voredude::UI

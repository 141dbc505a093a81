// Taps of the level player becoming worker orders: real presses through the input service's
// actions, the real selector over real colliders and camera, the shipped worker data, real pets
// and stations, and the level player's counters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/input/InputService.h"
#include "core/input/VoredudeInputProcessors.h"
#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/RectTransform.h"
#include "game/level/stations/StationTestSupport.h"
#include "game/level/workers/WorkerTestWorld.h"
#include "level/controller/ControllerEvents.h"
#include "level/rules/clients/Client.h"
#include "level/rules/events/InteractionEvents.h"
#include "level/rules/pets/states/PetStates.h"
#include "level/rules/player/CourierViews.h"
#include "level/rules/player/PlayerController.h"
#include "level/rules/player/PlayerManager.h"
#include "level/rules/player/SelectionSorter.h"
#include "level/stations/resting/RestingStations.h"
#include "level/workers/IInteractableComposite.h"
#include "ui/framework/tooltips/TooltipEvents.h"

namespace {

using namespace Voredude::Gameplay;
using namespace Voredude::Gameplay::Events;
using Voredude::Gameplay::Pets::Pet;
using Voredude::Gameplay::Stations::GroomingStation;
using WorkerTests::LoadWorkerData;

// Something a tap can hit that no worker kind is ordered to (a decoration).
class Decoration : public engine::Behaviour, public IInteractable {
public:
    engine::GameObject& Transform() override { return GetGameObject(); }
    bool IsInteractable() override { return true; }
    Voredude::Navigation::Surface* GetSurface() override { return nullptr; }
    Voredude::Navigation::PositionInSurface GetPositionInSurface() override {
        return {nullptr, GetGameObject().Position()};
    }
};

// A client standing in front of a station, with its state reduced to the one question a tap
// asks: while its service has begun it stands for the station, before that for nothing.
class StandingCustomer : public Clients::Client {
public:
    bool IsInteractable() override { return serviceBegun; }
    IInteractable* OtherInteractable() override { return serviceBegun ? station : nullptr; }
    bool serviceBegun = false;
    IInteractable* station = nullptr;
};

// The courier's buttons as the level interface shows them: real buttons on a canvas.
class CourierButtons : public Playing::ICourierReleaseView, public Playing::ICourierCancelView {
public:
    CourierButtons(engine::GameObject* canvas, engine::Vector2 releaseAt, engine::Vector2 cancelAt) {
        release = MakeButton("Release", canvas, releaseAt);
        cancel = MakeButton("Cancel", canvas, cancelAt);
        release->OnClick().AddListener([this] { released.Emit(); });
        cancel->OnClick().AddListener([this] { cancelled.Emit(); });
    }
    engine::Signal<>& OnRelease() override { return released; }
    void SetHasItem(bool value) override { hasItem.push_back(value); }
    void SetCanRelease(bool value) override { canRelease.push_back(value); }
    engine::Signal<>& OnCancel() override { return cancelled; }
    void SetCanCancel(bool value) override { canCancel.push_back(value); }
    void SetBlocked(bool value) override { blocked.push_back(value); }

    static engine::ui::Button* MakeButton(const char* name, engine::GameObject* canvas, engine::Vector2 at) {
        auto* rect = engine::ui::CreateRect(name, canvas);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetSizeDelta({200, 200});
        rect->SetAnchoredPosition(at);
        rect->GetGameObject().AddComponent<engine::ui::Image>();
        return rect->GetGameObject().AddComponent<engine::ui::Button>();
    }

    engine::ui::Button* release = nullptr;
    engine::ui::Button* cancel = nullptr;
    engine::Signal<> released, cancelled;
    std::vector<bool> hasItem, canRelease, canCancel, blocked;
};

class TapWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Voredude::Input::VoredudeInputProcessors::RegisterCustomProcessors(); }

    TapWorld() {
        engine::ui::EventSystem::Current().Reset();
        auto* eye = engine::GameObject::Create("Camera");
        eye->SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        canvas = &engine::ui::CreateCanvas("Hud", world.engine.Scenes().ActiveScene(), 10)->GetGameObject();
        buttons =
            std::make_unique<CourierButtons>(canvas, engine::Vector2{100, 100}, engine::Vector2{400, 100});
        receptionist = world.MakeWorker<Workers::Worker>(receptionistData, {4, 0, 0});
        courier = world.MakeWorker<Workers::Courier>(courierData, {-1, 0, 0});
        world.Wire({receptionist, courier});
        world.events.AddEventListener<InteractionPerformedEvent>(this, &TapWorld::Performed);
        world.events.AddEventListener<Voredude::UI::TrySelectTooltipEvent>(this, &TapWorld::Tooltip);
        players.SetInputService(&input);
    }
    ~TapWorld() override {
        players.Stop();
        world.events.RemoveEventListener<InteractionPerformedEvent>(this, &TapWorld::Performed);
        world.events.RemoveEventListener<Voredude::UI::TrySelectTooltipEvent>(this, &TapWorld::Tooltip);
        engine::ui::EventSystem::Current().Reset();
    }

    void Begin(std::vector<Workers::Worker*> workers) {
        players.Begin(workers, buttons.get(), buttons.get());
        world.engine.RunFrame();
    }
    void Begin() { Begin({receptionist, courier}); }

    // A box collider the size of a station at the world position.
    static void Collide(engine::GameObject& object, engine::Vector3 at, engine::Vector2 size = {2, 2}) {
        object.SetPosition(at);
        object.AddComponent<engine::BoxCollider2D>()->SetSize(size);
    }
    GroomingStation* Station(engine::Vector3 at) {
        auto* object = engine::GameObject::Create("Grooming");
        object->AddComponent<Workstations::Cleanable>();
        object->AddComponent<Stations::ServicingStationPetContainer>();
        auto* station = object->AddComponent<GroomingStation>();
        station->SetDataSet(bundle.Set("Grooming"));
        station->SetServiceType(kinds.grooming.get());
        station->Setup(0);
        Collide(*object, at);
        return station;
    }
    // A pet let go on the floor: it may be picked up.
    Pet* LoosePet(engine::Vector3 at) {
        pets.push_back(
            std::make_unique<stations_test::StationPet>(std::vector<const ServiceType*>{}, "Loose"));
        Pet* pet = pets.back()->get();
        pet->StateMachine().SetState<Pets::States::Released>();
        Collide(pet->GetGameObject(), at, {0.6f, 0.6f});
        return pet;
    }
    template <typename T>
    T* Thing(const char* name, engine::Vector3 at) {
        auto* object = engine::GameObject::Create(name);
        Collide(*object, at);
        return object->AddComponent<T>();
    }

    // A press and a release of the mouse over the world point, a frame each.
    void Tap(engine::Vector3 at) {
        const engine::Vector2 screen = camera->WorldToScreenPoint(at).XY();
        inject.MousePress(screen);
        world.engine.RunFrame();
        inject.MouseRelease(screen);
        world.engine.RunFrame();
    }
    static std::vector<IInteractable*> Targets(Workers::Worker* worker) {
        std::vector<IInteractable*> targets;
        for (const auto& order : worker->Orders().Orders()) targets.push_back(order->Target());
        return targets;
    }
    void Performed(InteractionPerformedEvent* e) { performed.push_back(e->Interactable()); }
    void Tooltip(Voredude::UI::TrySelectTooltipEvent* e) { tooltips.push_back(e->Position); }
    int MissedTouches() const { return players.GetStats(0).MissedTouches; }

    WorkerTests::WorkerWorld world;
    engine::input::InputSystem inputSystem{&world.engine};
    engine::input::InputInjector inject;
    Voredude::Input::InputService input;
    // The shipped worker data, read before the station fixtures take over the bundle folder.
    std::shared_ptr<const Workers::WorkerData> receptionistData = LoadWorkerData("ReceptionistData");
    std::shared_ptr<const Workers::WorkerData> courierData = LoadWorkerData("CourierData");
    workstations_test::FixtureBundle bundle;
    stations_test::ServiceKinds kinds;
    engine::Camera* camera = nullptr;
    engine::GameObject* canvas = nullptr;
    std::unique_ptr<CourierButtons> buttons;
    Workers::Worker* receptionist = nullptr;
    Workers::Courier* courier = nullptr;
    std::vector<std::unique_ptr<stations_test::StationPet>> pets;
    Playing::PlayerManager players;
    std::vector<IInteractable*> performed;
    std::vector<engine::Vector2> tooltips;
};

TEST(SelectionSorter, ClientsBeforePetsBeforeTheRest) {
    engine::Engine engine;
    auto* object = engine::GameObject::Create("Things");
    auto* customer = object->AddComponent<Clients::Client>();
    auto* decoration = object->AddComponent<Decoration>();
    stations_test::StationPet realPet({});
    Pet* pet = realPet.get();
    const auto& sorter = Playing::PlayerController::Sorter();
    EXPECT_EQ(sorter.PriorityOf(customer), -2);
    EXPECT_EQ(sorter.PriorityOf(pet), -1);
    EXPECT_EQ(sorter.PriorityOf(decoration), Playing::SelectionSorter::DefaultPriority);
    EXPECT_LT(sorter.Compare(customer, pet), 0);
    EXPECT_LT(sorter.Compare(pet, decoration), 0);
    EXPECT_GT(sorter.Compare(decoration, customer), 0);
    EXPECT_EQ(sorter.Compare(pet, pet), 0);
    auto* other = engine::GameObject::Create("Other")->AddComponent<Decoration>();
    EXPECT_EQ(sorter.Compare(decoration, other), 0) << "the same class ranks the same";
}

TEST_F(TapWorld, ATapOrdersTheFirstWorkerThatCanActOnTheTopRankedTarget) {
    Begin();
    auto* station = Station({0, 0, 1});
    Pet* pet = LoosePet({0, 0, 0.5f});
    world.engine.RunFrame();

    // The pet lies on the station: the pet wins, and only the courier carries pets.
    Tap({0, 0, 0});
    EXPECT_EQ(Targets(courier), (std::vector<IInteractable*>{pet}));
    EXPECT_TRUE(Targets(receptionist).empty());
    EXPECT_EQ(performed, (std::vector<IInteractable*>{pet}));

    // Beside the pet only the station is hit: the courier serves it; the receptionist keeps
    // to the desks and the shop counter.
    Tap({0.8f, 0.8f, 0});
    EXPECT_EQ(Targets(courier), (std::vector<IInteractable*>{pet, station}));
    EXPECT_TRUE(Targets(receptionist).empty());
    EXPECT_EQ(performed.back(), station);

    // A pet held somewhere cannot be ordered: the station behind it is.
    pet->StateMachine().SetState<Pets::States::Waiting>();
    Tap({0, 0, 0});
    EXPECT_EQ(Targets(courier), (std::vector<IInteractable*>{pet, station, station}));
    EXPECT_TRUE(Targets(receptionist).empty());
    EXPECT_EQ(MissedTouches(), 0);
}

TEST_F(TapWorld, ACustomerStandsForItsStationOnceItsServiceHasBegun) {
    Begin();
    auto* station = Station({3, 0, 1});
    auto* customer = Thing<StandingCustomer>("Customer", {3, 0, 0});
    customer->station = station;
    world.engine.RunFrame();

    // Still walking up: skipped, the station behind it is tried next.
    Tap({3, 0, 0});
    EXPECT_EQ(Targets(courier), (std::vector<IInteractable*>{station}));
    customer->serviceBegun = true;
    Tap({3, 0, 0});
    EXPECT_EQ(Targets(courier), (std::vector<IInteractable*>{station, station}));
    EXPECT_EQ(performed, (std::vector<IInteractable*>{station, station})) << "the station, not the customer";
}

TEST_F(TapWorld, MissesCountOnlyWhereNothingWasHitAndUnservedTargetsAreLogged) {
    Begin();
    Thing<Decoration>("Plant", {-3, 3, 0});
    world.engine.RunFrame();

    Tap({3, -3, 0});  // empty floor
    EXPECT_EQ(MissedTouches(), 1);

    engine::LogCapture log;
    Tap({-3, 3, 0});
    EXPECT_EQ(MissedTouches(), 1) << "something was hit";
    EXPECT_TRUE(performed.empty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "No workers available for interactable 'Plant (Decoration)'"));

    players.Stop();
    world.engine.RunFrame();
    Tap({3, -3, 0});
    EXPECT_EQ(MissedTouches(), 0) << "between levels nobody counts";
}

TEST_F(TapWorld, ATapOverAButtonOnlyAsksTheTooltipsAndTheButtonsDriveTheCourier) {
    Begin();
    // A loose pet right under the release button.
    const engine::Vector2 screen = engine::ui::PointerInjector::CenterOf(buttons->release->GetGameObject());
    const engine::Vector3 under = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    Pet* pet = LoosePet({under.x, under.y, 0});
    world.engine.RunFrame();
    ASSERT_TRUE(engine::ui::EventSystem::Current().IsPointerOverUI(screen));

    inject.MousePress(screen);
    world.engine.RunFrame();
    inject.MouseRelease(screen);
    world.engine.RunFrame();
    EXPECT_EQ(tooltips, (std::vector<engine::Vector2>{screen}));
    EXPECT_TRUE(Targets(courier).empty()) << "no order through a button";
    EXPECT_EQ(MissedTouches(), 0);

    // The release button shows the load and lets it go.
    courier->GetCarrier()->Store(pet);
    EXPECT_EQ(buttons->hasItem, (std::vector<bool>{true}));
    engine::ui::PointerInjector::Click(screen);
    EXPECT_EQ(courier->CarriedObject(), nullptr);
    EXPECT_EQ(buttons->hasItem, (std::vector<bool>{true, false}));

    // The courier's state reaches the buttons: can-release at once, then its order list.
    EXPECT_EQ(buttons->canRelease, (std::vector<bool>{true}));
    auto* station = Station({-3, -3, 0});
    world.engine.RunFrame();
    Tap({-3, -3, 0});
    EXPECT_EQ(Targets(courier), (std::vector<IInteractable*>{station}));
    ASSERT_FALSE(buttons->canCancel.empty());
    EXPECT_TRUE(buttons->canCancel.back());

    // Cancel through a real click on the button takes the courier's last order back.
    engine::ui::PointerInjector::Click(
        engine::ui::PointerInjector::CenterOf(buttons->cancel->GetGameObject()));
    EXPECT_TRUE(Targets(courier).empty());
    EXPECT_FALSE(buttons->canCancel.back());
    const auto heard = buttons->canCancel.size();

    world.events.DispatchEvent<BlockOrdersCancelEvent>();
    world.events.DispatchEvent<UnBlockOrdersCancelEvent>();
    EXPECT_EQ(buttons->blocked, (std::vector<bool>{true, false}));

    // Once the level is over the buttons drive nothing.
    players.Stop();
    courier->GiveOrder(station);
    engine::ui::PointerInjector::Click(
        engine::ui::PointerInjector::CenterOf(buttons->cancel->GetGameObject()));
    EXPECT_EQ(Targets(courier), (std::vector<IInteractable*>{station}));
    EXPECT_EQ(buttons->canCancel.size(), heard);
}

TEST_F(TapWorld, WithoutACourierTheButtonsFollowNothing) {
    Begin({receptionist});
    courier->GiveOrder(Station({0, 0, 0}));
    EXPECT_TRUE(buttons->canRelease.empty());
    EXPECT_TRUE(buttons->canCancel.empty());
    buttons->released.Emit();
    buttons->cancelled.Emit();
    EXPECT_EQ(Targets(courier).size(), 1u);
}

TEST_F(TapWorld, RestrictionsKeepToTheExactClassesAndCountEachRestriction) {
    Begin();
    auto* station = Station({3, 0, 1});
    auto* customer = Thing<StandingCustomer>("Customer", {3, 0, 0});
    customer->station = station;
    customer->serviceBegun = true;
    Pet* pet = LoosePet({3, 0, 0.5f});
    world.engine.RunFrame();
    auto* controller = players.Controller();
    ASSERT_NE(controller, nullptr);

    const std::vector<std::type_index> petsOnly{typeid(Pet)};
    world.events.DispatchEvent(RestrictInteractionEvent(petsOnly));
    world.events.DispatchEvent(RestrictInteractionEvent(petsOnly));
    world.events.DispatchEvent(UnrestrictInteractionEvent(petsOnly));
    EXPECT_TRUE(controller->IsSelectionRestricted()) << "restricted twice, lifted once";

    // The customer stands for a station, which is not a pet: the pet behind it gets the order.
    Tap({3, 0, 0});
    EXPECT_EQ(performed, (std::vector<IInteractable*>{pet}));
    EXPECT_TRUE(Targets(receptionist).empty());

    // A restriction to a base class lets nothing through: the class must be the exact one.
    world.events.DispatchEvent(UnrestrictInteractionEvent(petsOnly));
    world.events.DispatchEvent(RestrictInteractionEvent({typeid(Workstations::Workstation)}));
    const auto ordersBefore = Targets(courier).size();
    Tap({3.8f, 0.8f, 0});
    EXPECT_EQ(Targets(courier).size(), ordersBefore);
    world.events.DispatchEvent(UnrestrictInteractionEvent({typeid(Workstations::Workstation)}));
    EXPECT_FALSE(controller->IsSelectionRestricted());
    Tap({3.8f, 0.8f, 0});
    ASSERT_EQ(Targets(courier).size(), ordersBefore + 1);
    EXPECT_EQ(Targets(courier).back(), station);

    // A restriction left over at the end of a level does not carry into the next.
    world.events.DispatchEvent(RestrictInteractionEvent(petsOnly));
    players.Stop();
    Begin();
    EXPECT_FALSE(players.Controller()->IsSelectionRestricted());
}

TEST_F(TapWorld, CushionSlotsAreOrderedWhereTheCushionStands) {
    Begin();
    auto* object = engine::GameObject::Create("Cushion");
    object->SetPosition({-2, 0, 0});
    auto* slotObject = engine::GameObject::Create("Slot", object);
    Collide(*slotObject, {-2, 0, 0}, {1, 1});
    auto* slot = slotObject->AddComponent<Stations::GenericPetCushionSlot>();
    world.engine.RunFrame();
    Tap({-2, 0, 0});
    EXPECT_EQ(Targets(courier), (std::vector<IInteractable*>{slot}));
    EXPECT_EQ(&slot->Transform(), slotObject) << "no cushion set up yet: its own object";
}

}  // namespace

/*
 * Registers by name what a tutorial file can refer to: the level tutorial as a kind of dialogue,
 * its steps with their views, and the level classes that steps name. A step kind takes two entries
 * in the dialogue library, a factory for its data and a maker for its view, joined by the view's
 * name. The plain dialogue kinds go in first, then the class names, then the tutorial's own kinds.
 * All this happens once, however often it is asked for, and has to be done before a tutorial is
 * read.
 */
#include "narrative/tutorials/TutorialRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "level/carrying/ContainerSlot.h"
#include "level/equipment/ReptileGloves.h"
#include "level/pets/Pet.h"
#include "level/rules/clients/Client.h"
#include "level/stations/containers/ServicingStationPetContainer.h"
#include "level/stations/feeding/FeedingStations.h"
#include "level/stations/reception/NewReception.h"
#include "level/stations/resting/RestingStations.h"
#include "level/stations/services/TreatmentStations.h"
#include "level/stations/shop/ShopStation.h"
#include "level/workers/Courier.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/DialogueViewTemplates.h"
#include "narrative/tutorials/EntityInteractionView.h"
#include "narrative/tutorials/GameplayTutorialData.h"
#include "narrative/tutorials/LevelControlViews.h"
#include "narrative/tutorials/WaitViews.h"

namespace Voredude::Tutorials {

namespace {

using Dialogues::DialogueLibrary;
using Dialogues::DialogueViewTemplates;
using Dialogues::ViewData;

// Binds a step's type name to a factory for its data and to the name of the view that plays it.
// The factory makes the data with its default values, to be filled by Read, so D needs a default
// constructor and must derive from ViewData.
template <typename D>
void Step(const char* type, const char* view) {
    // The lambda states its return type because make_unique gives a pointer to D, while the
    // library takes one to the base class.
    DialogueLibrary::RegisterStepKind(
        type, {[]() -> std::unique_ptr<ViewData> { return std::make_unique<D>(); }, view});
}

// For steps that point at something in the level. The same view string goes into both calls, and
// that is the sole link between the data and its view: with two different strings the step would
// name a view that this call did not register.
template <typename D, typename V>
void HighlightKind(const char* type, const char* view) {
    Step<D>(type, view);
    DialogueLibrary::RegisterView({view, &DialogueViewTemplates::MakeHighlightView<V>});
}

// For steps that wait for something to happen in the level. It differs from the highlight kind
// only in the template the view is made from.
template <typename D, typename V>
void WaitKind(const char* type, const char* view) {
    Step<D>(type, view);
    DialogueLibrary::RegisterView({view, &DialogueViewTemplates::MakeWaitView<V>});
}

// For steps without visible content. V has to suit MakePlainView but need not derive from
// ControlView: ChangePetPatienceView, which does not, is registered through here as well.
template <typename D, typename V>
void ControlKind(const char* type, const char* view) {
    Step<D>(type, view);
    DialogueLibrary::RegisterView({view, &DialogueViewTemplates::MakePlainView<V>});
}

// A name another part bound already is left as it is.
template <typename T>
void Name(const char* name) {
    // Both directions are checked, as the name may belong to another class or the class to another
    // name. If Pet were already bound as "Animal", "Pet" would not be added and files would have
    // to use "Animal".
    auto& registry = engine::TypeRegistry::Global();
    if (!registry.Find(name) && registry.NameOf<T>().empty()) registry.Register<T>(name);
}

// Lets a file name level classes in text: a step that stops the courier gives "Courier" as its
// _workerType, and the view looks the worker up by the type behind it. A class that steps are to
// name has to be listed here or registered elsewhere.
void RegisterClassNames() {
    namespace St = Gameplay::Stations;
    // The strings are what the files carry, so renaming a class in the code must leave its string
    // unchanged.
    Name<St::NewClientReception>("NewClientReception");
    Name<St::PlayPen>("PlayPen");
    Name<St::PlayPenPetSlot>("PlayPenPetSlot");
    Name<St::PlayPenContainerSlot>("PlayPenContainerSlot");
    // The patience multiplier step acts on this class and those derived from it; the name of
    // another station passes its reading but changes nothing.
    Name<St::GenericPetCushion>("GenericPetCushion");
    Name<St::GenericPetCushionSlot>("GenericPetCushionSlot");
    Name<St::Terrarium>("Terrarium");
    Name<St::TerrariumSlot>("TerrariumSlot");
    Name<St::GroomingStation>("GroomingStation");
    Name<St::ShowerStation>("ShowerStation");
    Name<St::EstheticsStation>("EstheticsStation");
    Name<St::Clinic>("Clinic");
    Name<St::SurgeryStation>("SurgeryStation");
    Name<St::UtilityLocker>("UtilityLocker");
    Name<St::BiscuitStation>("BiscuitStation");
    Name<St::BirdseedStation>("BirdseedStation");
    Name<St::ShopStation>("ShopStation");
    Name<St::ServicingStationPetContainer>("ServicingStationPetContainer");
    Name<Gameplay::ContainerSlot>("ContainerSlot");
    Name<Gameplay::Pets::Pet>("Pet");
    Name<Gameplay::Clients::Client>("Client");
    Name<Gameplay::Workers::Courier>("Courier");
    Name<Gameplay::Workers::Receptionist>("Receptionist");
    Name<Gameplay::ReptileGloves>("ReptileGloves");
}

}  // namespace

// Later calls do nothing, so code that needs the kinds can call this first without knowing whether
// it has run.
void RegisterTutorialKinds() {
    // A static's initialiser runs once, and a second thread arriving meanwhile waits until it is
    // done. Nothing called inside may call this function again, as entering the initialiser anew
    // from within is undefined behaviour.
    static const bool registered = [] {
        // A level tutorial is itself a dialogue, so the plain kinds are registered along with its
        // own.
        Dialogues::RegisterDialogueKinds();
        RegisterClassNames();
        // The factory makes the derived class, which is what lets the map's cast to
        // GameplayTutorialData succeed on a dialogue from the library.
        DialogueLibrary::RegisterDialogueKind("GameplayTutorialData",
                                              []() -> std::unique_ptr<Dialogues::DialogueData> {
                                                  return std::make_unique<GameplayTutorialData>();
                                              });

        // The highlight steps. Here and below, the step's type string is the data class's name,
        // and the view's string is the same without the ending "Data": EntityInteractionViewData
        // goes with EntityInteractionView. The compiler does not compare the strings with the
        // classes, so a new entry has to keep all four in agreement by hand.
        HighlightKind<EntityInteractionViewData, EntityInteractionView>("EntityInteractionViewData",
                                                                        "EntityInteractionView");
        HighlightKind<WorkstationInteractionViewData, WorkstationInteractionView>(
            "WorkstationInteractionViewData", "WorkstationInteractionView");
        HighlightKind<PickupPetInWorkstationViewData, PickupPetInWorkstationView>(
            "PickupPetInWorkstationViewData", "PickupPetInWorkstationView");
        HighlightKind<PetInteractionViewData, PetInteractionView>("PetInteractionViewData",
                                                                  "PetInteractionView");
        HighlightKind<PetPatienceHighlightViewData, PetPatienceHighlightView>("PetPatienceHighlightViewData",
                                                                              "PetPatienceHighlightView");

        // The wait steps. None of these calls uses the result of another, so a new kind can go
        // anywhere among them, provided MakeWaitView accepts its view.
        WaitKind<WaitClientSpawnedViewData, WaitClientSpawnedView>("WaitClientSpawnedViewData",
                                                                   "WaitClientSpawnedView");
        WaitKind<WaitClientEnterPetshopViewData, WaitClientEnterPetshopView>("WaitClientEnterPetshopViewData",
                                                                             "WaitClientEnterPetshopView");
        WaitKind<WaitClientCheckingInRequestViewData, WaitClientCheckingInRequestView>(
            "WaitClientCheckingInRequestViewData", "WaitClientCheckingInRequestView");
        WaitKind<WaitClientCheckingOutRequestViewData, WaitClientCheckingOutRequestView>(
            "WaitClientCheckingOutRequestViewData", "WaitClientCheckingOutRequestView");
        WaitKind<WaitClientShoppingRequestViewData, WaitClientShoppingRequestView>(
            "WaitClientShoppingRequestViewData", "WaitClientShoppingRequestView");
        WaitKind<WaitClientShoppingFinishedViewData, WaitClientShoppingFinishedView>(
            "WaitClientShoppingFinishedViewData", "WaitClientShoppingFinishedView");
        WaitKind<WaitClientLeavingViewData, WaitClientLeavingView>("WaitClientLeavingViewData",
                                                                   "WaitClientLeavingView");
        WaitKind<WaitPetContainerChangeViewData, WaitPetContainerChangeView>("WaitPetContainerChangeViewData",
                                                                             "WaitPetContainerChangeView");
        WaitKind<WaitPetPatienceChangeViewData, WaitPetPatienceChangeView>("WaitPetPatienceChangeViewData",
                                                                           "WaitPetPatienceChangeView");
        WaitKind<WaitPetServiceFinishedViewData, WaitPetServiceFinishedView>("WaitPetServiceFinishedViewData",
                                                                             "WaitPetServiceFinishedView");
        WaitKind<WaitPetStatusEffectAddedViewData, WaitPetStatusEffectAddedView>(
            "WaitPetStatusEffectAddedViewData", "WaitPetStatusEffectAddedView");
        WaitKind<WaitCarriableObjectChangeViewData, WaitCarriableObjectChangeView>(
            "WaitCarriableObjectChangeViewData", "WaitCarriableObjectChangeView");
        WaitKind<WaitEquipmentChangeViewData, WaitEquipmentChangeView>("WaitEquipmentChangeViewData",
                                                                       "WaitEquipmentChangeView");
        WaitKind<WaitCourierInteractionFailedViewData, WaitCourierInteractionFailedView>(
            "WaitCourierInteractionFailedViewData", "WaitCourierInteractionFailedView");
        WaitKind<WaitCleaningFinishedViewData, WaitCleaningFinishedView>("WaitCleaningFinishedViewData",
                                                                         "WaitCleaningFinishedView");
        WaitKind<WaitCleaningBoosterFinishedViewData, WaitCleaningBoosterFinishedView>(
            "WaitCleaningBoosterFinishedViewData", "WaitCleaningBoosterFinishedView");
        WaitKind<WaitWorkstationServiceFinishedViewData, WaitWorkstationServiceFinishedView>(
            "WaitWorkstationServiceFinishedViewData", "WaitWorkstationServiceFinishedView");
        WaitKind<WaitWorkstationUpgradeFinishedViewData, WaitWorkstationUpgradeFinishedView>(
            "WaitWorkstationUpgradeFinishedViewData", "WaitWorkstationUpgradeFinishedView");

        // The control steps. Pausing and resuming are two kinds without settings of their own, so
        // a tutorial places each one where it wants spawning to stop or go on.
        ControlKind<PauseClientSpawningViewData, PauseClientSpawningView>("PauseClientSpawningViewData",
                                                                          "PauseClientSpawningView");
        ControlKind<UnPauseClientSpawningViewData, UnPauseClientSpawningView>("UnPauseClientSpawningViewData",
                                                                              "UnPauseClientSpawningView");
        ControlKind<StopWorkerOrdersViewData, StopWorkerOrdersView>("StopWorkerOrdersViewData",
                                                                    "StopWorkerOrdersView");
        // This data class adds nothing to that of the stop step, but it has to be a type of its
        // own: the view casts to it, and data made as StopWorkerOrdersViewData would give null
        // there.
        ControlKind<ClearWorkerOrdersViewData, ClearWorkerOrdersView>("ClearWorkerOrdersViewData",
                                                                      "ClearWorkerOrdersView");
        // The one control kind whose step can stay open after it is entered, for as long as its
        // client has not come.
        ControlKind<ChangePetPatienceViewData, ChangePetPatienceView>("ChangePetPatienceViewData",
                                                                      "ChangePetPatienceView");
        ControlKind<ChangeWorkstationPatienceMultiplierViewData, ChangeWorkstationPatienceMultiplierView>(
            "ChangeWorkstationPatienceMultiplierViewData", "ChangeWorkstationPatienceMultiplierView");
        ControlKind<SetWorkstationDirtyViewData, SetWorkstationDirtyView>("SetWorkstationDirtyViewData",
                                                                          "SetWorkstationDirtyView");
        ControlKind<ToggleMechanicViewData, ToggleMechanicView>("ToggleMechanicViewData",
                                                                "ToggleMechanicView");
        // The value itself carries no information; the initialiser returns it so that there is a
        // static to hold the registration to one run.
        return true;
    }();
    (void)registered;
}

}  // namespace Voredude::Tutorials

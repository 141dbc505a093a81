/*
 * Builds the visible side of a pet and keeps it in step with the pet through signals. Create makes
 * the objects and ends in Bind, which runs HandlePetSetup at once or on the pet's OnSetup; that
 * builds the model, connects the handlers and feeds in the current service and container by hand.
 * A container change decides whose surface counts and leads to HandleSurfaceChanged, which drives
 * sorting, the patience meter and the elevator mark. Stop cuts all connections once the pet is
 * found dead or the view is destroyed, and handlers do nothing after it.
 */
#include "ui/level/views/pets/PetView.h"

#include <cmath>
#include <map>

#include "core/display/SortingOverride.h"
#include "core/display/SortingOverrideGroup.h"
#include "core/navigation/ICanMove.h"
#include "core/navigation/IGrounded.h"
#include "core/navigation/Surface.h"
#include "core/utilities/MathExtensions.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/pets/Pet.h"
#include "level/pets/ServiceType.h"
#include "level/pets/effects/BoosterHandlers.h"
#include "level/pets/effects/Markers.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/services/IServiceable.h"
#include "level/workers/Worker.h"
#include "ui/framework/characters/CharacterRig.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/level/views/clients/ClientView.h"
#include "ui/level/views/clients/ViewDataFile.h"
#include "ui/level/views/pets/PetAnimations.h"
#include "ui/level/views/pets/PetPopups.h"
#include "ui/level/views/pets/PetSoundEffects.h"
#include "ui/level/views/pets/PopupViewDataFile.h"

namespace Voredude::Gameplay::Pets::View {

namespace SE = Voredude::Gameplay::StatusEffects;

namespace {

// An empty tint leaves the skin in its own colours.
struct PetModel {
    std::string skin;
    std::optional<engine::Color> tint;
};

// data/views/PetModels.json = {"models": {model name: {"skin": pet picture, "tint": "#RRGGBB"}}}.
const std::map<std::string, PetModel>& PetModels() {
    // Read once, on first use. If the file cannot be read the map is empty, and CreateModel falls
    // back to using model names as skins.
    static const std::map<std::string, PetModel> models = [] {
        std::map<std::string, PetModel> out;
        auto json = ViewData::ReadViewData("PetModels.json");
        if (json.is_null()) return out;
        const auto list = json.value("models", nlohmann::json::object());
        for (const auto& [name, entry] : list.items()) {
            if (!entry.is_object() || !entry.value("skin", nlohmann::json()).is_string()) {
                engine::Log::Error("[PetView] PetModels.json: model '" + name + "' needs a text \"skin\"");
                continue;
            }
            PetModel model{entry["skin"].get<std::string>(), std::nullopt};
            if (entry.contains("tint")) {
                // A bad tint costs only the tint: the error is logged and the model is still
                // stored, untinted. A missing skin, by contrast, drops the whole entry.
                model.tint =
                    entry["tint"].is_string() ? ViewData::ParseHexColor(entry["tint"]) : std::nullopt;
                if (!model.tint)
                    engine::Log::Error("[PetView] PetModels.json: the tint of '" + name +
                                       "' is not \"#RRGGBB[AA]\"");
            }
            out[name] = model;
        }
        return out;
    }();
    return models;
}

// Accepts null, which counts as not an elevator; HandleSurfaceChanged relies on that when there is
// no previous surface.
bool IsElevator(const Navigation::Surface* surface) {
    return dynamic_cast<const Navigation::ElevatorSurface*>(surface) != nullptr;
}

// The surface something stands on, when it stands anywhere.
Navigation::Surface* SurfaceOf(engine::Behaviour* behaviour) {
    if (behaviour == nullptr) return nullptr;
    // The behaviour itself is asked first, then the other components of its object, so either may
    // be the one that knows the surface.
    if (auto* grounded = dynamic_cast<Navigation::IGrounded*>(behaviour)) return grounded->GetSurface();
    if (auto* grounded = behaviour->GetComponent<Navigation::IGrounded>()) return grounded->GetSurface();
    return nullptr;
}

}  // namespace

// Playing again during a burst restarts the full time instead of adding to it, while the play
// count still goes up.
void ParticleBurst::Play() {
    ++_plays;
    _left = _duration;
    GetGameObject().SetActive(true);
}

// With the default 1.2 s and frames of 0.5 s, the time left goes 0.7, 0.2, -0.3, and the object is
// hidden on the third frame.
void ParticleBurst::Update(float deltaTime) {
    if (_left <= 0) return;
    _left -= deltaTime;
    if (_left <= 0) GetGameObject().SetActive(false);
}

// The view object is a child of the pet, but the popups hang on the given canvas and so need their
// own clean-up in Stop. Without a canvas the meter and service popup stay null, and later code
// tests for that.
PetView* PetView::Create(Pet* pet, engine::ui::Canvas* popupCanvas, const std::string& sortingLayer) {
    using Kit = Voredude::UI::ScreenLayoutKit;
    auto* object = engine::GameObject::Create("PetView", &pet->GetGameObject());
    auto* effects = object->AddComponent<PetSoundEffects>();
    effects->_pickupSoundChance = 0.5f;
    auto* view = object->AddComponent<PetView>();
    view->_soundEffects = effects;
    view->_sortingLayer = sortingLayer;
    auto burst = [&](const char* name, const char* picture, engine::Vector3 at) {
        auto* go = engine::GameObject::Create(name, object);
        go->SetLocalPosition(at);
        auto* renderer = go->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(engine::EmojiSprites::Get(picture));
        renderer->SetSize({0.35f, 0.35f});
        renderer->SetSortingOrder(50);
        auto* particles = go->AddComponent<ParticleBurst>();
        go->SetActive(false);
        return particles;
    };
    view->_cookieParticles = burst("CookieParticles", "bone", {0.25f, 0.8f, 0});
    view->_backToStationParticles = burst("BackToStationParticles", "sparkles", {0, 0.5f, 0});
    if (popupCanvas) {
        // The height of 104 holds the 80 high bubble at the top and the 20 high meter at the
        // bottom, with 4 left between them. The pivot below is the middle of the bottom edge, so
        // the stack rises from the anchored point.
        auto* rect = Kit::Place(&popupCanvas->GetGameObject(), "PetPopups", {0, 0}, {88, 104}, {0, 0});
        rect->SetPivot({0.5f, 0});
        auto* popups = &rect->GetGameObject();
        auto* anchor = popups->AddComponent<Clients::View::PopupAnchor>();
        anchor->_target = &pet->GetGameObject();
        anchor->_offset = {0, 0.95f, 0};
        auto* canvasGroup = popups->AddComponent<engine::ui::CanvasGroup>();
        auto* fader = popups->AddComponent<Voredude::View::UIFader>();
        fader->_canvasGroup = canvasGroup;
        auto* bubble =
            Kit::Panel(Kit::Place(popups, "ServicePopup", {0.5f, 1}, {80, 80}, {0, -40}), Kit::kPaper, 40);
        auto* iconRect = Kit::Place(&bubble->GetGameObject(), "Icon", {0.5f, 0.5f}, {60, 60}, {0, 0});
        auto* icon = iconRect->GetGameObject().AddComponent<engine::ui::Image>();
        auto* service = bubble->GetGameObject().AddComponent<ServiceView>();
        service->_icon = icon;
        service->_data = &ShippedPopupViewData();
        auto* back = Kit::Panel(Kit::Place(popups, "Background", {0.5f, 0}, {84, 20}, {0, 10}),
                                {0.2f, 0.2f, 0.2f, 1}, 10);
        auto* fill = Kit::Panel(Kit::Fill(&back->GetGameObject(), "Fill"), {0.3f, 0.8f, 0.3f, 1}, 10);
        fill->SetType(engine::ui::ImageType::Filled);
        fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
        auto* meter = popups->AddComponent<PetPatienceMeter>();
        meter->_fader = fader;
        meter->_fill = fill;
        meter->_background = back;
        meter->_data = &ShippedPopupViewData();
        popups->SetActive(false);
        view->_patienceMeter = meter;
        view->_serviceView = service;
        view->_popupRoot = popups;
        // The raw pointers cannot tell whether the popups still exist. This Ref can, and Stop asks
        // it before touching them.
        view->_popupLife = popups;
        view->_madePopups = true;
    }
    // Must come last: for a pet that is already set up this runs the whole set-up now, which uses
    // the sounds, bursts, meter and popup assigned above.
    view->Bind(pet);
    return view;
}

void PetView::Bind(Pet* pet) {
    _pet = pet;
    // _pet keeps its old address after the pet is destroyed, so liveness is asked of this Ref
    // instead.
    _petLife = pet;
    // Connected before the test below, so a pet that is not ready yet is picked up later; for a
    // ready one, HandlePetSetup drops this connection again.
    _setup = pet->OnSetup.Connect([this] { HandlePetSetup(); });
    if (pet->Patience() != nullptr && pet->Services() != nullptr) HandlePetSetup();
}

void PetView::CreateModel() {
    const auto& appearance = _pet->Appearance();
    const auto& models = PetModels();
    auto found = models.find(appearance.Model);
    // A model missing from the file is not an error: its name is then used directly as the skin.
    std::string skin = found != models.end() ? found->second.skin : appearance.Model;
    auto rig = Gameplay::View::CharacterRig::Create("pet", {skin}, &GetGameObject(), "Model");
    // Without a rig _model stays null, and set-up goes on with sounds, signals and popups but no
    // smoke or animations.
    if (rig.Root == nullptr) return;
    _model = rig.Root;
    _skeleton = rig.Skeleton;
    if (found != models.end() && found->second.tint)
        _skeleton->GetSkeleton().SetSlotColor("body", *found->second.tint);
    if (auto controller = Animations::PetStateMachineAnimator::Controller())
        rig.Animator->SetController(controller);
    // Sorting: the whole model moves between layers as one.
    auto* group = _model->AddComponent<engine::SortingGroup>();
    group->SetSortingLayerName(_sortingLayer);
    group->SetSortingOrder(5);
    // A sorting group assigned beforehand is kept; one is made only when the field is empty. The
    // animations field below follows the same rule.
    if (_sorting == nullptr) {
        auto* groupOverride = _model->AddComponent<Utilities::Sorting::SortingGroupOverride>();
        _sorting = _model->AddComponent<Utilities::Sorting::SortingOverrideGroup>();
        _sorting->sorted = {groupOverride};
    }
    // The smoke of a dirty pet, hidden until the shower is its service: a grey puff behind it.
    auto* smoke = engine::GameObject::Create("DirtySmoke", _model);
    smoke->SetLocalPosition({0, 0.36f, 0});
    auto* smokeRenderer = smoke->AddComponent<engine::SpriteRenderer>();
    smokeRenderer->SetShape(engine::SpriteShape::Circle);
    smokeRenderer->SetSize({0.78f, 0.62f});
    smokeRenderer->SetColor({0.45f, 0.42f, 0.38f, 0.35f});
    smokeRenderer->SetSortingOrder(-1);
    smoke->AddComponent<DirtySmoke>();
    smoke->SetActive(false);
    _model->AddComponent<Animations::PetHeadAnimations>();
    if (_animationsField == nullptr) {
        auto* animator = _model->AddComponent<Animations::PetStateMachineAnimator>();
        animator->_animator = rig.Animator;
        _animationsField = animator;
    }
}

void PetView::HandlePetSetup() {
    // Once: a pet that raises its set-up again keeps one set of listeners.
    if (_setUp) return;
    _setUp = true;
    _setup.Disconnect();
    if (_createModel) {
        CreateModel();
        if (_model) {
            _skeleton = _model->GetComponentInChildren<engine::animation::SkeletonAnimation>(true);
            auto* head = _model->GetComponent<Animations::PetHeadAnimations>();
            _dirtySmoke = _model->GetComponentInChildren<DirtySmoke>(true);
            if (_animationsField) _animationsField->Setup(_pet, _skeleton, head);
        }
    }
    if (_soundEffects) {
        // A record assigned by hand wins over the one named by the pet's look. If neither is
        // found, Setup is not called and the pet stays mute.
        const auto* data = _soundData ? _soundData : PetSoundData::Find(_pet->Appearance().SoundData);
        if (data) _soundEffects->Setup(*data);
    }
    // Borrowed from the pet and null for one that cannot move. Stop clears it, so it is not used
    // after the pet is gone.
    _movement = _pet->Movement();
    if (_movement)
        _surface = _movement->OnSurfaceChanged().Connect(
            [this](Navigation::Surface* previous, Navigation::Surface* current) {
                // Held, the pet sorts with its holder.
                if (_pet->Container() == nullptr) HandleSurfaceChanged(previous, current);
            });
    auto* services = _pet->Services();
    if (services) {
        _serviceChanged = services->OnCurrentServiceChanged().Connect(
            [this](const ServiceType* service) { HandleServiceChanged(service); });
        // Only wish services bring the happy grunt and the cookies, whatever the second argument
        // says.
        _serviceFinished = services->OnServiceFinished().Connect([this](const ServiceType* service, bool) {
            if (!Live() || service == nullptr || !service->IsWishService()) return;
            if (_soundEffects) _soundEffects->PlayHappySound();
            if (_cookieParticles) _cookieParticles->Play();
        });
        if (_serviceView) _serviceView->Bind(services);
    }
    if (auto* handler = _pet->GetBackToTheStationHandler())
        _backToStation = handler->OnBackToStationBoosterUsed.Connect([this] {
            if (!_stopped && _backToStationParticles) _backToStationParticles->Play();
        });
    // The signal reports only later changes, so the service already running is passed in here.
    // This also gives the first idle grunt, even when there is no current service.
    if (services) HandleServiceChanged(services->CurrentService());
    if (auto* patience = _pet->Patience()) {
        // Levels are shifted down by one: level 0 becomes -1 and is silent, level 1 plays the sad
        // grunt and level 2 the angry one.
        _patienceLevel = patience->OnPatienceLevelChanged().Connect([this](int index) {
            if (Live() && _soundEffects) _soundEffects->PlayPatienceSound(index - 1);
        });
        _outOfPatience = patience->OnOutOfPatience().Connect([this] { HandleOutOfPatience(); });
        if (_patienceMeter) _patienceMeter->Setup(patience);
    }
    // Hiding the smoke hangs on the Showered effect, not on the service: a change to another
    // service does not hide it.
    _effectAdded =
        _pet->StatusEffects().OnEffectAdded.Connect([this](Voredude::StatusEffects::StatusEffect* effect) {
            if (!_stopped && _dirtySmoke && dynamic_cast<SE::Showered*>(effect))
                _dirtySmoke->GetGameObject().SetActive(false);
        });
    _container = _pet->OnContainerChanged.Connect(
        [this](IHasObject* previous, IHasObject* current) { HandleContainerChanged(previous, current); });
    // As with the service, the present container is applied by hand. A null one takes the
    // free-standing branch and sorts by the pet's own surface.
    HandleContainerChanged(nullptr, _pet->Container());
}

// The shower service: the designer's, else the shop's service type named "shower".
bool PetView::IsShower(const ServiceType* service) const {
    // The service is dereferenced when no designer type is set, so callers must rule out null
    // first.
    return _showerService ? service == _showerService : service->Name() == kShowerServiceName;
}

// A pet destroyed earlier in this frame stops the view before anything else runs.
bool PetView::Live() {
    if (_stopped) return false;
    // Handlers can run between the pet's destruction and the next Update, so the check is made
    // here too and not left to Update alone.
    if (!_petLife.IsAlive()) {
        Stop();
        return false;
    }
    return true;
}

void PetView::HandleServiceChanged(const ServiceType* service) {
    if (!Live()) return;
    if (service && IsShower(service) && _dirtySmoke) _dirtySmoke->GetGameObject().SetActive(true);
    if (_soundEffects) _soundEffects->HandleServiceChanced();
}

void PetView::HandleOutOfPatience() {
    if (!Live() || _soundEffects == nullptr) return;
    // The loop calls this test again after each wait, when the pet may be gone, so it holds a Ref
    // and captures neither the view nor the raw pet pointer.
    engine::Ref<Pet> pet = _pet;
    _soundEffects->StartAngryLoop([pet] {
        if (!pet.IsAlive()) return false;
        auto* patience = pet->Patience();
        // All the conditions must still hold for another grunt. If patience is refilled or the pet
        // is checked out during a wait, the loop ends when it wakes, without a sound.
        return patience && patience->CurrentPatienceLevelIndex() == patience->FinalPatienceLevel() &&
               patience->CurrentPatience() <= 0 && !pet->HasStatusEffect<SE::CheckedOut>();
    });
}

void PetView::HandleContainerChanged(IHasObject* previous, IHasObject* current) {
    if (!Live()) return;
    // Leaving a carrier ends the interest in its surfaces; otherwise the pet would go on changing
    // layers as its former holder walks about.
    if (previous && dynamic_cast<IObjectCarrier*>(previous)) _carrierSurface.Disconnect();
    Navigation::Surface* surface = nullptr;
    // The cast gives null for a null container too, so current is tested as well below to tell a
    // slot from no container at all.
    auto* carrier = dynamic_cast<IObjectCarrier*>(current);
    if (current && carrier == nullptr) {
        // A station slot, a pen: it sorts where the slot stands.
        SetFacing(true);
        // The slot is asked for its surface first; only if it has none does the object at its
        // attach position decide.
        surface = SurfaceOf(dynamic_cast<engine::Behaviour*>(current));
        if (surface == nullptr)
            if (auto* attach = current->AttachPosition())
                if (auto* grounded = attach->GetComponent<Navigation::IGrounded>())
                    surface = grounded->GetSurface();
    } else if (carrier) {
        auto* behaviour = dynamic_cast<engine::Behaviour*>(current);
        // Only a worker's hands make the pet grunt; a client carrying it home does not.
        if (_soundEffects && behaviour && behaviour->GetComponent<Workers::Worker>())
            _soundEffects->HandleCarried();
        SetFacing(true);
        auto* movement = behaviour ? behaviour->GetComponent<ICanMove>() : nullptr;
        // A holder that cannot move has no surface changes to follow, so the pet keeps its present
        // sorting and meter.
        if (movement == nullptr) return;
        // Covers the holder's later moves. The surface it stands on now is fetched next and
        // applied at the end of the method.
        _carrierSurface = movement->OnSurfaceChanged().Connect(
            [this](Navigation::Surface* from, Navigation::Surface* to) { HandleSurfaceChanged(from, to); });
        surface = SurfaceOf(behaviour);
    } else {
        SetFacing(true);
        surface = _pet->GetSurface();
    }
    // No previous surface is given, so being picked up by a holder already in an elevator marks
    // the pet as riding.
    HandleSurfaceChanged(nullptr, surface);
}

void PetView::HandleSurfaceChanged(Navigation::Surface* previous, Navigation::Surface* current) {
    // Without a current surface, the sorting, meter and elevator mark all stay as they were.
    if (!Live() || current == nullptr) return;
    if (_sorting) {
        // A surface with an empty layer name makes no demand, so the override is lifted instead of
        // being set to an empty layer.
        if (current->SortingLayer().empty())
            _sorting->ResetSortingOverride();
        else
            _sorting->SetSortingOverride(current->SortingLayer(), 0);
    }
    if (_patienceMeter) {
        // The meter belongs to default surfaces and is hidden on others. While draining is paused,
        // coming back to a default surface does not bring it up.
        if (dynamic_cast<Navigation::DefaultSurface*>(current) == nullptr)
            _patienceMeter->Hide();
        else if (!_pet->HasStatusEffect<SE::PatienceDrainingPaused>())
            _patienceMeter->Show();
    }
    // Only crossing the boundary counts: going from one elevator surface to another, or between
    // two ordinary ones, leaves the effect alone.
    if (IsElevator(current) && !IsElevator(previous))
        _pet->AddStatusEffect(std::make_shared<SE::UsingElevator>());
    else if (IsElevator(previous) && !IsElevator(current))
        _pet->RemoveStatusEffect<SE::UsingElevator>();
}

void PetView::SetFacing(bool right) {
    _facingRight = right;
    // The pet pictures face left: facing right is the mirrored picture.
    if (_skeleton) _skeleton->SetFlipX(right);
}

void PetView::Update(float) {
    if (_stopped) return;
    if (!_petLife.IsAlive()) {
        Stop();
        return;
    }
    if (_movement && _movement->HasPath()) {
        auto v = _movement->Velocity();
        // Near-zero speeds keep the last facing. Without this test a pet pausing on its path would
        // turn left, since an x of 0 is not above 0.
        if (!Utilities::VectorExtensions::IsAlmostZero(v, 0.01f)) SetFacing(v.x > 0);
    }
}

void PetView::OnDisable() {
    for (auto* c :
         {&_surface, &_carrierSurface, &_patienceLevel, &_outOfPatience, &_container, &_backToStation})
        c->Disconnect();
}

// The pet is gone: no grunt, loop, tween or callback of this view runs again.
void PetView::Stop() {
    // Set before the teardown, so a handler triggered by one of the steps below returns at once,
    // and OnDestroy does not run it all a second time.
    _stopped = true;
    for (auto* c : {&_setup, &_patienceLevel, &_outOfPatience, &_serviceChanged, &_serviceFinished,
                    &_container, &_surface, &_carrierSurface, &_backToStation, &_effectAdded})
        c->Disconnect();
    if (_soundEffects) _soundEffects->StopAngryLoop();
    // The field holds an interface, and only this animator type is disposed of here; another
    // implementation is left as it is.
    if (auto* animator = dynamic_cast<Animations::PetStateMachineAnimator*>(_animationsField))
        animator->Dispose();
    // Popups assigned from outside are taken to exist. Those made by Create may have gone with
    // their canvas, and then the service view and meter pointers must not be followed.
    const bool popupsThere = !_madePopups || _popupLife.IsAlive();
    if (popupsThere) {
        if (_serviceView) _serviceView->Bind(nullptr);
        if (_patienceMeter) _patienceMeter->Setup(nullptr);
    }
    // The popups made by Create float on a screen canvas, apart from the pet: they go with it.
    if (auto* popups = _popupLife.Get())
        engine::GameObject::Destroy(static_cast<engine::GameObject*>(popups));
    // These may point into the popups just destroyed, so they are cleared; GetServiceView returns
    // null from here on.
    _patienceMeter = nullptr;
    _serviceView = nullptr;
    _movement = nullptr;
}

void PetView::OnDestroy() {
    if (!_stopped) Stop();
}

}  // namespace Voredude::Gameplay::Pets::View

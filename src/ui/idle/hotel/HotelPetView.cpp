/*
 * Builds a guest's animated model from its breed's appearance and keeps the popup, particles,
 * checkout icon and facing in step with the guest. Start creates the model, then connects to the
 * guest's signals, whose handlers refresh the visuals or play a sound. Update handles what changes
 * with time or place: facing, the particle countdown and the popup. Without a guest, neither does
 * anything.
 */
#include "ui/idle/hotel/HotelPetView.h"

#include <map>
#include <optional>
#include <typeinfo>

#include "core/navigation/ICanMove.h"
#include "core/navigation/Surface.h"
#include "core/utilities/MathExtensions.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "idle/hotel/HotelEffects.h"
#include "idle/hotel/pets/HotelPet.h"
#include "level/rules/pets/PetBreed.h"
#include "ui/framework/characters/CharacterRig.h"
#include "ui/idle/hotel/CheckInFeedback.h"
#include "ui/idle/hotel/HotelPetAnimations.h"
#include "ui/idle/hotel/HotelPetSoundEffects.h"
#include "ui/level/views/clients/ViewDataFile.h"
#include "ui/level/views/pets/PetSoundEffects.h"

namespace Voredude::Idle::Hotel::View {

namespace {

// The skin is a picture name; with no tint, the body slot keeps its own color.
struct ModelLook {
    std::string skin;
    std::optional<engine::Color> tint;
};

// data/views/PetModels.json: {"models": {model name: {"skin": picture, "tint": "#RRGGBB"}}}.
const ModelLook* LookOfModel(const std::string& model) {
    // Built on first use and never changed afterwards, so the pointers handed out below stay
    // valid.
    static const std::map<std::string, ModelLook> looks = [] {
        std::map<std::string, ModelLook> out;
        auto json = Gameplay::ViewData::ReadViewData("PetModels.json");
        if (!json.is_object()) return out;
        const auto models = json.value("models", nlohmann::json::object());
        for (const auto& [name, entry] : models.items()) {
            // An entry without a text skin is dropped whole, its tint included.
            if (!entry.is_object() || !entry.value("skin", nlohmann::json()).is_string()) continue;
            ModelLook look{entry["skin"].get<std::string>(), std::nullopt};
            if (entry.contains("tint") && entry["tint"].is_string())
                look.tint = Gameplay::ViewData::ParseHexColor(entry["tint"]);
            out[name] = look;
        }
        return out;
    }();
    auto found = looks.find(model);
    return found != looks.end() ? &found->second : nullptr;
}

// Null only when there is no breed or it has no appearances. An index out of range falls back to
// the first: with three appearances, both 5 and -1 give appearance 0.
const Gameplay::Pets::PetAppearance* AppearanceOf(const Pets::HotelPet& pet) {
    auto* breed = pet.Breed();
    if (breed == nullptr || breed->PetAppearances().empty()) return nullptr;
    const auto& appearances = breed->PetAppearances();
    const int index = pet.Identity().AppearanceIndex;
    return index >= 0 && index < static_cast<int>(appearances.size())
               ? &appearances[static_cast<size_t>(index)]
               : &appearances.front();
}

constexpr float kParticlesSeconds = 0.6f;

}  // namespace

std::string HotelPetView::PictureOf(const Pets::HotelPet& pet) {
    std::string skin;
    if (const auto* appearance = AppearanceOf(pet))
        if (const auto* look = LookOfModel(appearance->Model)) skin = look->skin;
    // Covers a missing appearance, a model without a look and a picture the sprite set does not
    // have.
    return !skin.empty() && engine::EmojiSprites::Has(skin) ? skin : std::string("paws");
}

void HotelPetView::CreateModel() {
    const auto* appearance = AppearanceOf(*_pet);
    const auto* look = appearance ? LookOfModel(appearance->Model) : nullptr;
    auto rig = Gameplay::View::CharacterRig::Create("pet", {PictureOf(*_pet)}, &GetGameObject(), "Model");
    // Leaves the model, skeleton and animations null, so code using them has to test for that.
    if (rig.Root == nullptr) return;
    _model = rig.Root;
    _skeleton = rig.Skeleton;
    _model->SetLocalPosition({0, 0, 0});
    _model->SetLocalScale({_modelScale, _modelScale, 1});
    if (look && look->tint) _skeleton->GetSkeleton().SetSlotColor("body", *look->tint);
    auto* group = _model->AddComponent<engine::SortingGroup>();
    group->SetSortingLayerName(_sortingLayer);
    // The controller must be set before the animations' Setup below, which collects the behaviours
    // from the animator.
    if (auto controller = HotelPetAnimations::Controller()) rig.Animator->SetController(controller);
    _animations = _model->AddComponent<HotelPetAnimations>();
    _animations->_animator = rig.Animator;
    _animations->Setup(_pet, _skeleton);
    // A guest with no appearance or no matching sound data never sets up its sound component,
    // which then stays silent.
    if (_soundEffects && appearance)
        if (const auto* sounds = Gameplay::Pets::View::PetSoundData::Find(appearance->SoundData))
            _soundEffects->Setup(*sounds);
}

void HotelPetView::Start() {
    if (!_pet) return;
    CreateModel();
    if (_popup) _popup->SetEnabled(false);
    if (_cookieParticles) _cookieParticles->SetEnabled(false);
    auto& effects = _pet->StatusEffects();
    _added =
        effects.OnEffectAdded.Connect([this](StatusEffects::StatusEffect*) { HandleEffectsChanged(false); });
    _removed = effects.OnEffectRemoved.Connect([this](StatusEffects::StatusEffect* effect) {
        // Only the exact treat effect counts, not a type derived from it, so losing other effects
        // shows no particles.
        HandleEffectsChanged(effect && typeid(*effect) == typeid(DesiringTreatEffect));
    });
    _holder = _pet->OnContainerChanged.Connect(
        [this](Gameplay::IHasObject*, Gameplay::IHasObject*) { RefreshPopup(); });
    // Effects present before the connections were made raise no signal, so the icon and popup get
    // their first state here.
    HandleEffectsChanged(false);
    _interacted = _pet->OnInteracted.Connect([this] {
        if (_soundEffects) _soundEffects->HandleInteracted();
    });
}

bool HotelPetView::StandsOnFloor() const {
    if (!_pet || _pet->IsInContainer()) return false;
    auto* movement = _pet->Movement();
    auto* grounded = dynamic_cast<Navigation::IGrounded*>(movement);
    auto* surface = grounded ? grounded->GetSurface() : nullptr;
    // The surface must be exactly the default one; a derived surface does not count. Movement that
    // cannot report a surface counts as not standing on the floor.
    return surface && typeid(*surface) == typeid(Navigation::DefaultSurface);
}

bool HotelPetView::IsPopupShown() const {
    return _popup && _popup->Enabled();
}

void HotelPetView::RefreshPopup() {
    // Both conditions are read afresh, so this can be called at any time and in any order.
    if (_popup) _popup->SetEnabled(_pet && _pet->IsDesiringTreat() && StandsOnFloor());
}

void HotelPetView::HandleEffectsChanged(bool treatEffectRemoved) {
    if (!_pet) return;
    // The icon follows the guest's checkout state as it stands after the effect change.
    if (_checkoutFeedback) {
        if (_pet->CanBeCheckedOut())
            _checkoutFeedback->Show();
        else
            _checkoutFeedback->Hide();
    }
    if (treatEffectRemoved && _cookieParticles) {
        _cookieParticles->SetEnabled(true);
        // Another treat during the countdown sets it back to the full 0.6 seconds rather than
        // adding to it.
        _particlesLeft = kParticlesSeconds;
    }
    RefreshPopup();
}

void HotelPetView::Update(float deltaTime) {
    if (!_pet) return;
    // The pictures face left; a guest carried beside its owner is turned by its carried pose.
    if (auto* movement = _pet->Movement(); movement && movement->HasPath() && _skeleton) {
        const auto velocity = movement->Velocity();
        // Slow drift keeps the last facing. Mirroring on positive x turns the left-facing picture
        // to the right.
        if (!Utilities::VectorExtensions::IsAlmostZero(velocity, 0.01f)) _skeleton->SetFlipX(velocity.x > 0);
    }
    if (_particlesLeft > 0) {
        _particlesLeft -= deltaTime;
        // Runs once per countdown, since a value at or below zero fails the outer test on the next
        // frame.
        if (_particlesLeft <= 0 && _cookieParticles) _cookieParticles->SetEnabled(false);
    }
    // Repeated each frame because the guest can walk onto another surface without any of the
    // signals connected in Start.
    RefreshPopup();
}

}  // namespace Voredude::Idle::Hotel::View

#include "ui/idle/hotel/HotelPetView.h"

#include <map>
#include <typeinfo>

#include "core/navigation/ICanMove.h"
#include "core/navigation/Surface.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "idle/hotel/HotelEffects.h"
#include "idle/hotel/pets/HotelPet.h"
#include "level/rules/pets/PetBreed.h"
#include "ui/idle/hotel/CheckInFeedback.h"
#include "ui/level/views/clients/ViewDataFile.h"

namespace Voredude::Idle::Hotel::View {

namespace {

// data/views/PetModels.json: {"models": {model name: {"skin": picture}}}.
std::string SkinOfModel(const std::string& model) {
    static const std::map<std::string, std::string> skins = [] {
        std::map<std::string, std::string> out;
        auto json = Gameplay::ViewData::ReadViewData("PetModels.json");
        if (!json.is_object()) return out;
        const auto models = json.value("models", nlohmann::json::object());
        for (const auto& [name, entry] : models.items())
            if (entry.is_object() && entry.value("skin", nlohmann::json()).is_string())
                out[name] = entry["skin"].get<std::string>();
        return out;
    }();
    auto found = skins.find(model);
    return found != skins.end() ? found->second : std::string();
}

constexpr float kParticlesSeconds = 0.6f;

}  // namespace

std::string HotelPetView::PictureOf(const Pets::HotelPet& pet) {
    std::string skin;
    if (auto* breed = pet.Breed()) {
        const auto& appearances = breed->PetAppearances();
        const int index = pet.Identity().AppearanceIndex;
        if (index >= 0 && index < static_cast<int>(appearances.size()))
            skin = SkinOfModel(appearances[static_cast<size_t>(index)].Model);
        else if (!appearances.empty())
            skin = SkinOfModel(appearances.front().Model);
    }
    return !skin.empty() && engine::EmojiSprites::Has(skin) ? skin : std::string("paws");
}

void HotelPetView::Start() {
    if (!_pet) return;
    if (_model) _model->SetSprite(engine::EmojiSprites::Get(PictureOf(*_pet)));
    if (_popup) _popup->SetEnabled(false);
    if (_cookieParticles) _cookieParticles->SetEnabled(false);
    auto& effects = _pet->StatusEffects();
    _added =
        effects.OnEffectAdded.Connect([this](StatusEffects::StatusEffect*) { HandleEffectsChanged(false); });
    _removed = effects.OnEffectRemoved.Connect([this](StatusEffects::StatusEffect* effect) {
        HandleEffectsChanged(effect && typeid(*effect) == typeid(DesiringTreatEffect));
    });
    _holder = _pet->OnContainerChanged.Connect(
        [this](Gameplay::IHasObject*, Gameplay::IHasObject*) { RefreshPopup(); });
    HandleEffectsChanged(false);
}

bool HotelPetView::StandsOnFloor() const {
    if (!_pet || _pet->IsInContainer()) return false;
    auto* movement = _pet->Movement();
    auto* grounded = dynamic_cast<Navigation::IGrounded*>(movement);
    auto* surface = grounded ? grounded->GetSurface() : nullptr;
    return surface && typeid(*surface) == typeid(Navigation::DefaultSurface);
}

bool HotelPetView::IsPopupShown() const {
    return _popup && _popup->Enabled();
}

void HotelPetView::RefreshPopup() {
    if (_popup) _popup->SetEnabled(_pet && _pet->IsDesiringTreat() && StandsOnFloor());
}

void HotelPetView::HandleEffectsChanged(bool treatEffectRemoved) {
    if (!_pet) return;
    if (_checkoutFeedback) {
        if (_pet->CanBeCheckedOut())
            _checkoutFeedback->Show();
        else
            _checkoutFeedback->Hide();
    }
    if (treatEffectRemoved && _cookieParticles) {
        _cookieParticles->SetEnabled(true);
        _particlesLeft = kParticlesSeconds;
    }
    RefreshPopup();
}

void HotelPetView::Update(float deltaTime) {
    if (!_pet) return;
    if (auto* movement = _pet->Movement(); movement && movement->HasPath() && _model) {
        const auto velocity = movement->Velocity();
        if (velocity.Magnitude() > 0.01f) _model->SetFlipX(velocity.x < 0);
    }
    if (_particlesLeft > 0) {
        _particlesLeft -= deltaTime;
        if (_particlesLeft <= 0 && _cookieParticles) _cookieParticles->SetEnabled(false);
    }
    RefreshPopup();
}

}  // namespace Voredude::Idle::Hotel::View

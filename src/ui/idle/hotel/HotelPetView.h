#pragma once
// How a hotel guest looks and sounds: the animated model of its breed's appearance (idle,
// carried, walking and running with its states), a treat popup while it wants a treat (only
// while it stands on an ordinary floor, never in arms), the coins icon once its stay is over, a
// sparkle when it eats a treat, a grunt when tapped, and facing its way.
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine
namespace engine::animation {
class SkeletonAnimation;
}

namespace Voredude::Idle::Hotel::Pets {
class HotelPet;
}

namespace Voredude::Idle::Hotel::View {

class CheckInFeedback;
class HotelPetAnimations;
class HotelPetSoundEffects;

class HotelPetView : public engine::Behaviour {
public:
    // Designer fields, set by the hotel's builder.
    Pets::HotelPet* _pet = nullptr;
    HotelPetSoundEffects* _soundEffects = nullptr;
    engine::SpriteRenderer* _popup = nullptr;
    engine::SpriteRenderer* _cookieParticles = nullptr;
    CheckInFeedback* _checkoutFeedback = nullptr;
    // The model's size against the rig's own.
    float _modelScale = 1.3f;
    std::string _sortingLayer = "Pets";

    bool IsPopupShown() const;
    engine::GameObject* Model() const { return _model; }
    engine::animation::SkeletonAnimation* Skeleton() const { return _skeleton; }
    HotelPetAnimations* Animations() const { return _animations; }
    // The picture the guest shows (the hotel HUD's slot shows it too).
    static std::string PictureOf(const Pets::HotelPet& pet);

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    void CreateModel();
    void HandleEffectsChanged(bool treatEffectRemoved);
    void RefreshPopup();
    bool StandsOnFloor() const;

    engine::GameObject* _model = nullptr;
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    HotelPetAnimations* _animations = nullptr;
    engine::ScopedConnection _added, _removed, _holder, _interacted;
    float _particlesLeft = 0;
};

}  // namespace Voredude::Idle::Hotel::View

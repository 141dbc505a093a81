#pragma once
// How a hotel guest looks: the picture of its breed's appearance, a treat popup while it wants
// a treat (only while it stands on an ordinary floor, never in arms), the coins icon once its
// stay is over, a sparkle when it eats a treat, a sound when tapped, and facing its way.
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace Voredude::Idle::Hotel::Pets {
class HotelPet;
}

namespace Voredude::Idle::Hotel::View {

class CheckInFeedback;

class HotelPetView : public engine::Behaviour {
public:
    // Designer fields, set by the hotel's builder.
    Pets::HotelPet* _pet = nullptr;
    engine::SpriteRenderer* _model = nullptr;
    engine::SpriteRenderer* _popup = nullptr;
    engine::SpriteRenderer* _cookieParticles = nullptr;
    CheckInFeedback* _checkoutFeedback = nullptr;

    bool IsPopupShown() const;
    // The picture the guest shows (the hotel HUD's slot shows it too).
    static std::string PictureOf(const Pets::HotelPet& pet);

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    void HandleEffectsChanged(bool treatEffectRemoved);
    void RefreshPopup();
    bool StandsOnFloor() const;

    engine::ScopedConnection _added, _removed, _holder;
    float _particlesLeft = 0;
};

}  // namespace Voredude::Idle::Hotel::View

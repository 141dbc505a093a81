#pragma once
// A hotel guest that flies: the guest view, with the model taking off when the guest sets out
// and landing once it is about to arrive (its landing time away). A guest that stops short or is
// picked up mid-flight comes down too, rather than hanging in the air.
#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"
#include "ui/idle/hotel/HotelPetView.h"

namespace Voredude {
class ICanMove;
}

namespace Voredude::Idle::Hotel::View {

class HotelBirdView : public HotelPetView {
public:
    // Scene data (the hotel layout's "bird").
    float _flyHeight = 0.7f;
    float _takeOffDuration = 0.35f;
    float _landingDuration = 0.45f;

    // The model's height above the guest's own position.
    float Height() const;
    bool IsFlying() const { return _watchingLanding || Height() > 0; }

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void HandlePathStarted();
    void HandlePathFinished();
    void Land();
    float Multiplier() const;

    ICanMove* _movement = nullptr;
    engine::tween::ValueTween<float> _takeOffTween, _landingTween;
    bool _watchingLanding = false;
    engine::ScopedConnection _pathStarted, _pathFinished;
};

}  // namespace Voredude::Idle::Hotel::View

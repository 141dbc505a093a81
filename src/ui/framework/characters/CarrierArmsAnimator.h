#pragma once
// Plays the arms' carrying animation while a character holds something other than a large
// pet, and blends the arms out when it lets go.
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "ui/framework/ViewKitContracts.h"

namespace engine::animation {
class SkeletonAnimation;
}

namespace Voredude::Gameplay::Animations {

class CarrierArmsAnimator : public engine::Behaviour {
public:
    struct Data {
        int TrackIndex = 1;
        std::string CarryingAnimationName;
        float ReleaseMixDuration = 0.2f;
    };

    void Setup(engine::animation::SkeletonAnimation* skeleton, ViewKit::IObjectCarrier* carrier, Data data);
    void Dispose();

protected:
    void OnDestroy() override { Dispose(); }

private:
    void HandleCarriedObjectChanged(ViewKit::ICarriableObject* previous, ViewKit::ICarriableObject* current);

    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    ViewKit::IObjectCarrier* _carrier = nullptr;
    Data _data;
    engine::ScopedConnection subscription_;
};

}  // namespace Voredude::Gameplay::Animations

#pragma once
// The head track of a pet: happy while satisfied, else the animation of its current service
// when that service has one, else by patience (stressed at the last level unless checked out).
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine::animation {
class SkeletonAnimation;
}
namespace Voredude::Gameplay {
class ServiceType;
namespace Pets {
class Pet;
}
}  // namespace Voredude::Gameplay

namespace Voredude::Gameplay::Pets::View::Animations {

struct Tracks {
    static constexpr int Head = 0, Body = 1, Special = 2, Accessory = 3;
};

struct ServiceAnimation {
    std::string Service;  // the service type's name
    std::string AnimationName;
};

// Per breed; defaults as shipped. data/views/PetAnimationData.json names the pictures' animations.
struct PetAnimationData {
    std::string _headIdle = "head/head_idle", _headHappy = "head/head_happy", _headSick = "head/head_sick",
                _headSad = "head/head_sad", _headStressed = "head/head_stressed",
                _headResting = "head/head_resting";
    std::vector<ServiceAnimation> _serviceAnimations;

    std::string GetAnimationForService(const ServiceType* service) const;
    // The shipped data (the defaults above where the file is silent or unreadable).
    static const PetAnimationData& Default();
};

class PetHeadAnimations : public engine::Behaviour {
public:
    static constexpr int HeadTrackIndex = Tracks::Head;

    void Setup(Pet* pet, engine::animation::SkeletonAnimation* skeleton, const PetAnimationData& data);
    // The animation the head should show now.
    const std::string& WantedAnimation() const;

protected:
    void OnDestroy() override;

private:
    void HandlePatienceLevelChanged(int index);
    void Refresh();

    Pet* _pet = nullptr;
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    const PetAnimationData* _data = nullptr;
    std::string _patienceAnimation, _serviceAnimation;
    int _finalPatienceLevel = 0;
    engine::ScopedConnection _patience, _service, _allServices, _added, _removed;
};

}  // namespace Voredude::Gameplay::Pets::View::Animations

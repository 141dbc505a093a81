#pragma once
// The head track of a pet: happy while satisfied, else the animation of its current service
// when that service has one, else by patience (stressed at the last level unless checked out).
#include <nlohmann/json.hpp>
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
class PetBreed;
}  // namespace Pets
}  // namespace Voredude::Gameplay

namespace Voredude::Gameplay::Pets::View::Animations {

struct Tracks {
    static constexpr int Head = 0, Body = 1, Special = 2, Accessory = 3;
};

struct ServiceAnimation {
    std::string Service;  // the service type's name
    std::string AnimationName;
};

// Per breed; defaults as a new asset has them. data/views/PetAnimationData.json gives the shipped
// names of the pet pictures' animations (keys are the field names without the underscore); a
// breed's own "animationData" object overrides them for that breed.
struct PetAnimationData {
    // Body
    std::string _bodyIdle = "body/body_idle", _bodySitting = "body/body_sitdown",
                _bodyCarried = "body/body_carried", _bodyWalk = "body/body_walk", _bodyRun = "body/body_run",
                _bodyLieDown = "body/body_lyingdown";
    // Head
    std::string _headIdle = "head/head_idle", _headHappy = "head/head_happy", _headSick = "head/head_sick",
                _headSad = "head/head_sad", _headStressed = "head/head_stressed",
                _headResting = "head/head_resting";
    // Special
    std::string _specialCushion = "special/cusion", _specialPlaypen = "special/playpen",
                _specialSurgery = "special/surgery", _accessory = "special/accessory";
    // Settings
    float _happyDuration = 3, _jumpDuration = 0.667f, _clearPoseMixDuration = 0.5f;
    float _walkingAnimationUnitsPerSecond = 1, _runningAnimationUnitsPerSecond = 3;
    float _timeRangeBetweenDecoratorsMin = 1, _timeRangeBetweenDecoratorsMax = 10;
    std::vector<ServiceAnimation> _serviceAnimations;

    const std::string& BodyIdle() const { return _bodyIdle; }
    const std::string& BodySitting() const { return _bodySitting; }
    const std::string& BodyCarried() const { return _bodyCarried; }
    const std::string& BodyWalk() const { return _bodyWalk; }
    const std::string& BodyRun() const { return _bodyRun; }
    const std::string& BodyLieDown() const { return _bodyLieDown; }
    const std::string& SpecialCushion() const { return _specialCushion; }
    const std::string& SpecialPlaypen() const { return _specialPlaypen; }
    const std::string& SpecialSurgery() const { return _specialSurgery; }
    const std::string& Accessory() const { return _accessory; }
    float HappyDuration() const { return _happyDuration; }
    float JumpDuration() const { return _jumpDuration; }
    float ClearPoseMixDuration() const { return _clearPoseMixDuration; }
    float WalkingAnimationUnitsPerSecond() const { return _walkingAnimationUnitsPerSecond; }
    float RunningAnimationUnitsPerSecond() const { return _runningAnimationUnitsPerSecond; }

    std::string GetAnimationForService(const ServiceType* service) const;
    // Reads the fields the JSON object has over these values; bad fields are logged and skipped.
    void Read(const nlohmann::json& json, const std::string& where);
    // The shipped data (the defaults above where the file is silent or unreadable).
    static const PetAnimationData& Default();
    // The shipped data with the breed's own overrides, when it has any.
    static const PetAnimationData& ForBreed(const Pets::PetBreed* breed);
};

class PetHeadAnimations : public engine::Behaviour {
public:
    static constexpr int HeadTrackIndex = Tracks::Head;

    // With the breed's animation data.
    void Setup(Pet* pet, engine::animation::SkeletonAnimation* skeleton);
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

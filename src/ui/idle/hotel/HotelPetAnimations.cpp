/*
 * Loads the guests' shared animator controller and supplies the behaviours its states run. Setup
 * hands the guest and skeleton to each behaviour, then ties the animator to the guest's state
 * machine. From there, entering a state plays a fixed animation or starts movement-driven ones,
 * and LateUpdate gives each behaviour a late tick, which the carried state uses to place a large
 * guest by its carrier.
 */
#include "ui/idle/hotel/HotelPetAnimations.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "core/navigation/ICanMove.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "idle/hotel/pets/HotelPet.h"
#include "level/carrying/IObjectCarrier.h"
#include "level/rules/pets/PetBreed.h"
#include "ui/framework/characters/ReplicatedAnimationState.h"
#include "ui/level/views/clients/ViewDataFile.h"
#include "ui/level/views/pets/PetHeadAnimations.h"

namespace Voredude::Idle::Hotel::View {

namespace {
using PetAnimationData = Gameplay::Pets::View::Animations::PetAnimationData;
using PetTracks = Gameplay::Pets::View::Animations::Tracks;
}  // namespace

std::shared_ptr<const engine::animation::AnimatorControllerData> HotelPetAnimations::Controller() {
    // Read once and shared by every guest. A missing or malformed file leaves a null controller
    // for the whole run, as the result is kept and the load is not tried again.
    static const std::shared_ptr<const engine::animation::AnimatorControllerData> controller =
        []() -> std::shared_ptr<const engine::animation::AnimatorControllerData> {
        // Comes first so that the behaviour names used by the controller are already known.
        RegisterHotelPetAnimationBehaviours();
        auto json = Gameplay::ViewData::ReadViewData("HotelPetAnimator.json");
        if (json.is_null()) return nullptr;
        try {
            return std::make_shared<engine::animation::AnimatorControllerData>(
                engine::animation::AnimatorControllerData::FromJson(json.dump()));
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[Hotel] HotelPetAnimator.json: ") + e.what());
            return nullptr;
        }
    }();
    return controller;
}

void HotelPetAnimations::Setup(HotelPet* hotelPet, engine::animation::SkeletonAnimation* skeleton) {
    _skeleton = skeleton;
    _behaviours.clear();
    // The behaviours come from the animator, so it must be assigned and hold its controller before
    // this call; otherwise the list stays empty and nothing gets a late tick.
    if (_animator)
        for (auto* behaviour : _animator->GetBehaviours<IHotelPetAnimationState>()) {
            behaviour->Setup(hotelPet, skeleton);
            _behaviours.push_back(behaviour);
        }
    // Bound last, because entering a state can run behaviours that need the guest and skeleton
    // handed out above.
    if (hotelPet) StateMachineReplicator::Setup(hotelPet->StateMachine());
}

void HotelPetAnimations::LateUpdate(float) {
    for (auto* behaviour : _behaviours) behaviour->LateTick();
}

void HotelPetAnimationSetter::Setup(HotelPet* pet, engine::animation::SkeletonAnimation* skeleton) {
    _pet = pet;
    _skeleton = skeleton;
}

void HotelPetAnimationSetter::OnStateEnter(engine::animation::Animator&) {
    // An empty name or an uninitialized skeleton leaves the track playing whatever it had.
    if (_skeleton == nullptr || !_skeleton->IsInitialized() || _animationName.empty()) return;
    _skeleton->GetAnimationState().SetAnimation(_track, _animationName, true);
}

void HotelPetMovementAnimations::Setup(HotelPet* pet, engine::animation::SkeletonAnimation* skeleton) {
    _pet = pet;
    _skeleton = skeleton;
}

ICanMove* HotelPetMovementAnimations::MovementToFollow() {
    return _pet ? _pet->Movement() : nullptr;
}

void HotelPetMovementAnimations::OnStateEnter(engine::animation::Animator&) {
    const auto& data = PetAnimationData::ForBreed(_pet ? _pet->Breed() : nullptr);
    // Done on each entry, so the movement to follow is looked up afresh. The virtual call lets the
    // carried state supply its carrier's movement instead of the guest's own.
    MovementAnimations::Setup(MovementToFollow(), _skeleton,
                              {data.BodyIdle(),
                               {data.BodyWalk(), data.WalkingAnimationUnitsPerSecond()},
                               {data.BodyRun(), data.RunningAnimationUnitsPerSecond()},
                               PetTracks::Body});
    _active = true;
}

void LargeHotelPetCarried::OnStateEnter(engine::animation::Animator& animator) {
    // Returning here leaves _active false, which also turns off the update and the late tick for a
    // smaller guest.
    if (_pet == nullptr || _pet->Breed() == nullptr || !_pet->Breed()->IsLarge()) return;
    HotelPetMovementAnimations::OnStateEnter(animator);
}

void LargeHotelPetCarried::OnStateUpdate(engine::animation::Animator& animator, float deltaTime) {
    // Without this test a smaller guest would run movement animations that were not set up on
    // entry.
    if (_active) HotelPetMovementAnimations::OnStateUpdate(animator, deltaTime);
}

ICanMove* LargeHotelPetCarried::MovementToFollow() {
    // The container is known only by its interface, so it is cast across to a component to search
    // its object for a movement. When that fails, the guest's own movement is used.
    if (_pet)
        if (auto* carrier = dynamic_cast<engine::Behaviour*>(_pet->Container()))
            if (auto* movement = carrier->GetComponent<ICanMove>()) return movement;
    return HotelPetMovementAnimations::MovementToFollow();
}

void LargeHotelPetCarried::LateTickBody() {
    if (_pet == nullptr) return;
    auto* carrier = dynamic_cast<Gameplay::IObjectCarrier*>(_pet->Container());
    // The guest may have been put down while this state is still active; it then keeps its
    // position.
    if (carrier == nullptr) return;
    auto& carrierObject = carrier->transform();
    // The guest walks ahead of its carrier. An animated figure faces left unless mirrored; a
    // client's picture is mirrored while it walks left.
    bool facesRight = false;
    // An animated figure takes precedence, and a plain picture is consulted only when there is
    // none. With neither, the carrier counts as facing left.
    if (auto* figure = carrierObject.GetComponentInChildren<engine::animation::SkeletonAnimation>())
        facesRight = figure->FlipX();
    else if (auto* picture = carrierObject.GetComponentInChildren<engine::SpriteRenderer>())
        facesRight = !picture->FlipX();
    const auto position = carrierObject.Position();
    // The whole offset changes sign, not just x. With the default offset and a carrier at (2, 1),
    // the guest stands at (2.45, 1.05) facing right and at (1.55, 0.95) facing left.
    _pet->GetGameObject().SetPosition(facesRight ? position + _positionOffset : position - _positionOffset);
    if (_skeleton) _skeleton->SetFlipX(facesRight);
}

void RegisterHotelPetAnimationBehaviours() {
    static std::once_flag once;
    // Later calls do nothing, so any code that needs the behaviours may call this first.
    std::call_once(once, [] {
        Gameplay::View::RegisterCharacterKitBehaviours();
        using engine::animation::BehaviourRegistry;
        BehaviourRegistry::Register("HotelPetAnimationSetter", [](const std::string& settings) {
            auto setter = std::make_unique<HotelPetAnimationSetter>();
            // Exceptions are off, so malformed settings give a value that is not an object and the
            // defaults stay.
            auto j = nlohmann::json::parse(settings, nullptr, false);
            if (j.is_object()) {
                if (j.contains("animation") && j["animation"].is_string())
                    setter->_animationName = j["animation"].get<std::string>();
                if (j.contains("track") && j["track"].is_number_integer())
                    setter->_track = j["track"].get<int>();
            }
            // The setter is still returned, and its OnStateEnter does nothing while the name is
            // empty.
            if (setter->_animationName.empty())
                engine::Log::Error("[Hotel] A \"HotelPetAnimationSetter\" names no animation: " + settings);
            return setter;
        });
        BehaviourRegistry::Register("HotelPetMovementAnimations", [](const std::string&) {
            return std::make_unique<HotelPetMovementAnimations>();
        });
        BehaviourRegistry::Register("LargeHotelPetCarried", [](const std::string& settings) {
            auto carried = std::make_unique<LargeHotelPetCarried>();
            auto j = nlohmann::json::parse(settings, nullptr, false);
            // An array of any other length is ignored and the default offset stays.
            if (j.is_object() && j.contains("positionOffset") && j["positionOffset"].is_array() &&
                j["positionOffset"].size() == 3)
                carried->_positionOffset = {j["positionOffset"][0].get<float>(),
                                            j["positionOffset"][1].get<float>(),
                                            j["positionOffset"][2].get<float>()};
            return carried;
        });
    });
}

}  // namespace Voredude::Idle::Hotel::View

/*
 * Plays a pet's skeleton animations to match its state in the rules. The animator controller is
 * built from JSON once and shared, with the behaviour names registered beforehand.
 * PetStateMachineAnimator's Setup hands the pet and skeleton to the animator's behaviours,
 * connects two status effect signals and then starts copying the pet's state machine into the
 * animator. From there the behaviours act as their animator states are entered, updated and left,
 * putting body, special and other animations on separate tracks so that they can overlap. The
 * Special track is shared by surgery and the waiting decorators, so code that empties it has to
 * know whose animation is there.
 */
#include "ui/level/views/pets/PetAnimations.h"

#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

#include "core/navigation/ICanMove.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "level/carrying/IObjectCarrier.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/Markers.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/PetPatience.h"
#include "ui/framework/characters/ReplicatedAnimationState.h"
#include "ui/level/views/clients/ViewDataFile.h"

namespace Voredude::Gameplay::Pets::View::Animations {

namespace SE = Voredude::Gameplay::StatusEffects;

namespace {
// A field of the animation data named in the animator's data.
const std::string* DataField(const PetAnimationData& data, const std::string& key) {
    // Maps the names usable in the JSON to fields of the given data. The result points into that
    // data, so it is valid as long as the data is. A new field has to be listed here before the
    // JSON can name it; an unknown name gives null, which PetAnimationSetter logs.
    const std::pair<const char*, const std::string*> fields[] = {{"bodyIdle", &data._bodyIdle},
                                                                 {"bodySitting", &data._bodySitting},
                                                                 {"bodyCarried", &data._bodyCarried},
                                                                 {"bodyWalk", &data._bodyWalk},
                                                                 {"bodyRun", &data._bodyRun},
                                                                 {"bodyLieDown", &data._bodyLieDown},
                                                                 {"headIdle", &data._headIdle},
                                                                 {"headHappy", &data._headHappy},
                                                                 {"headSad", &data._headSad},
                                                                 {"headResting", &data._headResting},
                                                                 {"specialCushion", &data._specialCushion},
                                                                 {"specialPlaypen", &data._specialPlaypen},
                                                                 {"specialSurgery", &data._specialSurgery},
                                                                 {"accessory", &data._accessory}};
    for (const auto& [name, field] : fields)
        if (key == name) return field;
    return nullptr;
}
}  // namespace

// The static is initialised by the first call, even with several threads, and later calls get the
// same pointer. A failure is remembered too: after a null the file is not read again.
std::shared_ptr<const engine::animation::AnimatorControllerData> PetStateMachineAnimator::Controller() {
    static const std::shared_ptr<const engine::animation::AnimatorControllerData> controller =
        []() -> std::shared_ptr<const engine::animation::AnimatorControllerData> {
        // Must precede the parsing, so that the behaviour names used in the file are already
        // known.
        RegisterPetAnimationBehaviours();
        auto json = ViewData::ReadViewData("PetAnimator.json");
        if (json.is_null()) return nullptr;
        try {
            return std::make_shared<engine::animation::AnimatorControllerData>(
                engine::animation::AnimatorControllerData::FromJson(json.dump()));
        } catch (const std::exception& e) {
            // An exception escaping the initialiser would leave the static unset and make the next
            // call read the file again. Caught here, it is logged once and null becomes the
            // lasting result.
            engine::Log::Error(std::string("[PetAnimations] PetAnimator.json: ") + e.what());
            return nullptr;
        }
    }();
    return controller;
}

// Needs a pet that is not null, as its breed and effects are read without a test; the skeleton,
// animator and head animations may be missing.
void PetStateMachineAnimator::Setup(Pet* pet, engine::animation::SkeletonAnimation* skeleton,
                                    PetHeadAnimations* headAnimations) {
    _pet = pet;
    _skeleton = skeleton;
    _headAnimations = headAnimations;
    // Without this, a second Setup would list the behaviours twice and LateUpdate would step them
    // twice a frame.
    _behaviours.clear();
    if (_animator)
        for (auto* behaviour : _animator->GetBehaviours<IPetAnimationBehaviour>()) {
            behaviour->Setup(pet, skeleton);
            _behaviours.push_back(behaviour);
        }
    if (headAnimations) headAnimations->Setup(pet, skeleton);
    // Both handlers keep this address, so the breed's data must stay in place for as long as they
    // are connected.
    const auto* data = &PetAnimationData::ForBreed(pet->Breed());
    // The accessory loops on a track of its own, so the body animation carries on under it.
    _added = pet->StatusEffects().OnEffectAdded.Connect(
        [this, data](Voredude::StatusEffects::StatusEffect* effect) {
            if (!dynamic_cast<SE::Embellished*>(effect) || !_skeleton || !_skeleton->IsInitialized()) return;
            _skeleton->GetAnimationState().SetAnimation(Tracks::Accessory, data->_accessory, true);
        });
    // Undoes what BusyState set up for surgery when the effect ends: the emptied Body track sits
    // again, and the surgery animation on Special fades out over a mix of 0.25.
    _removed = pet->StatusEffects().OnEffectRemoved.Connect(
        [this, data](Voredude::StatusEffects::StatusEffect* effect) {
            if (!dynamic_cast<SE::InSurgery*>(effect) || !_skeleton || !_skeleton->IsInitialized()) return;
            auto& state = _skeleton->GetAnimationState();
            state.SetAnimation(Tracks::Body, data->_bodySitting, true);
            state.SetEmptyAnimation(Tracks::Special, 0.25f);
        });
    // Comes last, so that the behaviours already hold their pet and skeleton when the pet's state
    // reaches the animator. One that is not ready on entry skips its Enter, and nothing calls it
    // again until the state is next entered.
    StateMachineReplicator<States::PetState>::Setup(pet->StateMachine());
}

// Disconnecting matters because both handlers hold this object. The behaviours are held by plain
// pointers, so clearing the list ends their late steps without destroying them.
void PetStateMachineAnimator::Dispose() {
    _added.Disconnect();
    _removed.Disconnect();
    _behaviours.clear();
    _pet = nullptr;
}

void PetStateMachineAnimator::LateUpdate(float) {
    for (auto* behaviour : _behaviours) behaviour->LateStep();
}

// Accepts a null pet and then asks for the data of a null breed. OnSetup runs last, so that an
// override can already read the pet and the data.
void PetAnimationBehaviour::Setup(Pet* pet, engine::animation::SkeletonAnimation* skeleton) {
    _skeleton = skeleton;
    _pet = pet;
    _animationData = &PetAnimationData::ForBreed(pet ? pet->Breed() : nullptr);
    OnSetup();
}

// Enter and Exit run only when this holds, which is why they use the skeleton, data and pet
// without testing them.
bool PetAnimationBehaviour::Ready() const {
    return _skeleton && _skeleton->IsInitialized() && _animationData && _pet;
}

void PetAnimationBehaviour::OnStateEnter(engine::animation::Animator&) {
    // Set even when Enter is skipped: it tells that the animator is in this state, not that an
    // animation was started. An update therefore has to ask for both Active and Ready.
    _active = true;
    if (Ready()) Enter();
}

void PetAnimationBehaviour::OnStateExit(engine::animation::Animator&) {
    _active = false;
    if (Ready()) Exit();
}

void PetAnimationSetter::Enter() {
    // A large breed leaves the track as it was; a pet without a breed is treated as small.
    if (_smallOnly && GetPet()->Breed() && GetPet()->Breed()->IsLarge()) return;
    const std::string* name = &_animationName;
    // The data field wins when both it and a fixed name are given, so one animator state can play
    // a different animation for each breed.
    if (!_dataField.empty()) {
        name = DataField(*AnimationData(), _dataField);
        if (name == nullptr) {
            engine::Log::Error("[PetAnimations] No animation data field '" + _dataField + "'");
            return;
        }
    }
    // An empty name in the data means nothing to play here, and the track keeps its current
    // animation.
    if (!name->empty()) Skeleton()->GetAnimationState().SetAnimation(_track, *name, true);
}

void BusyState::Enter() {
    auto& state = Skeleton()->GetAnimationState();
    if (GetPet()->HasStatusEffect<SE::InSurgery>()) {
        // Surgery plays on Special, so the body is emptied at once, with a mix of 0, to keep the
        // sitting pose from blending into it. The handler for the effect's removal in
        // PetStateMachineAnimator reverses this.
        state.SetEmptyAnimation(Tracks::Body, 0);
        state.SetAnimation(Tracks::Special, AnimationData()->_specialSurgery, true);
    } else {
        state.SetAnimation(Tracks::Body, AnimationData()->_bodySitting, true);
    }
}

void WaitingState::OnSetup() {
    _patience = GetPet() ? GetPet()->Patience() : nullptr;
}

// Drawn on entry and again after a decorator has completed, been replaced or failed to start;
// OnStateUpdate counts it down.
void WaitingState::DrawInterval() {
    _timeToNextDecorator = engine::Random::Default().Range(AnimationData()->_timeRangeBetweenDecoratorsMin,
                                                           AnimationData()->_timeRangeBetweenDecoratorsMax);
}

void WaitingState::Enter() {
    const auto* data = AnimationData();
    // The cushion is tested first, so a checked-out pet on a cushion still lies down. An empty
    // decorator means none is played. The effects are read on entry alone: one that changes later
    // shows when the state is next entered.
    if (GetPet()->HasStatusEffect<SE::InCushion>()) {
        _mainAnimation = data->_bodyLieDown;
        _decoratorAnimation = data->_specialCushion;
    } else {
        _mainAnimation = data->_bodySitting;
        _decoratorAnimation =
            GetPet()->HasStatusEffect<SE::CheckedOut>() ? data->_specialPlaypen : std::string();
    }
    Skeleton()->GetAnimationState().SetAnimation(Tracks::Body, _mainAnimation, true);
    DrawInterval();
}

bool WaitingState::DecoratorPlaying() const {
    // Id 0 stands for no decorator. Comparing ids shows whether another animation has taken the
    // track, without keeping a pointer to an entry that may be gone.
    if (_decoratorEntryId == 0 || !Skeleton()) return false;
    auto* current = Skeleton()->GetAnimationState().GetCurrent(Tracks::Special);
    return current != nullptr && current->Id() == _decoratorEntryId;
}

void WaitingState::OnStateUpdate(engine::animation::Animator&, float deltaTime) {
    if (!Active() || !Ready() || _decoratorAnimation.empty()) return;
    // At the last patience level the countdown stands still and no new decorator starts; one
    // already playing runs on. A pet without patience is not held back.
    if (_patience && _patience->IsPatienceAtLastLevel()) return;
    if (_decoratorEntryId != 0) {
        if (DecoratorPlaying()) return;
        // Replaced before it completed: its end will never come, the next one waits its turn.
        ClearDecorator();
        DrawInterval();
    }
    _timeToNextDecorator -= deltaTime;
    // With 3 drawn and frames of 0.5, the sixth frame brings the time to 0 and starts the
    // decorator.
    if (_timeToNextDecorator > 0) return;
    auto& state = Skeleton()->GetAnimationState();
    // Not looped, so that it completes and the handler below can run.
    auto* entry = state.SetAnimation(Tracks::Special, _decoratorAnimation, false);
    if (entry == nullptr) {
        // Waits a whole new interval instead of trying again in the next frame.
        DrawInterval();
        return;
    }
    _decoratorEntryId = entry->Id();
    // On completion the Special track mixes to empty, so the decorator lets go of the pose. The
    // next interval is drawn only now, which makes it the pause between two decorators, not the
    // time from one start to the next.
    _decoratorComplete = entry->OnComplete.Connect([this](engine::animation::TrackEntry*) {
        _decoratorComplete.Disconnect();
        _decoratorEntryId = 0;
        if (Ready())
            Skeleton()->GetAnimationState().SetEmptyAnimation(Tracks::Special,
                                                              AnimationData()->_clearPoseMixDuration);
        DrawInterval();
    });
}

// Forgets the decorator but leaves the track alone; fading it out is up to the caller, who knows
// whether it is still there.
void WaitingState::ClearDecorator() {
    _decoratorComplete.Disconnect();
    _decoratorEntryId = 0;
}

void WaitingState::Exit() {
    // Empties Special only while this state's own decorator is on it; otherwise an animation that
    // has since taken the track would be wiped. Clearing afterwards keeps a late completion from
    // drawing an interval for a state already left.
    if (DecoratorPlaying())
        Skeleton()->GetAnimationState().SetEmptyAnimation(Tracks::Special,
                                                          AnimationData()->_clearPoseMixDuration);
    ClearDecorator();
}

void PetMovementAnimationsBase::Setup(Pet* pet, engine::animation::SkeletonAnimation* skeleton) {
    _parent = pet;
    _breed = pet ? pet->Breed() : nullptr;
    _skeleton = skeleton;
}

ICanMove* PetMovementAnimationsBase::GetMovementComponent() {
    return _parent ? _parent->Movement() : nullptr;
}

void PetMovementAnimationsBase::OnStateEnter(engine::animation::Animator&) {
    // The movement is asked for on entry and not in Setup, because LargePetCarried answers with
    // its carrier's, and the carrier can differ each time. Walk and run go in with their own units
    // per second, the speeds they were made for.
    const auto& data = PetAnimationData::ForBreed(_breed);
    MovementAnimations::Setup(GetMovementComponent(), _skeleton,
                              {data._bodyIdle,
                               {data._bodyWalk, data._walkingAnimationUnitsPerSecond},
                               {data._bodyRun, data._runningAnimationUnitsPerSecond},
                               BodyTrackIndex});
    _movementAnimationUnitsPerSecond = 0;
    _active = true;
}

std::pair<std::string, float> PetMovementAnimationsBase::GetTargetAnimation(float speed) const {
    return MovementAnimations::GetTargetAnimation(speed);
}

void LargePetCarried::OnStateEnter(engine::animation::Animator& animator) {
    // Returns before _active is set, so for a small pet the update below does nothing and the same
    // animator state can serve all breeds.
    if (_breed == nullptr || !_breed->IsLarge()) return;
    PetMovementAnimationsBase::OnStateEnter(animator);
}

void LargePetCarried::OnStateUpdate(engine::animation::Animator& animator, float deltaTime) {
    if (_active) PetMovementAnimationsBase::OnStateUpdate(animator, deltaTime);
}

// A large pet walks along with whoever leads it, so its steps follow the carrier's movement.
// Without a container that can move, the pet's own movement is used.
ICanMove* LargePetCarried::GetMovementComponent() {
    if (_parent) {
        if (auto* carrier = dynamic_cast<engine::Behaviour*>(_parent->Container()))
            if (auto* movement = carrier->GetComponent<ICanMove>()) return movement;
    }
    return PetMovementAnimationsBase::GetMovementComponent();
}

void LargePetCarried::LateStepBody() {
    if (_parent == nullptr) return;
    auto* container = _parent->Container();
    auto* carrier = dynamic_cast<IObjectCarrier*>(container);
    engine::Vector3 position{};
    bool turned = false;
    if (carrier) {
        auto& carrierObject = carrier->transform();
        position = carrierObject.Position();
        // A character faces right unturned; the people pictures face left, so an unmirrored
        // figure is one turned half round.
        if (auto* figure = carrierObject.GetComponentInChildren<engine::animation::SkeletonAnimation>())
            turned = !figure->FlipX();
    }
    auto& object = _parent->GetGameObject();
    // The offset changes sides with the carrier: at x 2 with an offset of 0.5, the pet stands at
    // 2.5 unturned and 1.5 turned. Turning negates the whole offset, y and z included. A carrier
    // without a figure counts as unturned.
    object.SetPosition(turned ? position - _positionOffset : position + _positionOffset);
    if (_skeleton) _skeleton->SetFlipX(!turned);
}

// Plays fixed loops with no pet or animator involved. An empty name leaves its track untouched,
// and a skeleton not initialised by now plays nothing.
void PetIdleAnimations::Start() {
    if (_skeleton == nullptr || !_skeleton->IsInitialized()) return;
    auto& state = _skeleton->GetAnimationState();
    if (!_bodyAnimation.empty()) state.SetAnimation(Tracks::Body, _bodyAnimation, true);
    if (!_headAnimation.empty()) state.SetAnimation(Tracks::Head, _headAnimation, true);
    if (!_specialAnimation.empty()) state.SetAnimation(Tracks::Special, _specialAnimation, true);
}

// May be called repeatedly and from several threads: call_once lets the registration run a single
// time. The factories turn a behaviour's settings text into a configured object.
void RegisterPetAnimationBehaviours() {
    static std::once_flag once;
    std::call_once(once, [] {
        Gameplay::View::RegisterCharacterKitBehaviours();
        using engine::animation::BehaviourRegistry;
        BehaviourRegistry::Register("PetAnimationSetter", [](const std::string& settings) {
            auto setter = std::make_unique<PetAnimationSetter>();
            // Parsing without exceptions turns broken text into a value that is not an object, so
            // the defaults stay. A field of the wrong type is passed over in the same way.
            auto j = nlohmann::json::parse(settings, nullptr, false);
            if (j.is_object()) {
                if (j.contains("animation") && j["animation"].is_string())
                    setter->_animationName = j["animation"].get<std::string>();
                if (j.contains("data") && j["data"].is_string())
                    setter->_dataField = j["data"].get<std::string>();
                if (j.contains("track") && j["track"].is_number_integer())
                    setter->_track = j["track"].get<int>();
                if (j.contains("smallOnly") && j["smallOnly"].is_boolean())
                    setter->_smallOnly = j["smallOnly"].get<bool>();
            }
            // Reported while loading, because on entry such a setter would quietly do nothing. It
            // is still returned.
            if (setter->_animationName.empty() && setter->_dataField.empty())
                engine::Log::Error("[PetAnimations] A \"PetAnimationSetter\" names no animation: " +
                                   settings);
            return setter;
        });
        BehaviourRegistry::Register("BusyState",
                                    [](const std::string&) { return std::make_unique<BusyState>(); });
        BehaviourRegistry::Register("WaitingState",
                                    [](const std::string&) { return std::make_unique<WaitingState>(); });
        BehaviourRegistry::Register("PetMovementAnimations", [](const std::string&) {
            return std::make_unique<PetMovementAnimations>();
        });
        BehaviourRegistry::Register("LargePetCarried", [](const std::string& settings) {
            auto carried = std::make_unique<LargePetCarried>();
            auto j = nlohmann::json::parse(settings, nullptr, false);
            // An offset that is missing, not an array or not three long leaves the default in
            // place.
            if (j.is_object() && j.contains("positionOffset") && j["positionOffset"].is_array() &&
                j["positionOffset"].size() == 3)
                carried->_positionOffset = {j["positionOffset"][0].get<float>(),
                                            j["positionOffset"][1].get<float>(),
                                            j["positionOffset"][2].get<float>()};
            return carried;
        });
    });
}

}  // namespace Voredude::Gameplay::Pets::View::Animations

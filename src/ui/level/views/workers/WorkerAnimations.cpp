/*
 * Supplies the animation names and numbers for each kind of worker and starts those animations on
 * the worker's skeleton. The records and the animator controller are loaded from JSON once and
 * shared by the views. A view's Setup hands the worker and skeleton to every worker behaviour on
 * its animator and only then connects the worker's state machine. From there, entering an animator
 * state makes its behaviour look up a name in the worker's record and play it on a track. Couriers
 * add a carrying walk and separately driven arms.
 */
#include "ui/level/views/workers/WorkerAnimations.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "level/carrying/Carrier.h"
#include "level/pets/IHasBreed.h"
#include "level/rules/pets/PetBreed.h"
#include "level/workers/Courier.h"
#include "level/workers/Worker.h"
#include "ui/framework/characters/ReplicatedAnimationState.h"
#include "ui/level/views/clients/ViewDataFile.h"

namespace Voredude::Gameplay::Workers::View {

namespace {
constexpr const char* kFile = "WorkerAnimationData.json";

// Fills the fields that all kinds share. The courier and receptionist records arrive here as
// references to their base part, so the values land in the full records.
void ReadBase(const nlohmann::json& j, WorkerAnimationData& data, const std::string& where) {
    const std::pair<const char*, std::string*> texts[] = {
        {"confused", &data._confused}, {"lose", &data._lose}, {"win", &data._win},
        {"walking", &data._walking},   {"idle", &data._idle}, {"working", &data._working}};
    for (const auto& [key, into] : texts) ViewData::ReadText(j, key, *into, where);
    ViewData::ReadNumber(j, "walkingAnimationUnitsPerSecond", data._walkingAnimationUnitsPerSecond, where);
}

struct Shipped {
    WorkerAnimationData worker;
    CourierAnimationData courier;
    ReceptionistAnimationData receptionist;
};

// The function-local static is built once, even with several threads calling, and lives to the end
// of the program. Behaviours can therefore keep plain pointers into it.
const Shipped& ShippedData() {
    static const Shipped shipped = [] {
        Shipped out;
        auto json = ViewData::ReadViewData(kFile);
        // Without a file each record keeps the defaults from its member initialisers.
        if (json.is_null()) return out;
        // An absent section is read as an empty object, so one missing kind does not stop the
        // others from loading.
        ReadBase(json.value("worker", nlohmann::json::object()), out.worker, kFile);
        const auto courier = json.value("courier", nlohmann::json::object());
        ReadBase(courier, out.courier, kFile);
        ViewData::ReadText(courier, "carrying", out.courier._carrying, kFile);
        ViewData::ReadText(courier, "walkingAndCarrying", out.courier._walkingAndCarrying, kFile);
        ViewData::ReadNumber(courier, "releaseMixDuration", out.courier._releaseMixDuration, kFile);
        const auto pickup = courier.value("pickupFromGroundData", nlohmann::json::object());
        auto& p = out.courier._pickupFromGroundData;
        ViewData::ReadText(pickup, "animationName", p.AnimationName, kFile);
        ViewData::ReadNumber(pickup, "duration", p.Duration, kFile);
        ViewData::ReadNumber(pickup, "pickUpTime", p.PickUpTime, kFile);
        ViewData::ReadNumber(pickup, "minRequiredOffsetToTrigger", p.MinRequiredOffsetToTrigger, kFile);
        const auto receptionist = json.value("receptionist", nlohmann::json::object());
        ReadBase(receptionist, out.receptionist, kFile);
        ViewData::ReadText(receptionist, "waving", out.receptionist._waving, kFile);
        ViewData::ReadNumber(receptionist, "wavingDuration", out.receptionist._wavingDuration, kFile);
        return out;
    }();
    return shipped;
}

// Maps the "data" key of an animator behaviour to a field of the record. The result points into
// the record itself, and is null for a key that is not listed. "waving" resolves only for a
// receptionist; with a plain worker's record it gives null and the setter plays nothing.
const std::string* DataField(const WorkerAnimationData& data, const std::string& key) {
    const std::pair<const char*, const std::string*> fields[] = {
        {"confused", &data._confused}, {"lose", &data._lose}, {"win", &data._win},
        {"walking", &data._walking},   {"idle", &data._idle}, {"working", &data._working}};
    for (const auto& [name, field] : fields)
        if (key == name) return field;
    if (auto* receptionist = dynamic_cast<const ReceptionistAnimationData*>(&data);
        receptionist && key == "waving")
        return &receptionist->_waving;
    return nullptr;
}
}  // namespace

// An unknown kind gets the plain worker record, so callers always receive a usable reference.
const WorkerAnimationData& WorkerAnimationData::ForKind(const std::string& kind) {
    const auto& shipped = ShippedData();
    if (kind == "courier") return shipped.courier;
    if (kind == "receptionist") return shipped.receptionist;
    return shipped.worker;
}

// The outcome of the first call is kept, including a null one: after a failed read or parse, later
// calls return null without trying again. Callers must be ready for null.
std::shared_ptr<const engine::animation::AnimatorControllerData> WorkerAnimationData::Controller() {
    static const std::shared_ptr<const engine::animation::AnimatorControllerData> controller =
        []() -> std::shared_ptr<const engine::animation::AnimatorControllerData> {
        // Comes before the controller is built, so that the behaviour types named in the file are
        // already registered.
        RegisterWorkerAnimationBehaviours();
        auto json = ViewData::ReadViewData("WorkerAnimator.json");
        if (json.is_null()) return nullptr;
        try {
            return std::make_shared<engine::animation::AnimatorControllerData>(
                engine::animation::AnimatorControllerData::FromJson(json.dump()));
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[WorkerAnimations] WorkerAnimator.json: ") + e.what());
            return nullptr;
        }
    }();
    return controller;
}

// Goes by the worker's class, so classes derived from Courier count as couriers. A null worker
// fails both casts and gets the plain worker record.
const WorkerAnimationData& AnimationDataOf(const Worker* worker) {
    if (dynamic_cast<const Courier*>(worker)) return WorkerAnimationData::ForKind("courier");
    if (dynamic_cast<const Receptionist*>(worker)) return WorkerAnimationData::ForKind("receptionist");
    return WorkerAnimationData::ForKind("worker");
}

void WorkerAnimationBehaviour::Setup(Worker* worker, engine::animation::SkeletonAnimation* skeleton) {
    _worker = worker;
    _skeleton = skeleton;
    _data = &AnimationDataOf(worker);
}

// Does nothing until Setup has run and the skeleton is initialised.
void WorkerAnimationSetter::OnStateEnter(engine::animation::Animator&) {
    auto* skeleton = Skeleton();
    if (skeleton == nullptr || !skeleton->IsInitialized() || Data() == nullptr) return;
    const std::string* name = &_animationName;
    // A "data" key takes precedence over a literal animation name, which lets one animator serve
    // several kinds of worker. An unknown key stops here and does not fall back to the literal.
    if (!_dataField.empty()) {
        name = DataField(*Data(), _dataField);
        if (name == nullptr) return;
    }
    // An empty name leaves the track as it is.
    if (name->empty()) return;
    if (auto* entry = skeleton->GetAnimationState().SetAnimation(_track, *name, _loop))
        entry->SetTimeScale(_timeScale);
}

void CourierPickUpAnimation::Setup(Worker* worker, engine::animation::SkeletonAnimation* skeleton) {
    WorkerAnimationBehaviour::Setup(worker, skeleton);
    // Null for a worker that is not a courier, which makes OnStateEnter skip the animation.
    _courierAnimationData = dynamic_cast<const CourierAnimationData*>(Data());
}

void CourierPickUpAnimation::OnStateEnter(engine::animation::Animator&) {
    // Asks the worker's logic for its current state, so the worker must already be in PickingUp
    // when the animator enters this state. Pickups that are not from the ground start nothing
    // here.
    auto* picking = GetWorker() ? dynamic_cast<PickingUp*>(GetWorker()->CurrentState()) : nullptr;
    if (picking == nullptr || !picking->IsPickingUpFromGround() || _courierAnimationData == nullptr) return;
    if (Skeleton() && Skeleton()->IsInitialized())
        Skeleton()->GetAnimationState().SetAnimation(
            Tracks::Body, _courierAnimationData->_pickupFromGroundData.AnimationName, false);
}

// Unlike AnimationDataOf, this needs a real worker, because its movement is read below.
void WorkerMovementSetup::Setup(Worker* worker, engine::animation::SkeletonAnimation* skeleton) {
    _worker = worker;
    _animationData = &AnimationDataOf(worker);
    // Workers have a single walk, so both moving entries get the same clip and the same units per
    // second.
    MovementAnimations::Setup(worker->Movement(), skeleton,
                              {_animationData->_idle,
                               {_animationData->_walking, _animationData->_walkingAnimationUnitsPerSecond},
                               {_animationData->_walking, _animationData->_walkingAnimationUnitsPerSecond},
                               BodyTrackIndex});
}

void CourierMovementAnimations::Setup(Worker* worker, engine::animation::SkeletonAnimation* skeleton) {
    // Must run first: it sets _animationData, which the cast below reads. In the other order a
    // first Setup would cast null and the carrying walk would never be used.
    WorkerMovementSetup::Setup(worker, skeleton);
    _carrier = worker->GetComponent<Carrier>();
    _courierAnimationData = dynamic_cast<const CourierAnimationData*>(_animationData);
}

std::pair<std::string, float> CourierMovementAnimations::GetTargetAnimation(float speed) const {
    // The carrying walk's name is empty by default, so a courier without one in its data keeps the
    // ordinary walk, as does one standing still.
    if (speed > 0 && _carrier && _courierAnimationData &&
        !_courierAnimationData->_walkingAndCarrying.empty()) {
        if (auto* held = _carrier->Object()) {
            auto* withBreed = dynamic_cast<Pets::IHasBreed*>(held);
            // Something without a breed, or whose breed is null, counts as not large and gets the
            // carrying walk. With the default record the number returned is 2.6, the walk's units
            // per second and not the speed passed in.
            const bool large = withBreed && withBreed->Breed() && withBreed->Breed()->IsLarge();
            if (!large)
                return {_courierAnimationData->_walkingAndCarrying,
                        _courierAnimationData->_walkingAnimationUnitsPerSecond};
        }
    }
    return MovementAnimations::GetTargetAnimation(speed);
}

void WorkerAnimations::Setup(Worker* worker) {
    // The behaviours get their worker and skeleton before the state machine is connected, so a
    // state entered from then on finds them ready. The interface lookup reaches both the animation
    // setters and the movement behaviours, which have different base classes.
    if (_animator)
        for (auto* behaviour : _animator->GetBehaviours<IWorkerAnimationBehaviour>())
            behaviour->Setup(worker, _skeleton);
    StateMachineReplicator<WorkerState>::Setup(worker->StateMachine());
}

void CourierAnimations::Setup(Worker* worker) {
    WorkerAnimations::Setup(worker);
    const auto* data = dynamic_cast<const CourierAnimationData*>(&AnimationDataOf(worker));
    // The arms run on track 1 and the body on track 0, so carrying can play over a walk. For a
    // worker that is not a courier the data is null and the arms are left alone.
    if (_armsAnimator && data)
        _armsAnimator->Setup(_skeleton, worker->GetComponent<Carrier>(),
                             {Tracks::Arms, data->_carrying, data->_releaseMixDuration});
}

void RegisterWorkerAnimationBehaviours() {
    static std::once_flag once;
    // Controller runs this itself and others may call it too; the flag keeps the factories from
    // being registered twice.
    std::call_once(once, [] {
        Gameplay::View::RegisterCharacterKitBehaviours();
        using engine::animation::BehaviourRegistry;
        BehaviourRegistry::Register("WorkerAnimationSetter", [](const std::string& settings) {
            auto setter = std::make_unique<WorkerAnimationSetter>();
            // With exceptions turned off, bad JSON yields a discarded value that is not an object.
            // The setter then keeps its defaults and the missing name is logged below.
            auto j = nlohmann::json::parse(settings, nullptr, false);
            if (j.is_object()) {
                // Each setting is checked for its type first, since get would throw on a mismatch.
                // A wrong type leaves the default: "track": "1" stays on the body track.
                if (j.contains("animation") && j["animation"].is_string())
                    setter->_animationName = j["animation"].get<std::string>();
                if (j.contains("data") && j["data"].is_string())
                    setter->_dataField = j["data"].get<std::string>();
                if (j.contains("track") && j["track"].is_number_integer())
                    setter->_track = j["track"].get<int>();
                if (j.contains("loop") && j["loop"].is_boolean()) setter->_loop = j["loop"].get<bool>();
                if (j.contains("timeScale") && j["timeScale"].is_number())
                    setter->_timeScale = j["timeScale"].get<float>();
            }
            // The setter is still returned after the error; with both names empty its OnStateEnter
            // plays nothing.
            if (setter->_animationName.empty() && setter->_dataField.empty())
                engine::Log::Error("[WorkerAnimations] A \"WorkerAnimationSetter\" names no animation: " +
                                   settings);
            return setter;
        });
        // The remaining three take no settings; what they need comes from the worker in Setup.
        BehaviourRegistry::Register("CourierPickUpAnimation", [](const std::string&) {
            return std::make_unique<CourierPickUpAnimation>();
        });
        BehaviourRegistry::Register("WorkerMovementSetup", [](const std::string&) {
            return std::make_unique<WorkerMovementSetup>();
        });
        BehaviourRegistry::Register("CourierMovementAnimations", [](const std::string&) {
            return std::make_unique<CourierMovementAnimations>();
        });
    });
}

}  // namespace Voredude::Gameplay::Workers::View

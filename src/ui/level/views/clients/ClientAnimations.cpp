/*
 * Plays a client's animations on separate skeleton tracks: animator behaviours play the body, an
 * arms animator follows what is carried, and HeadAnimations follows the status effects. The
 * animation names and speeds come from JSON view data, read once and shared by all clients.
 * ClientAnimations::Setup hands that data, the client and the skeleton to the parts and then
 * connects the client's state machine. Behaviours named in the controller data are created through
 * factories in a registry, which Controller fills before it parses that data.
 */
#include "ui/level/views/clients/ClientAnimations.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/animation/CharacterData.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "level/carrying/Carrier.h"
#include "ui/framework/characters/ReplicatedAnimationState.h"
#include "ui/level/views/clients/ViewDataFile.h"

namespace Voredude::Gameplay::Clients::View {

namespace {
constexpr const char* kDataFile = "ClientAnimationData.json";

// The data fields a setter may name instead of an animation.
const std::string* DataField(const ClientAnimationData& data, const std::string& key) {
    // Built on each call because the pointers lead into the data passed in. The result is valid
    // only as long as that object lives.
    const std::map<std::string, const std::string*> fields = {
        {"bodyWalking", &data._bodyWalking},     {"bodyIdle", &data._bodyIdle},
        {"carrying", &data._carrying},           {"jumpingCheer", &data._jumpingCheer},
        {"thumbsUpCheer", &data._thumbsUpCheer}, {"dancingCheer", &data._dancingCheer},
        {"headHappy", &data._headHappy},         {"headIdle", &data._headIdle},
        {"headAngry", &data._headAngry}};
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : it->second;
}
}  // namespace

float ClientAnimationData::GetAnimationDuration(const std::string& id) const {
    const auto* animation = _skeleton ? _skeleton->FindAnimation(id) : nullptr;
    if (animation == nullptr) {
        // A missing skeleton is reported the same way as an unknown name. The 0 returned then is
        // no real length, so do not divide by it unchecked.
        engine::Log::Error("[ClientAnimationData] No animation '" + id + "' in the client skeleton");
        return 0;
    }
    return animation->duration;
}

const ClientAnimationData& ClientAnimationData::Default() {
    // Filled on the first call and kept for the rest of the run, so later changes to the file are
    // not seen.
    static const ClientAnimationData data = [] {
        ClientAnimationData out;
        auto json = ViewData::ReadViewData(kDataFile);
        // Each key must also be listed in DataField, whose result is dereferenced here without a
        // test. Casting the const away is allowed because the object being filled is not const.
        for (const char* key : {"bodyWalking", "bodyIdle", "carrying", "jumpingCheer", "thumbsUpCheer",
                                "dancingCheer", "headHappy", "headIdle", "headAngry"})
            ViewData::ReadText(json, key, *const_cast<std::string*>(DataField(out, key)), kDataFile);
        ViewData::ReadNumber(json, "releaseMixDuration", out._releaseMixDuration, kDataFile);
        ViewData::ReadNumber(json, "walkAnimationUnitsPerSecond", out._walkAnimationUnitsPerSecond,
                             kDataFile);
        // If the character does not load, the names are still usable and only the durations are
        // unavailable.
        if (auto character = engine::animation::CharacterData::Load("client"))
            out._skeleton = character->skeleton;
        return out;
    }();
    return data;
}

std::shared_ptr<const engine::animation::AnimatorControllerData> ClientAnimationData::Controller() {
    // A failure is kept as well: once the file is missing or cannot be parsed, later calls return
    // null without trying again.
    static const std::shared_ptr<const engine::animation::AnimatorControllerData> controller =
        []() -> std::shared_ptr<const engine::animation::AnimatorControllerData> {
        // Done before parsing, so the behaviour names in the controller data are already
        // registered.
        RegisterClientAnimationBehaviours();
        auto json = ViewData::ReadViewData("ClientAnimator.json");
        if (json.is_null()) return nullptr;
        try {
            return std::make_shared<engine::animation::AnimatorControllerData>(
                engine::animation::AnimatorControllerData::FromJson(json.dump()));
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[ClientAnimations] ClientAnimator.json: ") + e.what());
            return nullptr;
        }
    }();
    return controller;
}

// The client is dereferenced straight away and must not be null. The listeners capture this
// object, so Dispose has to disconnect them before it goes.
HeadAnimations::HeadAnimations(Client* client, const ClientAnimationData* data,
                               engine::animation::SkeletonAnimation* skeleton)
    : _statusEffects(&client->StatusEffects()), _data(data), _skeleton(skeleton) {
    _added = _statusEffects->OnEffectAdded.Connect([this](auto*) { UpdateHead(); });
    _removed = _statusEffects->OnEffectRemoved.Connect([this](auto*) { UpdateHead(); });
    // The signals tell only of changes; effects the client already has need this first update.
    UpdateHead();
}

void HeadAnimations::Dispose() {
    _added.Disconnect();
    _removed.Disconnect();
    _statusEffects = nullptr;
    _skeleton = nullptr;
    _data = nullptr;
}

// Returns a reference into the data, which is why the empty answer is a static string. Angry is
// asked first, so a client both angry and smiling shows the angry head.
const std::string& HeadAnimations::WantedAnimation() const {
    static const std::string none;
    if (_statusEffects == nullptr || _data == nullptr) return none;
    if (_statusEffects->HasEffect<Angry>()) return _data->_headAngry;
    if (_statusEffects->HasEffect<Smiling>()) return _data->_headHappy;
    return _data->_headIdle;
}

void HeadAnimations::UpdateHead() {
    // A call before the skeleton is ready is dropped, not stored; the head catches up at the next
    // effect change.
    if (_skeleton == nullptr || !_skeleton->IsInitialized()) return;
    const auto& wanted = WantedAnimation();
    auto& state = _skeleton->GetAnimationState();
    // An empty name is a neutral head: the track is left to the body.
    if (wanted.empty()) {
        // Skipped when the track is already empty, so repeated updates do not start the mix again.
        if (auto* current = state.GetCurrent(Tracks::Head); current && !current->IsEmptyAnimation())
            state.SetEmptyAnimation(Tracks::Head, state.DefaultMix());
        return;
    }
    // The wanted animation is left running if it is already on the track; otherwise an unrelated
    // effect would restart its loop.
    auto* current = state.GetCurrent(Tracks::Head);
    if (current == nullptr || current->AnimationName() != wanted)
        state.SetAnimation(Tracks::Head, wanted, true);
}

void ClientAnimationSetter::OnStateEnter(engine::animation::Animator&) {
    auto* skeleton = Skeleton();
    // Without a name the track keeps what it is playing.
    if (skeleton == nullptr || !skeleton->IsInitialized() || _animationName.empty()) return;
    if (auto* entry = skeleton->GetAnimationState().SetAnimation(_track, _animationName, _loop))
        entry->SetTimeScale(_timeScale);
}

void ClientMovementSetup::Setup(Client* client, engine::animation::SkeletonAnimation* skeleton) {
    const auto* data = _data ? _data : &ClientAnimationData::Default();
    // The data has one walking animation, so it fills both moving entries with the same speed.
    _movement.Setup(client->Mover(), skeleton,
                    {data->_bodyIdle,
                     {data->_bodyWalking, data->_walkAnimationUnitsPerSecond},
                     {data->_bodyWalking, data->_walkAnimationUnitsPerSecond},
                     BodyTrackIndex});
}

void ClientMovementSetup::OnStateUpdate(engine::animation::Animator& animator, float deltaTime) {
    _movement.OnStateUpdate(animator, deltaTime);
}

void ClientAnimations::Setup(Client* client) {
    _client = client;
    // Settled before anything else, since the behaviours, the arms and the head below all use it.
    if (_data == nullptr) _data = &ClientAnimationData::Default();
    if (_animator) {
        for (auto* behaviour : _animator->GetBehaviours<IClientAnimationBehaviour>()) {
            // Must precede Setup, which reads the field and would otherwise take the default data.
            if (auto* movement = dynamic_cast<ClientMovementSetup*>(behaviour)) movement->_data = _data;
            behaviour->Setup(client, _skeleton);
        }
    }
    if (_armsAnimator)
        _armsAnimator->Setup(_skeleton, client->GetCarrier(),
                             {Tracks::Arms, _data->_carrying, _data->_releaseMixDuration});
    _headAnimations = std::make_unique<HeadAnimations>(client, _data, _skeleton);
    // Comes last, when the behaviours already have the client and skeleton they need to act on a
    // state.
    StateMachineReplicator<ClientState>::Setup(client->StateMachine());
}

void ClientAnimations::Dispose() {
    if (_armsAnimator) _armsAnimator->Dispose();
    if (_headAnimations) _headAnimations->Dispose();
    _headAnimations.reset();
}

void RegisterClientAnimationBehaviours() {
    static std::once_flag once;
    std::call_once(once, [] {
        Gameplay::View::RegisterCharacterKitBehaviours();
        engine::animation::BehaviourRegistry::Register(
            "ClientAnimationSetter", [](const std::string& settings) {
                auto setter = std::make_unique<ClientAnimationSetter>();
                // Parsing without exceptions: broken settings give a value that is no object, so
                // the setter keeps its defaults and a missing name is reported below.
                auto j = nlohmann::json::parse(settings, nullptr, false);
                if (j.is_object()) {
                    if (j.contains("animation") && j["animation"].is_string())
                        setter->_animationName = j["animation"].get<std::string>();
                    if (j.contains("data") && j["data"].is_string()) {
                        // When both are given, a known "data" field wins over "animation". An
                        // unknown one is logged and the name from "animation" stays.
                        if (const auto* field =
                                DataField(ClientAnimationData::Default(), j["data"].get<std::string>()))
                            setter->_animationName = *field;
                        else
                            engine::Log::Error("[ClientAnimations] No animation data field '" +
                                               j["data"].get<std::string>() + "'");
                    }
                    // A value of the wrong type is ignored and the default kept, so a track of 1.5
                    // changes nothing.
                    if (j.contains("track") && j["track"].is_number_integer())
                        setter->_track = j["track"].get<int>();
                    if (j.contains("loop") && j["loop"].is_boolean()) setter->_loop = j["loop"].get<bool>();
                    if (j.contains("timeScale") && j["timeScale"].is_number())
                        setter->_timeScale = j["timeScale"].get<float>();
                }
                // Also reached when the named data field is itself empty. The setter is still
                // returned and does nothing on entering its state.
                if (setter->_animationName.empty())
                    engine::Log::Error("[ClientAnimations] A \"ClientAnimationSetter\" names no animation: " +
                                       settings);
                return setter;
            });
        engine::animation::BehaviourRegistry::Register("ClientMovementSetup", [](const std::string&) {
            return std::make_unique<ClientMovementSetup>();
        });
    });
}

}  // namespace Voredude::Gameplay::Clients::View

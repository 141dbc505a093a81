#pragma once
// A client's three animation tracks: the body follows its logic state through the animator
// (the replicator of the character kit and the setters on the animator's states), the head
// follows its mood (angry over smiling over neutral), and the arms hold the carrying pose while
// it carries anything but a large pet.
#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "ui/framework/characters/CarrierArmsAnimator.h"
#include "ui/framework/characters/MovementAnimations.h"
#include "ui/framework/characters/StateMachineReplicator.h"
#include "ui/level/views/clients/ClientViewContracts.h"

namespace engine::animation {
class SkeletonAnimation;
struct SkeletonData;
struct AnimatorControllerData;
}  // namespace engine::animation

namespace Voredude::Gameplay::Clients::View {

struct Tracks {
    static constexpr int Body = 0, Head = 1, Arms = 2;
};

// Names of the client animations and a few timings; data/views/ClientAnimationData.json gives
// the shipped values (keys are the field names without the underscore), defaults below.
class ClientAnimationData {
public:
    std::string _bodyWalking = "body/walk";
    std::string _bodyIdle = "body/idle";
    std::string _carrying = "other/carrying";
    std::string _jumpingCheer = "body/celebrate";
    std::string _thumbsUpCheer = "body/like";
    std::string _dancingCheer = "body/dancing";
    // A new asset starts with the carrying pose's text in all three; the file names the real ones.
    std::string _headHappy = "other/carrying";
    std::string _headIdle = "other/carrying";
    std::string _headAngry = "other/carrying";
    std::shared_ptr<const engine::animation::SkeletonData> _skeleton;
    float _releaseMixDuration = 0.5f;
    float _walkAnimationUnitsPerSecond = 3.61f;

    const std::string& BodyWalking() const { return _bodyWalking; }
    const std::string& BodyIdle() const { return _bodyIdle; }
    const std::string& Carrying() const { return _carrying; }
    const std::string& JumpingCheer() const { return _jumpingCheer; }
    const std::string& ThumbsUpCheer() const { return _thumbsUpCheer; }
    const std::string& DancingCheer() const { return _dancingCheer; }
    const std::string& HeadHappy() const { return _headHappy; }
    const std::string& HeadIdle() const { return _headIdle; }
    const std::string& HeadAngry() const { return _headAngry; }
    float ReleaseMixDuration() const { return _releaseMixDuration; }
    float WalkAnimationUnitsPerSecond() const { return _walkAnimationUnitsPerSecond; }
    // Seconds of one loop of the named animation; 0 (with an error) when the skeleton lacks it.
    float GetAnimationDuration(const std::string& id) const;

    // The shipped data over the "client" character's skeleton (defaults where the file is silent).
    static const ClientAnimationData& Default();
    // The animator the client views run: data/views/ClientAnimator.json.
    static std::shared_ptr<const engine::animation::AnimatorControllerData> Controller();
};

// The head track, from the client's status effects.
class HeadAnimations {
public:
    HeadAnimations(Client* client, const ClientAnimationData* data,
                   engine::animation::SkeletonAnimation* skeleton);
    ~HeadAnimations() { Dispose(); }
    void Dispose();
    // The head animation the client's mood asks for.
    const std::string& WantedAnimation() const;

private:
    void UpdateHead();

    Voredude::StatusEffects::StatusEffectsComponent* _statusEffects = nullptr;
    const ClientAnimationData* _data = nullptr;
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    engine::ScopedConnection _added, _removed;
};

class IClientAnimationBehaviour {
public:
    virtual ~IClientAnimationBehaviour() = default;
    virtual void Setup(Client* client, engine::animation::SkeletonAnimation* skeleton) = 0;
};

class ClientAnimationBehaviour : public engine::animation::StateMachineBehaviour,
                                 public IClientAnimationBehaviour {
public:
    void Setup(Client* client, engine::animation::SkeletonAnimation* skeleton) override {
        _client = client;
        _skeleton = skeleton;
    }
    engine::animation::SkeletonAnimation* Skeleton() const { return _skeleton; }
    Client* GetClient() const { return _client; }

private:
    Client* _client = nullptr;
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
};

// {"type": "ClientAnimationSetter", "animation": name, "track": 0, "loop": true, "timeScale": 1};
// "animation" may instead name a field of the animation data ("data": "jumpingCheer").
class ClientAnimationSetter : public ClientAnimationBehaviour {
public:
    std::string _animationName;
    int _track = Tracks::Body;
    bool _loop = true;
    float _timeScale = 1;
    void OnStateEnter(engine::animation::Animator& animator) override;
};

// The kit's idle/walk choice on the body track, named by the client animation data.
class ClientMovementSetup : public engine::animation::StateMachineBehaviour,
                            public IClientAnimationBehaviour {
public:
    static constexpr int BodyTrackIndex = Tracks::Body;
    const ClientAnimationData* _data = nullptr;
    void Setup(Client* client, engine::animation::SkeletonAnimation* skeleton) override;
    void OnStateUpdate(engine::animation::Animator& animator, float deltaTime) override;
    Gameplay::View::ClientMovementAnimations& Movement() { return _movement; }

private:
    Gameplay::View::ClientMovementAnimations _movement;
};

class ClientAnimations : public Gameplay::View::StateMachineReplicator<ClientState> {
public:
    // Designer fields.
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    const ClientAnimationData* _data = nullptr;
    Gameplay::Animations::CarrierArmsAnimator* _armsAnimator = nullptr;

    void Setup(Client* client);
    void Dispose();
    HeadAnimations* GetHeadAnimations() const { return _headAnimations.get(); }

protected:
    void OnDestroy() override { Dispose(); }

private:
    std::unique_ptr<HeadAnimations> _headAnimations;
    Client* _client = nullptr;
};

// Adds "ClientAnimationSetter" and "ClientMovementSetup" to the animator's registry (once).
void RegisterClientAnimationBehaviours();

}  // namespace Voredude::Gameplay::Clients::View

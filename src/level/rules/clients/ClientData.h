#pragma once
// A client template's designer values, and the remote record that overrides two of them for
// every client of the level. All clients of one template share one ClientData.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace Voredude::Gameplay::Clients {

// The celebration animations of a client: their ids and how long each one plays.
struct ClientAnimationData {
    std::string JumpingCheer = "body/celebrate";
    std::string ThumbsUpCheer = "body/like";
    std::string DancingCheer = "body/dancing";
    // Seconds per animation id; an id without an entry plays for DefaultDuration.
    std::map<std::string, float> Durations;
    float DefaultDuration = 1.0f;

    float DurationOf(const std::string& animationId) const;
};

// Remote key "Client". When present both values replace the template's (no per-field
// fallback: a member missing from the record takes the record's own default).
struct ClientRemoteData {
    static constexpr const char* RemoteKey = "Client";
    float BasePatience = 20;
    float CheckoutSpeedMultiplier = 1;

    // Throws std::runtime_error naming the member that is of the wrong kind.
    static ClientRemoteData FromJson(const nlohmann::json& data);
};

class ClientData {
public:
    float OwnerReturnTimeTolerance = 20;
    float Speed = 2;
    float PostCheckInSpeedMultiplier = 1.5f;
    ClientAnimationData AnimationData;

    // The template's own patience and check-out speed, read through the remote record.
    void SetBasePatience(float value) { _basePatience = value; }
    void SetPostCheckOutSpeedMultiplier(float value) { _postCheckOutSpeedMultiplier = value; }
    float BasePatience() const { return _remote ? _remote->BasePatience : _basePatience; }
    float PostCheckOutSpeedMultiplier() const {
        return _remote ? _remote->CheckoutSpeedMultiplier : _postCheckOutSpeedMultiplier;
    }

    // Attaches (or with none, detaches) the level's remote record.
    void SetRemoteData(std::optional<ClientRemoteData> remote) { _remote = std::move(remote); }
    const std::optional<ClientRemoteData>& RemoteData() const { return _remote; }

    // Designer form: { "OwnerReturnTimeTolerance", "BasePatience", "Speed",
    // "PostCheckInSpeedMultiplier", "PostCheckOutSpeedMultiplier": numbers, "AnimationData":
    // { "JumpingCheer", "ThumbsUpCheer", "DancingCheer": ids, "Durations": { id: seconds } } },
    // every field optional. Throws std::runtime_error naming a field of the wrong kind or a
    // negative value.
    static ClientData FromJson(const nlohmann::json& data);

private:
    float _basePatience = 30;
    float _postCheckOutSpeedMultiplier = 1.5f;
    std::optional<ClientRemoteData> _remote;
};

}  // namespace Voredude::Gameplay::Clients

/*
 * Turns designer and remote JSON into client values, refusing numbers outside fixed limits. Both
 * FromJson methods start from a default-built record and pass the current member as the fallback,
 * so an absent field keeps its initialiser from the header. Errors leave as std::runtime_error,
 * and the nested blocks put their own name in front as the error passes through. DurationOf then
 * answers from the durations loaded here.
 */
#include "level/rules/clients/ClientData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/JsonNumbers.h"

namespace Voredude::Gameplay::Clients {

namespace {

constexpr double kMinSpeed = 0.05, kMaxSpeed = 100;
constexpr double kMinMultiplier = 0.05, kMaxMultiplier = 20;
// kMinPatience limits only the two BasePatience fields. The return tolerance shares kMaxSeconds
// but may be 0, as may animation durations.
constexpr double kMinPatience = 1, kMaxSeconds = 3600, kMaxAnimationSeconds = 60;

// Each number within what play can use: 0 for a speed or a patience would stall the level or
// divide by zero.
float ReadNumber(const nlohmann::json& data, const char* field, float fallback, double min, double max) {
    return static_cast<float>(engine::CheckedNumber(data, field, fallback, min, max));
}

// Only an absent key gives the fallback. A key present with null is not a string, so it throws.
std::string ReadText(const nlohmann::json& data, const char* field, const std::string& fallback) {
    if (!data.contains(field)) return fallback;
    const nlohmann::json& value = data.at(field);
    if (!value.is_string()) throw std::runtime_error(std::string(field) + ": expected a text");
    return value.get<std::string>();
}

}  // namespace

// Uses find, so asking for an unknown id adds no entry. A stored 0 is returned as 0 and does not
// fall back to DefaultDuration.
float ClientAnimationData::DurationOf(const std::string& animationId) const {
    auto found = Durations.find(animationId);
    return found != Durations.end() ? found->second : DefaultDuration;
}

// For example, { "BasePatience": 45 } gives 45 and a check-out multiplier of 1. Once attached,
// that 1 also replaces the template's own 1.5.
ClientRemoteData ClientRemoteData::FromJson(const nlohmann::json& data) {
    if (!data.is_object()) throw std::runtime_error("Client: expected an object");
    ClientRemoteData remote;
    remote.BasePatience = ReadNumber(data, "BasePatience", remote.BasePatience, kMinPatience, kMaxSeconds);
    remote.CheckoutSpeedMultiplier = ReadNumber(
        data, "CheckoutSpeedMultiplier", remote.CheckoutSpeedMultiplier, kMinMultiplier, kMaxMultiplier);
    return remote;
}

ClientData ClientData::FromJson(const nlohmann::json& data) {
    if (!data.is_object()) throw std::runtime_error("expected an object");
    ClientData result;
    result.OwnerReturnTimeTolerance =
        ReadNumber(data, "OwnerReturnTimeTolerance", result.OwnerReturnTimeTolerance, 0, kMaxSeconds);
    result._basePatience = ReadNumber(data, "BasePatience", result._basePatience, kMinPatience, kMaxSeconds);
    result.Speed = ReadNumber(data, "Speed", result.Speed, kMinSpeed, kMaxSpeed);
    result.PostCheckInSpeedMultiplier =
        ReadNumber(data, "PostCheckInSpeedMultiplier", result.PostCheckInSpeedMultiplier, kMinMultiplier,
                   kMaxMultiplier);
    result._postCheckOutSpeedMultiplier =
        ReadNumber(data, "PostCheckOutSpeedMultiplier", result._postCheckOutSpeedMultiplier, kMinMultiplier,
                   kMaxMultiplier);
    if (data.contains("AnimationData")) {
        const nlohmann::json& animation = data.at("AnimationData");
        if (!animation.is_object()) throw std::runtime_error("AnimationData: expected an object");
        ClientAnimationData& a = result.AnimationData;
        // Errors from this block gain their parent's name: a number under "JumpingCheer" ends as
        // "AnimationData.JumpingCheer: expected a text".
        try {
            a.JumpingCheer = ReadText(animation, "JumpingCheer", a.JumpingCheer);
            a.ThumbsUpCheer = ReadText(animation, "ThumbsUpCheer", a.ThumbsUpCheer);
            a.DancingCheer = ReadText(animation, "DancingCheer", a.DancingCheer);
            a.DefaultDuration =
                ReadNumber(animation, "DefaultDuration", a.DefaultDuration, 0, kMaxAnimationSeconds);
            if (animation.contains("Durations")) {
                const nlohmann::json& durations = animation.at("Durations");
                // Thrown outside the inner try, so the "Durations." prefix is not added to a
                // message that already begins with that name.
                if (!durations.is_object()) throw std::runtime_error("Durations: expected an object");
                try {
                    for (auto it = durations.begin(); it != durations.end(); ++it) {
                        // The key comes from the object being walked, so the entry exists and the
                        // fallback 0 is only a filler.
                        a.Durations[it.key()] =
                            ReadNumber(durations, it.key().c_str(), 0, 0, kMaxAnimationSeconds);
                    }
                } catch (const std::runtime_error& e) {
                    throw std::runtime_error(std::string("Durations.") + e.what());
                }
            }
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(std::string("AnimationData.") + e.what());
        }
    }
    return result;
}

}  // namespace Voredude::Gameplay::Clients

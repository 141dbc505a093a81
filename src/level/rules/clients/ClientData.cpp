#include "level/rules/clients/ClientData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Voredude::Gameplay::Clients {

namespace {

float ReadNumber(const nlohmann::json& data, const char* field, float fallback, bool mayBeNegative = false) {
    if (!data.contains(field)) return fallback;
    const nlohmann::json& value = data.at(field);
    if (!value.is_number()) throw std::runtime_error(std::string(field) + ": expected a number");
    const float number = value.get<float>();
    if (!mayBeNegative && number < 0) throw std::runtime_error(std::string(field) + ": must not be negative");
    return number;
}

std::string ReadText(const nlohmann::json& data, const char* field, const std::string& fallback) {
    if (!data.contains(field)) return fallback;
    const nlohmann::json& value = data.at(field);
    if (!value.is_string()) throw std::runtime_error(std::string(field) + ": expected a text");
    return value.get<std::string>();
}

}  // namespace

float ClientAnimationData::DurationOf(const std::string& animationId) const {
    auto found = Durations.find(animationId);
    return found != Durations.end() ? found->second : DefaultDuration;
}

ClientRemoteData ClientRemoteData::FromJson(const nlohmann::json& data) {
    if (!data.is_object()) throw std::runtime_error("Client: expected an object");
    ClientRemoteData remote;
    remote.BasePatience = ReadNumber(data, "BasePatience", remote.BasePatience);
    remote.CheckoutSpeedMultiplier =
        ReadNumber(data, "CheckoutSpeedMultiplier", remote.CheckoutSpeedMultiplier);
    return remote;
}

ClientData ClientData::FromJson(const nlohmann::json& data) {
    if (!data.is_object()) throw std::runtime_error("expected an object");
    ClientData result;
    result.OwnerReturnTimeTolerance =
        ReadNumber(data, "OwnerReturnTimeTolerance", result.OwnerReturnTimeTolerance);
    result._basePatience = ReadNumber(data, "BasePatience", result._basePatience);
    result.Speed = ReadNumber(data, "Speed", result.Speed);
    result.PostCheckInSpeedMultiplier =
        ReadNumber(data, "PostCheckInSpeedMultiplier", result.PostCheckInSpeedMultiplier);
    result._postCheckOutSpeedMultiplier =
        ReadNumber(data, "PostCheckOutSpeedMultiplier", result._postCheckOutSpeedMultiplier);
    if (data.contains("AnimationData")) {
        const nlohmann::json& animation = data.at("AnimationData");
        if (!animation.is_object()) throw std::runtime_error("AnimationData: expected an object");
        ClientAnimationData& a = result.AnimationData;
        try {
            a.JumpingCheer = ReadText(animation, "JumpingCheer", a.JumpingCheer);
            a.ThumbsUpCheer = ReadText(animation, "ThumbsUpCheer", a.ThumbsUpCheer);
            a.DancingCheer = ReadText(animation, "DancingCheer", a.DancingCheer);
            a.DefaultDuration = ReadNumber(animation, "DefaultDuration", a.DefaultDuration);
            if (animation.contains("Durations")) {
                const nlohmann::json& durations = animation.at("Durations");
                if (!durations.is_object()) throw std::runtime_error("Durations: expected an object");
                for (auto it = durations.begin(); it != durations.end(); ++it) {
                    if (!it.value().is_number() || it.value().get<float>() < 0)
                        throw std::runtime_error("Durations." + it.key() + ": expected seconds");
                    a.Durations[it.key()] = it.value().get<float>();
                }
            }
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(std::string("AnimationData.") + e.what());
        }
    }
    return result;
}

}  // namespace Voredude::Gameplay::Clients

#pragma once
// Easing functions: the classic Penner set, on a normalised time (0 at the start of a loop,
// 1 at its end). The enumeration keeps the order (and numbers) designers know from the
// tweening library the game was tuned with, so eases stored as numbers in data stay valid.
#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease {
    Unset = 0,  // the default ease (OutQuad)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Overshoot of the Back eases and amplitude of the Elastic ones.
inline constexpr float kDefaultOvershoot = 1.70158f;
// The ease a tween gets unless told otherwise; sequences default to Linear.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value at normalised time t (0..1). overshootOrAmplitude: Back overshoot or
// Elastic amplitude; period: Elastic period (0 picks 0.3, or 0.45 for InOutElastic).
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);

// "OutQuad" <-> Ease::OutQuad, for designer data.
const char* EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine::tween

#pragma once
// The "Scale" processor: multiplies a control value by its `factor` (1 when not given). The mouse
// wheel reports one unit per notch; the map's zoom reads it scaled to a pinch's pixels.
#include "engine/input/InputProcessor.h"

namespace Voredude::Input {

class ScaleProcessor : public engine::input::InputProcessorOf<float> {
public:
    explicit ScaleProcessor(float factor = 1) : _factor(factor) {}
    float Process(float value, const engine::input::InputControl* control) override;

private:
    float _factor;
};

}  // namespace Voredude::Input

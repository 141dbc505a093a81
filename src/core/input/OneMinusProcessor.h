#pragma once
// The "OneMinus" processor: turns a control value v into 1 - v (so a held button reads 0).
#include "engine/input/InputProcessor.h"

namespace Voredude::Input {

class OneMinusProcessor : public engine::input::InputProcessorOf<float> {
public:
    float Process(float value, const engine::input::InputControl* control) override;
};

}  // namespace Voredude::Input

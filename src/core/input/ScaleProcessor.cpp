/*
 * Multiplies a control value by a factor fixed at construction.
 */
#include "core/input/ScaleProcessor.h"

namespace Voredude::Input {

float ScaleProcessor::Process(float value, const engine::input::InputControl* /*control*/) {
    return value * _factor;
}

}  // namespace Voredude::Input

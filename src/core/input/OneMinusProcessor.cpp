/*
 * Inverts a control value: 1 becomes 0, and 0.25 becomes 0.75.
 */
#include "core/input/OneMinusProcessor.h"

namespace Voredude::Input {

float OneMinusProcessor::Process(float value, const engine::input::InputControl* /*control*/) {
    return 1.0f - value;
}

}  // namespace Voredude::Input

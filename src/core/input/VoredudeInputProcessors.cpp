/*
 * Makes OneMinusProcessor available to the input system under the name that action descriptions
 * use for it.
 */
#include "core/input/VoredudeInputProcessors.h"

#include "core/input/OneMinusProcessor.h"
#include "engine/input/InputProcessor.h"

namespace Voredude::Input {

void VoredudeInputProcessors::RegisterCustomProcessors() {
    engine::input::InputProcessors::Register<OneMinusProcessor>("OneMinus");
}

}  // namespace Voredude::Input

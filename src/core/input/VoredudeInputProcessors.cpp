#include "core/input/VoredudeInputProcessors.h"

#include "core/input/OneMinusProcessor.h"
#include "core/input/ScaleProcessor.h"
#include "engine/input/InputProcessor.h"

namespace Voredude::Input {

void VoredudeInputProcessors::RegisterCustomProcessors() {
    engine::input::InputProcessors::Register<OneMinusProcessor>("OneMinus");
    engine::input::InputProcessors::Register("Scale", [](const engine::input::InputParameters& parameters) {
        auto factor = parameters.find("factor");
        return std::make_unique<ScaleProcessor>(factor == parameters.end() ? 1.0f : factor->second);
    });
}

}  // namespace Voredude::Input

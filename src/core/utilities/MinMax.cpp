/*
 * Holds the MinMax members that need the engine's random generator and formatter, which keeps
 * those includes out of the header.
 */
#include "core/utilities/MinMax.h"

#include "engine/core/Format.h"
#include "engine/core/Random.h"

namespace Voredude::Utilities {

float MinMax::Random() const {
    return engine::Random::Default().Range(Min, Max);
}

std::string MinMax::ToString() const {
    return engine::Format("(Min: {0} Max: {1})", Min, Max);
}

}  // namespace Voredude::Utilities

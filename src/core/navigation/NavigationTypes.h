#pragma once
// The range and stat types the navigation and camera code name unqualified.
#include "core/Stat.h"
#include "core/utilities/MinMax.h"

namespace Voredude::Navigation {
using Voredude::Stat;
using Voredude::Utilities::MinMax;
}  // namespace Voredude::Navigation

#pragma once

namespace Voredude::Gameplay {

// Anything a fill meter view can show: the fill from 0 (empty) to 1 (full).
class IHasMeter {
public:
    virtual ~IHasMeter() = default;
    virtual float Ratio() const = 0;
};

}  // namespace Voredude::Gameplay

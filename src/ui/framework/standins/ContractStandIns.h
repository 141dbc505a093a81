#pragma once
// Stand-ins for the cost label, the cost text and the advertisement service, which the economy
// and advertising subsystems own and have not built yet. They work on the real wallet types and
// offer only the operations the cost and reward buttons call. The views reach them through
// ViewKitContracts.h, the one place to point at the real types when they land.
#include <functional>
#include <string>

#include "economy/currencies/Cost.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Text;
}

namespace Voredude::ViewKitStandIns {

class CurrencyStringExtensions {
public:
    // "500 coins 3 gems": each entry's amount and currency id.
    static std::string ToStringLiteral(const Currencies::Cost& cost);
};

// Shows a cost on a label: the sprite tag and amount of each entry, or "Free".
class CostLabel : public engine::Behaviour {
public:
    void Set(const Currencies::Cost& cost);
    engine::ui::Text* _text = nullptr;
};

// No service stands behind this yet: callers find none registered and skip the advertisement.
class IAdvertisementService {
public:
    virtual ~IAdvertisementService() = default;
    virtual void ShowRewardedAd(const std::string& placementId, std::function<void()> completed,
                                std::function<void()> failed, bool bypassCooldown) = 0;
};

}  // namespace Voredude::ViewKitStandIns

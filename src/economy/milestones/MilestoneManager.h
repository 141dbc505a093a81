#pragma once
// Queries over a pet shop's track, and the pet-appearance milestones it gets from the shop's
// remote appearance list.
#include <string>
#include <vector>

#include "economy/milestones/PetShopMilestone.h"

namespace Voredude::Gameplay::Pets {
class IPetAppearanceFactory;
}

namespace Voredude::Idle::Milestones {

class MilestoneManager {
public:
    // Appends one milestone per entry of the shop's remote appearance list (none without a
    // list), after taking out the appearance milestones of an earlier load of the shop.
    static void SetPetAppearanceMilestones(const Gameplay::Pets::IPetAppearanceFactory& factory,
                                           const std::string& petShopKey, MilestoneTrack& track);

    template <typename T>
    static std::vector<T*> GetMilestonesOfType(const MilestoneTrack& milestones) {
        std::vector<T*> out;
        for (const auto& m : milestones) {
            if (auto* typed = dynamic_cast<T*>(m.get())) out.push_back(typed);
        }
        return out;
    }
    // The gift of the first gift milestone at that level.
    static bool TryGetGift(const MilestoneTrack* milestones, int level, std::shared_ptr<Rewards::Gift>& gift);
    // The gift of the first gift milestone whose gift has that key.
    static bool TryGetGift(const MilestoneTrack* milestones, const std::string& id,
                           std::shared_ptr<Rewards::Gift>& gift);
    // The milestones in the block of `range` levels that holds `level` (for 10: 1..10, 11..20).
    static std::vector<PetShopMilestone*> GetMilestonesInRange(const MilestoneTrack& milestones, int level,
                                                               int range);
};

}  // namespace Voredude::Idle::Milestones

/*
 * Fills a shop's track with pet appearances and answers questions about it by walking it from
 * front to back. The track is not sorted, so "first" means first added, not lowest level. The raw
 * pointers handed out belong to the track and hold only while it keeps those milestones.
 */
#include "economy/milestones/MilestoneManager.h"

#include <algorithm>

#include "economy/rewards/Gift.h"
#include "engine/core/Log.h"
#include "level/rules/pets/appearances/IPetAppearanceFactory.h"

namespace Voredude::Idle::Milestones {

void MilestoneManager::SetPetAppearanceMilestones(const Gameplay::Pets::IPetAppearanceFactory& factory,
                                                  const std::string& petShopKey, MilestoneTrack& track) {
    // A shop loaded again in one run starts from its designer milestones, not from two copies.
    std::erase_if(track,
                  [](const auto& m) { return m && m->Type() == PetShopMilestone::MilestoneType::PET; });
    auto list = factory.GetPetShopAppearancesData(petShopKey);
    // The earlier appearance milestones are already gone at this point, so a shop whose list has
    // disappeared does not keep stale ones.
    if (!list) return;
    for (const auto& record : *list) {
        auto appearance = factory.GetAppearance(record.Id);
        track.push_back(std::make_shared<PetAppearanceMilestone>(appearance.PetIcon, appearance.LockedIcon,
                                                                 record.UnlockedAtLevel));
    }
}

bool MilestoneManager::TryGetGift(const MilestoneTrack* milestones, int level,
                                  std::shared_ptr<Rewards::Gift>& gift) {
    gift = nullptr;
    if (!milestones) {
        engine::Log::Error("Group cannot be null!");
        return false;
    }
    for (auto* milestone : GetMilestonesOfType<GiftMilestone>(*milestones)) {
        if (milestone->UnlockLevel() == level) {
            gift = milestone->Gift();
            // The first gift milestone at the level decides: if its gift is null the answer is
            // false, even if another one at the same level has a gift. The lookup by key below
            // passes over null gifts and goes on.
            return gift != nullptr;
        }
    }
    return false;
}

bool MilestoneManager::TryGetGift(const MilestoneTrack* milestones, const std::string& id,
                                  std::shared_ptr<Rewards::Gift>& gift) {
    gift = nullptr;
    if (!milestones) return false;
    for (auto* milestone : GetMilestonesOfType<GiftMilestone>(*milestones)) {
        if (milestone->Gift() && milestone->Gift()->Key() == id) {
            gift = milestone->Gift();
            return true;
        }
    }
    return false;
}

std::vector<PetShopMilestone*> MilestoneManager::GetMilestonesInRange(const MilestoneTrack& milestones,
                                                                      int level, int range) {
    std::vector<PetShopMilestone*> out;
    if (range <= 0) return out;
    const int k = level / range;
    int first, last;
    // A multiple of the range closes its block and does not open the next. With range 10, level 20
    // gives 11 to 20, where the other branch would give 21 to 30; level 23 has k = 2 and gives 21
    // to 30.
    if (level % range == 0) {
        first = level - range + 1;
        last = level;
    } else {
        first = k * range + 1;
        last = (k + 1) * range;
    }
    for (const auto& m : milestones) {
        if (m && m->UnlockLevel() >= first && m->UnlockLevel() <= last) out.push_back(m.get());
    }
    return out;
}

}  // namespace Voredude::Idle::Milestones

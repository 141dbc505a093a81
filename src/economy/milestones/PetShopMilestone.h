#pragma once
// The track of a pet shop: milestones on its level numbers, gifts and pet appearances, in the
// order they were added (not sorted). The pet shop's data holds its track; it is filled again
// at every load of the shop.
#include <memory>
#include <string>
#include <vector>

namespace Voredude::Idle::Rewards {
class Gift;
}

namespace Voredude::Idle::Milestones {

class PetShopMilestone {
public:
    enum class MilestoneType { NONE = 0, GIFT = 1, PET = 2 };

    explicit PetShopMilestone(int unlockLevel) : _unlockLevel(unlockLevel) {}
    virtual ~PetShopMilestone() = default;
    int UnlockLevel() const { return _unlockLevel; }
    virtual MilestoneType Type() const { return MilestoneType::NONE; }
    bool operator<(const PetShopMilestone& other) const { return _unlockLevel < other._unlockLevel; }

private:
    int _unlockLevel;
};

class GiftMilestone final : public PetShopMilestone {
public:
    GiftMilestone(std::shared_ptr<Rewards::Gift> gift, int unlockLevel)
        : PetShopMilestone(unlockLevel), _gift(std::move(gift)) {}
    const std::shared_ptr<Rewards::Gift>& Gift() const { return _gift; }
    MilestoneType Type() const override { return MilestoneType::GIFT; }

private:
    std::shared_ptr<Rewards::Gift> _gift;
};

class PetAppearanceMilestone final : public PetShopMilestone {
public:
    PetAppearanceMilestone(std::string petIcon, std::string lockedIcon, int unlockLevel)
        : PetShopMilestone(unlockLevel), _petIcon(std::move(petIcon)), _lockedIcon(std::move(lockedIcon)) {}
    const std::string& PetIcon() const { return _petIcon; }
    const std::string& LockedIcon() const { return _lockedIcon; }
    MilestoneType Type() const override { return MilestoneType::PET; }

private:
    std::string _petIcon;
    std::string _lockedIcon;
};

// One pet shop's milestones.
using MilestoneTrack = std::vector<std::shared_ptr<PetShopMilestone>>;

}  // namespace Voredude::Idle::Milestones

#pragma once
// The text of a day's rewards on its card: one reward by name ("100 Coins", a gift's name), two
// or more as pictures and amounts, currencies first. Calls share one list and builder and are
// made from the main thread only.
#include <string>
#include <vector>

namespace Voredude::Idle::Rewards {
class IReward;
}
namespace Voredude::Idle::DailyLoginBonus {
class DailyLoginReward;
}

namespace Voredude::Idle::UI::DailyLoginBonus {

class DailyBonusLabelSolver {
public:
    // Currency rewards before the others; the calendar order stays among equals.
    class LabelSorter {
    public:
        int Compare(const Rewards::IReward* x, const Rewards::IReward* y) const;
    };

    static std::string GenerateLabelText(const Idle::DailyLoginBonus::DailyLoginReward& dailyReward);
    static std::string FormatSingleReward(Rewards::IReward* reward);
    // Of the shared list.
    static std::string FormatRewardCombo();

    static const LabelSorter Sorter;

private:
    static std::vector<Rewards::IReward*>& SharedRewards();
};

}  // namespace Voredude::Idle::UI::DailyLoginBonus

// The fill of the map's level progress bar: blocks of ten levels, the first of a block empty,
// the last full.
#include <gtest/gtest.h>

#include "ui/idle/IdleHudWidgets.h"

using Voredude::UI::PlayerProgressionUI;

TEST(ProgressionBar, TheFillFollowsTheLevelInsideItsBlockOfTen) {
    const struct {
        int index;
        float ratio;
    } cases[] = {{0, 0.0f},  {1, 0.2f},  {2, 0.3f},  {8, 0.9f}, {9, 1.0f},
                 {10, 0.0f}, {11, 0.2f}, {19, 1.0f}, {25, 0.6f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(PlayerProgressionUI::GetRatio(c.index), c.ratio) << c.index;
    // Without a block size the bar stays empty rather than dividing by nothing.
    EXPECT_FLOAT_EQ(PlayerProgressionUI::GetRatio(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(PlayerProgressionUI::GetRatio(5, 0), 0.0f);
}

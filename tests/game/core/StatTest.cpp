#include <gtest/gtest.h>

#include <vector>

#include "core/Stat.h"

namespace {

using Voredude::Stat;
using Voredude::Utilities::MinMax;

TEST(Stat, BonusesMoveTheMultiplierAndOnlyTheValueIsClamped) {
    enum class Op { Add, Remove, Reset, SetBase };
    struct Step {
        Op op;
        float arg;
        float value;
        float multiplier;
    };
    // Base 10, range 0..12.
    const std::vector<Step> steps = {
        {Op::Add, 0.5f, 12, 1.5f},     // 15 clamped to the top
        {Op::Remove, 0.5f, 10, 1.0f},  // back to the base
        {Op::Remove, 1.5f, 0, -0.5f},  // -5 clamped to the bottom; the multiplier goes below 0
        {Op::Reset, 0, 10, 1.0f},      //
        {Op::Add, 0.25f, 12, 1.25f},   // 12.5 clamped
        {Op::Add, 0.25f, 12, 1.5f},    // bonuses add up, they are not multiplied
        {Op::SetBase, 4, 6, 1.5f},     // the multiplier applies to a new base too
        {Op::Remove, 1.5f, 0, 0.0f},   // a multiplier of 0
    };
    Stat stat(10, MinMax(0, 12));
    EXPECT_EQ(stat.Value(), 10);
    EXPECT_EQ(stat.Multiplier(), 1);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& s = steps[i];
        switch (s.op) {
            case Op::Add:
                stat.AddBonus(s.arg);
                break;
            case Op::Remove:
                stat.RemoveBonus(s.arg);
                break;
            case Op::Reset:
                stat.ResetBonus();
                break;
            case Op::SetBase:
                stat.SetBaseValue(s.arg);
                break;
        }
        EXPECT_FLOAT_EQ(stat.Value(), s.value);
        EXPECT_FLOAT_EQ(stat.Multiplier(), s.multiplier);
    }
    EXPECT_EQ(stat.BaseValue(), 4);
}

TEST(Stat, EveryChangeCallRaisesTheNewValueEvenWithoutAChange) {
    Stat stat(10, MinMax(0, 12));
    std::vector<float> seen;
    stat.OnValueChanged.Connect([&](float v) { seen.push_back(v); });
    stat.ResetBonus();  // no bonus active
    stat.SetBaseValue(10);
    stat.AddBonus(0.5f);
    stat.AddBonus(0.5f);  // still clamped at 12
    stat.RemoveBonus(1.0f);
    EXPECT_EQ(seen, (std::vector<float>{10, 10, 12, 12, 10}));
}

}  // namespace

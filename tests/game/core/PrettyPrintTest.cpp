/*
 * Checks the helpers that wrap text in colour and bold markup, and how a floating-point colour
 * becomes six hex digits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/PrettyPrint.h"

namespace {

using ZizivodiVuruv::Logging::PrettyPrint;

TEST(PrettyPrint, NamedColoursAndBold) {
    EXPECT_EQ(PrettyPrint::Red("a"), "<color=#FF0000>a</color>");
    EXPECT_EQ(PrettyPrint::Green("b"), "<color=#00FF00>b</color>");
    EXPECT_EQ(PrettyPrint::Yellow("c"), "<color=#FFEB04>c</color>");
    // Helpers nest from the inside out, so the outer call supplies the outer tag.
    EXPECT_EQ(PrettyPrint::Bold(PrettyPrint::Green("Connected")), "<b><color=#00FF00>Connected</color></b>");
    EXPECT_EQ(PrettyPrint::Green("b"), "<color=#00FF00>b</color>") << "a cached colour gives the same text";
}

TEST(PrettyPrint, PaintRoundsEachChannelToUpperCaseHex) {
    struct Case {
        engine::Color colour;
        const char* hex;
    };
    // Each channel is multiplied by 255 and rounded: 0.2 gives 51, hex 33, and 0.04 gives 10.2,
    // which becomes 10 and is padded to 0A.
    const std::vector<Case> cases = {
        {{0.2f, 0.4f, 0.6f}, "336699"},
        {{0.5f, 0.0f, 1.0f}, "8000FF"},        // 127.5 rounds to the even 128
        {{1.5f, -0.5f, 0.04f}, "FF000A"},      // out-of-range channels are clamped
        {{0.0f, 0.0f, 0.0f, 0.0f}, "000000"},  // alpha is not written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(PrettyPrint::Paint("x", c.colour), std::string("<color=#") + c.hex + ">x</color>");
    }
}

}  // namespace

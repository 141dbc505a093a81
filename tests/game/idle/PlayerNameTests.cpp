// A typed player name as the idle player manager saves it: plain text, trimmed, cut to the
// field's length; nothing when only blanks, tags or the default marker are left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idle/playing/IdlePlayerManager.h"

using Voredude::Idle::Playing::IdlePlayerManager;

TEST(PlayerName, ATypedNameIsSavedAsPlainTrimmedText) {
    struct Case {
        std::string typed, saved;
    };
    const std::vector<Case> cases = {
        {"Ada", "Ada"},
        {"  Ada  ", "Ada"},
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},
        {"<b>Rex</b>", "bRex/b"},    // no tags in the texts it is shown in
        {"{PlayerName}", ""},        // nor placeholders; what is left is the default marker
        {"PlayerName", ""},          // the marker of "no name given" is no name
        {"Ann\nBell\t", "AnnBell"},  // control characters dropped
        {"Bad\xFF"
         "Byte",
         "BadByte"},  // invalid UTF-8 dropped
        {"   ", ""},
        {"", ""},
        {"Maximilian Alexander", "Maximilian Alexa"},  // 16 characters
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},  // 17 two-byte letters: 16 kept, whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(IdlePlayerManager::CleanPlayerName(c.typed), c.saved);
    }
}

// The testers' small widgets: the corner triple press, the build-information text.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "qatools/widgets/BuildInfo.h"
#include "qatools/widgets/TripleTouchDisable.h"

namespace {

using QAToolsPanel::TripleTouchDisable;

TEST(TripleTouchDisable, ThreeCornerPressesWithinTheWindowFlipTheObjects) {
    engine::Engine engine;
    auto* host = engine::GameObject::Create("host");
    auto* target = engine::GameObject::Create("target");
    auto* toggle = host->AddComponent<TripleTouchDisable>();
    toggle->objectsToToggle.push_back(target);
    // On this screen the tolerance row puts the limit at 100 across and 200 up, a tenth of each
    // side. A press must be near an edge in both directions: {500, 10} is close in y but not in x,
    // so it does not count. The presses of a series may be in different corners.
    const engine::Vector2 screen{1000, 2000};
    struct Press {
        engine::Vector2 at;
        double time;
        bool flips;
        // A flip sets the count back to 0. A press that comes too late counts as the first of a
        // new series, which is why the 0.6 s row ends at 1 and not at 0.
        int countAfter;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
    };
    const Case cases[] = {
        {"0.2 s apart, then a fourth starts a new series",
         {{{10, 10}, 10.0, false, 1},
          {{990, 10}, 10.2, false, 2},
          {{10, 1990}, 10.4, true, 0},
          {{10, 10}, 10.5, false, 1}}},
        {"0.3 s apart: the third is 0.6 s after the first",
         {{{10, 10}, 20.0, false, 1}, {{10, 10}, 20.3, false, 2}, {{10, 10}, 20.6, false, 1}}},
        {"exactly at the tolerance is in the corner",
         {{{100, 200}, 30.0, false, 1}, {{100, 200}, 30.1, false, 2}, {{900, 1800}, 30.2, true, 0}}},
        {"the middle of an edge is no corner", {{{500, 10}, 40.0, false, 0}, {{10, 1000}, 40.1, false, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row leaves a count of 1, which would otherwise carry over into the next.
        toggle->ResetCount();
        for (const auto& p : c.presses) {
            // The target keeps its state from row to row, so a flip is seen as a change from the
            // state just before the press, not as a fixed value.
            const bool before = target->ActiveSelf();
            EXPECT_EQ(toggle->Press(p.at, screen, p.time), p.flips);
            EXPECT_EQ(target->ActiveSelf() != before, p.flips);
            EXPECT_EQ(toggle->TouchCount(), p.countAfter);
        }
    }
}

TEST(BuildInfo, TheTextListsTheManifestsEntriesThatAreThere) {
    using QATools::BuildInfo;
    struct Case {
        const char* name;
        std::optional<std::string> manifest;
        std::string expected;
    };
    const std::string y = "<color=yellow>";
    // Without a manifest the text opens with an editor line. With one, a missing key drops its own
    // heading and value, but the blank lines between the groups remain: an empty object still ends
    // in three of them. The build number is a JSON number and prints like the texts.
    const Case cases[] = {
        {"no manifest", std::nullopt, "\nEngine Editor\n\nApp Version:\n" + y + "1.2.3</color>\n\n"},
        {"every key but the environment",
         R"({"cloudBuildTargetName":"linux","buildNumber":7,"buildId":"b7","buildStartTime":"now",
             "projectId":"p","bundleId":"com.x","engineVersion":"2","xcodeVersion":"-","scmBranch":"main",
             "scmCommitId":"abc"})",
         "\nApp Version:\n" + y + "1.2.3</color>\nBuild Target:\n" + y + "linux</color>\nBuild Number:\n" +
             y + "7</color>\nBuild Id:\n" + y + "b7</color>\nStart Time:\n" + y +
             "now</color>\n\nProject Id:\n" + y + "p</color>\nBundle Id:\n" + y +
             "com.x</color>\nEngine Version:\n" + y + "2</color>\nXCode Version:\n" + y +
             "-</color>\n\nBranch:\n" + y + "main</color>\nCommit:\n" + y + "abc</color>\n\n"},
        {"an empty object", "{}", "\nApp Version:\n" + y + "1.2.3</color>\n\n\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildInfo::Compose(c.manifest, "1.2.3"), c.expected);
    }
    // An absent manifest is a normal case, but one that is present and cannot be used throws: here
    // an array in place of an object, then text that is not JSON.
    EXPECT_THROW(BuildInfo::Compose(std::string("[1, 2]"), "1"), std::runtime_error);
    EXPECT_THROW(BuildInfo::Compose(std::string("{not json"), "1"), std::runtime_error);
}

TEST(BuildInfo, TheLabelsTextIsWorkedOutOnceAndShowsThisBuild) {
    using QATools::BuildInfo;
    // Drops a text kept from earlier in the process, so the first call has to work it out anew.
    BuildInfo::ResetCache();
    auto first = BuildInfo::ShowBuildInfo();
    // The task is already finished when it is returned; the result is read without running any
    // frames.
    ASSERT_TRUE(first.IsSucceeded());
    EXPECT_NE(first.Result().find(BuildInfo::AppVersion()), std::string::npos);
    // The text made without a manifest has no such heading, so finding it shows that a manifest
    // was read.
    EXPECT_NE(first.Result().find("Commit:"), std::string::npos) << "this build wrote its manifest";
    auto second = BuildInfo::ShowBuildInfo();
    EXPECT_EQ(second.Result(), first.Result());
}

}  // namespace

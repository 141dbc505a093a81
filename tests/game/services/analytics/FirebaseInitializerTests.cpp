/*
 * Checks the dependency step that comes before use of the backend: ask for the status, try one
 * repair if it is bad, then switch on push messaging when the answer is good. The initializer
 * keeps its result in static state, so a success is remembered until Forget, which the harness
 * calls for every test. The tests set the status the backend will report, run the check over a few
 * frames, and read the answer from the task, the log and the messaging state.
 */
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"
#include "engine/core/Task.h"
#include "services/analytics/FirebaseInitializer.h"

namespace {

using analytics_test::AnalyticsHarness;
using engine::backend::BackendDependencies;
using engine::backend::BackendMessaging;
using engine::backend::DependencyStatus;
using ZizivodiVuruv::Firebase::FirebaseInitializer;

// Drives the check to its end within ten frames and returns its answer. A remembered success takes
// the same path, so callers can use it for first and repeated checks alike.
bool Check(AnalyticsHarness& harness) {
    auto task = FirebaseInitializer::CheckFirebaseDependencies();
    harness.RunUntil([&] { return task.IsCompleted(); }, 10);
    return task.Result();
}

TEST(FirebaseInitializer, ChecksRepairsOnceAndRemembersASuccess) {
    struct Case {
        const char* name;
        // The first status is what the check finds, the second what it finds after the repair. In
        // the available case no repair is tried and the second does not matter.
        DependencyStatus status, afterFix;
        bool answer;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"available",
         DependencyStatus::Available,
         DependencyStatus::Available,
         true,
         {"[Firebase] Checking dependencies ...", "[Firebase] dependencies ok."}},
        {"repaired",
         DependencyStatus::UnavailableUpdaterequired,
         DependencyStatus::Available,
         true,
         {"[Firebase] Checking dependencies ...", "[KVFirebase] Dependencies not ok, Fixing dependencies ...",
          "[KVFirebase] All Firebase dependencies resolved."}},
        {"missing",
         DependencyStatus::UnavailableMissing,
         DependencyStatus::UnavailableMissing,
         false,
         {"[Firebase] Checking dependencies ...", "[KVFirebase] Dependencies not ok, Fixing dependencies ...",
          "[Firebase] Could not resolve all Firebase dependencies: UnavailableMissing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, because a success remembered from the case before would
        // skip the check. The statuses are set after it, since its constructor resets them.
        AnalyticsHarness harness;
        BackendDependencies::SetStatus(c.status);
        BackendDependencies::SetStatusAfterFix(c.afterFix);
        EXPECT_EQ(Check(harness), c.answer);
        std::vector<std::string> lines;
        for (const auto& e : harness.Log().Entries()) lines.push_back(e.message);
        // The whole log is compared, so an extra line fails the case as surely as a missing one.
        EXPECT_EQ(lines, c.lines);
        // Token registration is switched on by a good answer alone; with dependencies missing it
        // must stay off.
        EXPECT_EQ(BackendMessaging::TokenRegistrationOnInitEnabled(), c.answer);

        // A second check after a success answers at once and logs nothing.
        harness.Log().Clear();
        int checks = BackendDependencies::CheckCount();
        bool again = Check(harness);
        EXPECT_EQ(again, c.answer);
        // Just a success is held to silence and an unchanged check count. After a failure the
        // second answer must still be false, but a new check is allowed.
        if (c.answer) {
            EXPECT_TRUE(harness.Log().Entries().empty());
            EXPECT_EQ(BackendDependencies::CheckCount(), checks);
        }
    }
}

TEST(FirebaseInitializer, PushMessagesAreLoggedAndTokensAreNot) {
    AnalyticsHarness harness;
    // Messages are handled only after a successful check has subscribed to them, so a failure here
    // would make the rest of the test meaningless.
    ASSERT_TRUE(Check(harness));
    BackendMessaging::DeliverToken("secret-registration-token");
    BackendMessaging::DeliverMessage("sender-42");
    EXPECT_FALSE(harness.Log().Contains("secret-registration-token"));
    EXPECT_TRUE(harness.Log().Contains("[Firebase] Received Registration Token"));
    EXPECT_TRUE(harness.Log().Contains("[Firebase] Received a new message from: sender-42"));
    // Subscribed once per process: a second success adds no second handler.
    FirebaseInitializer::Forget();
    // With the success forgotten, this runs the full check again and reaches the point of
    // subscribing a second time.
    ASSERT_TRUE(Check(harness));
    harness.Log().Clear();
    BackendMessaging::DeliverMessage("sender-43");
    // Two handlers would log the same message twice, so the exact count matters and not just its
    // presence.
    EXPECT_EQ(harness.Log().Count("sender-43"), 1u);
}

}  // namespace

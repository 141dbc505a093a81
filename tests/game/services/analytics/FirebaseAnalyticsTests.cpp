// The backend sink through the facade, over the backend stand-ins.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "AnalyticsTestSupport.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/FirebaseAnalytics.h"

namespace {

using analytics_test::AnalyticsHarness;
using engine::backend::BackendAnalytics;
using engine::backend::BackendAuth;
using engine::backend::BackendParameter;
using engine::backend::SignInOutcome;
using ZizivodiVuruv::AnalyticsParameter;
using ZizivodiVuruv::AnalyticsService;
using ZizivodiVuruv::Firebase::Analytics::Wrappers::FirebaseAnalytics;

std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& e : BackendAnalytics::Events()) names.push_back(e.name);
    return names;
}

// Puts a real backend sink behind a facade. The sink is held by pointer so that a test can destroy
// or replace it midway; the facade was given the first sink by reference, so nothing may be sent
// through facade_ once that sink is gone.
class BackendSink : public ::testing::Test {
protected:
    BackendSink() { facade_.AddAnalyticsSystem(*sink_); }
    // Frames until the sink's 500 ms wait has looked again and delivered what it holds.
    void Settle() {
        // The sign-in answer has to be in before the frames run. The 120 frames are two seconds of
        // game time, room for several looks. Running out of them is not an error here: a sink that
        // never becomes ready keeps its queue, and the caller checks what that means.
        BackendAuth::WaitForCompletions();
        harness_.RunUntil([&] { return sink_->PendingDeliveries() == 0; }, 120);
    }
    AnalyticsHarness harness_;
    std::unique_ptr<FirebaseAnalytics> sink_ = std::make_unique<FirebaseAnalytics>(harness_.Logger());
    AnalyticsService facade_{harness_.Logger()};
};

// Follows three deliveries through the queue: held while no user is known, released in order by a
// later sign-in, and joined by a fourth that no longer has to wait.
TEST_F(BackendSink, DeliveriesBeforeTheSignInWaitInOrderAndGoOutOnceAUserIsKnown) {
    BackendAuth::SetCompletionOnWorkerThread(false);
    BackendAuth::SetSignInOutcome(SignInOutcome::Never);
    facade_.Initialize();
    facade_.SendEvent("first", {AnalyticsParameter("n", 1), AnalyticsParameter("t", "a")});
    facade_.SetUserProperty("current_sc", "5");
    facade_.SendEvent("second", {});
    // One second of frames covers the 500 ms wait more than once, so the empty event list shows
    // that the sink looked and still held back.
    harness_.Engine().RunFrames(60);
    EXPECT_TRUE(BackendAnalytics::Events().empty());
    // Events and user properties share one queue, hence three entries and not two.
    EXPECT_EQ(sink_->PendingDeliveries(), 3u);
    EXPECT_EQ(sink_->GetUserId(), "");
    EXPECT_TRUE(BackendAnalytics::AnalyticsCollectionEnabled());

    // The sign-in finally answers (on the backend's worker thread).
    BackendAuth::SetSignInOutcome(SignInOutcome::Succeed);
    BackendAuth::SetCompletionOnWorkerThread(true);
    // A second Initialize on the same sink asks for a sign-in again; what was queued under the
    // first one is kept.
    sink_->Initialize();
    Settle();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(
        BackendAnalytics::Events()[0].parameters,
        (std::vector<BackendParameter>{BackendParameter::Number("n", 1), BackendParameter::Text("t", "a")}));
    EXPECT_EQ(BackendAnalytics::UserProperty("current_sc"), "5");
    std::string id = sink_->GetUserId();
    ASSERT_FALSE(id.empty());
    // One sign-in feeds two places, analytics and crash reports, and both must carry the id the
    // sink itself returns.
    EXPECT_EQ(BackendAnalytics::UserId(), id);
    EXPECT_EQ(engine::backend::CrashReports::UserId(), id);

    // Ready now: a delivery completes within the call.
    facade_.SendEvent("third", {});
    EXPECT_EQ(EventNames().back(), "third");
    // The record a person reads names every event.
    std::ifstream record(harness_.Dir() / BackendAnalytics::RecordFileName);
    // The empty braces are the end-of-stream iterator, and the extra parentheses keep the line
    // from being read as a function declaration.
    std::string text((std::istreambuf_iterator<char>(record)), {});
    EXPECT_NE(text.find("event first n=1 t=\"a\""), std::string::npos);
    EXPECT_NE(text.find("user_property current_sc=\"5\""), std::string::npos);
}

// The same event is sent under four sign-in outcomes. Having no user id does not by itself stop
// deliveries; the kind of failure decides.
TEST_F(BackendSink, ASignInOutcomeDecidesWhetherDeliveriesEverGo) {
    struct Case {
        const char* name;
        SignInOutcome outcome;
        std::string error;
        bool delivers;
        bool hasUserId;
        const char* line;
    };
    // The two failures differ in their error text alone: the network error lets deliveries go
    // without a user id, while "internal error" holds them for good, as a cancelled sign-in does.
    const std::vector<Case> cases = {
        {"success", SignInOutcome::Succeed, "", true, true, "User signed in successfully: "},
        {"offline", SignInOutcome::Fail, "A network error (such as timeout) has occurred.", true, false,
         "SignInAnonymouslyAsync encountered an error: A network error (such as timeout) has occurred."},
        {"other failure", SignInOutcome::Fail, "internal error", false, false,
         "SignInAnonymouslyAsync encountered an error: internal error"},
        {"cancelled", SignInOutcome::Cancel, "", false, false, "SignInAnonymouslyAsync was canceled."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the user that the previous case may have signed in. A user still known would make
        // the sink ready without asking for the outcome under test.
        BackendAuth::SignOut();
        BackendAnalytics::Reset();
        harness_.Log().Clear();
        sink_ = std::make_unique<FirebaseAnalytics>(harness_.Logger());
        // The fixture's facade still refers to the sink just replaced, so each case wires a facade
        // of its own.
        AnalyticsService facade(harness_.Logger());
        facade.AddAnalyticsSystem(*sink_);
        BackendAuth::SetSignInOutcome(c.outcome, c.error);
        facade.Initialize();
        facade.SendEvent("kv_install", {});
        Settle();
        // Forty more frames exceed 500 ms, giving a sink that should stay silent another chance to
        // deliver wrongly before the events are counted.
        harness_.Engine().RunFrames(40);
        EXPECT_EQ(EventNames().size(), c.delivers ? 1u : 0u);
        EXPECT_EQ(sink_->GetUserId().empty(), !c.hasUserId);
        EXPECT_TRUE(harness_.Log().Contains(c.line));
    }
}

// A sink that never becomes ready holds one bounded queue, not a task per delivery.
TEST_F(BackendSink, ASinkThatIsNeverReadyKeepsOnlyTheLatestDeliveriesWithOneWarning) {
    BackendAuth::SetSignInOutcome(SignInOutcome::Cancel);
    facade_.Initialize();
    BackendAuth::WaitForCompletions();
    // Fifty more than the queue holds, so fifty deliveries must be dropped.
    const size_t sent = FirebaseAnalytics::MaxPendingDeliveries + 50;
    for (size_t i = 0; i < sent; ++i) facade_.SendEvent("e" + std::to_string(i), {});
    harness_.Engine().RunFrames(90);
    EXPECT_EQ(sink_->PendingDeliveries(), FirebaseAnalytics::MaxPendingDeliveries);
    // The warning comes once for all fifty dropped deliveries, not once for each.
    EXPECT_EQ(harness_.Log().Count("keeping only the latest"), 1u);
    EXPECT_TRUE(BackendAnalytics::Events().empty());
    // The sink goes away with its queue and its wait; nothing is delivered afterwards.
    sink_.reset();
    // Runs past the 500 ms wait, so a wait that outlived its sink would show itself here.
    harness_.Engine().RunFrames(60);
    EXPECT_TRUE(BackendAnalytics::Events().empty());
}

TEST_F(BackendSink, AStoredUserMakesTheSinkReadyAtOnce) {
    BackendAuth::SetCompletionOnWorkerThread(false);
    // Completions run on the calling thread in this test, so the id can be read right after the
    // call, with no frames in between.
    sink_->Initialize();  // signs in and stores the user in the data folder
    std::string id = sink_->GetUserId();
    ASSERT_FALSE(id.empty());

    // The next launch over the same folder.
    BackendAuth::Reset();
    BackendAnalytics::Reset();
    FirebaseAnalytics next(harness_.Logger());
    AnalyticsService facade(harness_.Logger());
    facade.AddAnalyticsSystem(next);
    facade.Initialize();
    // The count starts again with the reset above, so zero means that the second sink took the
    // stored user and asked for no sign-in.
    EXPECT_EQ(BackendAuth::SignInCount(), 0);
    EXPECT_EQ(next.GetUserId(), id);
    harness_.Engine().RunFrames(31);  // the first 500 ms look, then the check
    facade.SendEvent("now", {});
    EXPECT_EQ(EventNames(), std::vector<std::string>{"now"});
}

// The backend receives totals and not increments, so the sink adds to a stored number under
// "user_property_" plus the name. Two increments of 1 store and send 1, then 2.
TEST_F(BackendSink, IncrementsKeepARunningTotalInThePreferences) {
    BackendAuth::SetCompletionOnWorkerThread(false);
    facade_.Initialize();
    Settle();
    std::vector<std::string> seen;
    for (int i = 0; i < 2; ++i) {
        facade_.IncrementUserProperty("cumulative_sessions", 1);
        Settle();
        seen.push_back(BackendAnalytics::UserProperty("cumulative_sessions").value_or(""));
        EXPECT_EQ(harness_.Preferences().GetInt("user_property_cumulative_sessions"), i + 1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(harness_.Log().Contains("[Analytics]Setting user property cumulative_sessions to 2"));
}

TEST_F(BackendSink, ScreensAreScreenViewEventsWithTheActiveScene) {
    BackendAuth::SetCompletionOnWorkerThread(false);
    facade_.Initialize();
    Settle();
    // Read from the engine and not written out, since screen_class has to follow whichever scene
    // is active when the screen is set.
    std::string scene = harness_.Engine().Scenes().ActiveScene().Name();
    facade_.SetScreen("PetShopsScreen");
    auto events = BackendAnalytics::Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, BackendAnalytics::EventScreenView);
    EXPECT_EQ(events[0].parameters,
              (std::vector<BackendParameter>{BackendParameter::Text("screen_name", "PetShopsScreen"),
                                             BackendParameter::Text("screen_class", scene)}));
}

// A delivery that fails when it leaves the queue is logged and dropped, not put back. Otherwise
// "lost" would turn up beside "kept" once the backend works again.
TEST_F(BackendSink, BackendFailuresAreLoggedAndTheNextDeliveryGoes) {
    BackendAuth::SetCompletionOnWorkerThread(false);
    BackendAnalytics::SetFailure("analytics quota exceeded");
    facade_.Initialize();
    facade_.SendEvent("lost", {});               // held, then fails when delivered
    facade_.SetUserProperty("current_hc", "3");  // held, then fails too
    Settle();
    EXPECT_EQ(harness_.Log().Count("[Analytics]analytics quota exceeded"), 2u);
    BackendAnalytics::SetFailure(std::nullopt);
    facade_.SendEvent("kept", {});
    EXPECT_EQ(EventNames(), std::vector<std::string>{"kept"});
}

// The sink is never initialised here: forwarding of error lines begins when it is constructed,
// without a sign-in. Errors and exceptions are forwarded, infos and warnings are not.
TEST_F(BackendSink, ErrorLinesOfAnyThreadReachTheCrashReportsWithTheirMessage) {
    using engine::backend::CrashReports;
    std::thread worker([] {
        engine::Log::Error("worker failed to save");
        engine::Log::Info("worker is fine");
    });
    // Joining before the main thread logs fixes the order of the two reports that is compared
    // below.
    worker.join();
    engine::Log::Exception("main thread exception");
    engine::Log::Warning("only a warning");

    EXPECT_EQ(CrashReports::Logs(),
              (std::vector<std::string>{"worker failed to save", "main thread exception"}));
    auto reports = CrashReports::NonFatals();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].message, "worker failed to save");
    EXPECT_FALSE(reports[0].stackTrace.empty());
    // The stack trace must be more than the message copied into a second field.
    EXPECT_NE(reports[0].stackTrace, reports[0].message);

    // A sink that is gone forwards nothing.
    sink_.reset();
    engine::Log::Error("after the sink");
    EXPECT_EQ(CrashReports::Logs().size(), 2u);
}

}  // namespace

// The monitor's logic on the scripted client: every answer and every wait is counted in
// frames (1/60 s of game time each), so the schedule is exact.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "core/async/ThreadingUtility.h"
#include "core/internet/InternetConnection.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/net/Network.h"
#include "support/FakeHttpClient.h"

using namespace ZizivodiVuruv::Internet;
using engine::FakeHttpClient;
using Reply = engine::FakeHttpClient::Reply;

namespace {

constexpr const char* kConnectedLine = "[InternetConnection] Connected to the internet!";
constexpr const char* kDisconnectedLine = "[InternetConnection] Disconnected from the internet!";
constexpr const char* kProbeUrl = "http://probe.invalid/generate_204";
// Long enough that the loop's second probe never starts within a test.
constexpr int kHours = 3'600'000;

// Runs the monitor on a fake clock and a scripted client, with the log captured. Replies have to
// be set up before Make(), because the monitor starts its first probe when it is constructed. A
// test then runs frames and reads the event counters, the request list and the log.
class InternetConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { ZizivodiVuruv::AsyncTools::ThreadingUtility::ResetForTests(); }
    void TearDown() override {
        // The monitor is destroyed first, so its loop is no longer running when ThreadingUtility
        // is reset.
        connection.reset();
        ZizivodiVuruv::AsyncTools::ThreadingUtility::ResetForTests();
    }

    void Make(InternetConnectionTimings timings = {}) {
        connection = std::make_unique<InternetConnection>(logger, http, kProbeUrl, timings);
        // No frame runs between the construction and these two calls, so an answer that takes
        // frames to arrive cannot slip past the counters. Assigning also replaces the connections
        // left by an earlier Make() in the same test.
        connected = connection->OnInternetConnected().Connect([this] { ++connectedEvents; });
        disconnected = connection->OnInternetDisconnected().Connect([this] { ++disconnectedEvents; });
    }
    // Answers every request with `status` after `frames` frames.
    void AnswerWith(const long& status, int frames = 2) {
        // The status is captured by reference, so a test can change its variable and the next
        // request gets the new answer. Pass a variable that lives as long as requests are made,
        // not a literal.
        http.SetScript(
            [&status, frames](const engine::HttpRequest&) { return Reply::Status(status, "", frames); });
    }

    engine::FakeClock clock;
    // Installed before the engine and the monitor are built and removed after both are gone, so
    // the override holds for their whole lives.
    engine::ScopedClockOverride clockOverride{clock};
    engine::LogCapture capture;
    engine::Engine engine;
    FakeHttpClient http{engine};
    ZizivodiVuruv::Logging::Logger logger{ZizivodiVuruv::Logging::LoggerConfig{}};
    std::unique_ptr<InternetConnection> connection;
    engine::ScopedConnection connected, disconnected;
    int connectedEvents = 0, disconnectedEvents = 0;
};

}  // namespace

TEST_F(InternetConnectionTest, RaisesOneEventPerChangeAndLogsIt) {
    long status = 204;
    AnswerWith(status);
    Make();
    EXPECT_FALSE(connection->IsInternetAvailable());  // nothing known before the first answer
    ASSERT_TRUE(engine.RunUntil([&] { return connectedEvents == 1; }, 60));
    EXPECT_TRUE(connection->IsInternetAvailable());

    engine.RunFrames(1000);  // three more probes, all 204
    EXPECT_EQ(connectedEvents, 1);
    EXPECT_EQ(disconnectedEvents, 0);

    status = 200;
    // The change shows only after the rest of the current wait, at most 300 frames, and a probe
    // that uses up its three tries at 2 frames each. The limit of 400 leaves room for both.
    ASSERT_TRUE(engine.RunUntil([&] { return disconnectedEvents == 1; }, 400));
    EXPECT_FALSE(connection->IsInternetAvailable());
    engine.RunFrames(1000);
    EXPECT_EQ(disconnectedEvents, 1);

    status = 204;
    ASSERT_TRUE(engine.RunUntil([&] { return connectedEvents == 2; }, 400));
    EXPECT_EQ(disconnectedEvents, 1);
    // The lines match the events one for one; the unknown state at the start is not logged as a
    // disconnection.
    EXPECT_EQ(capture.Count(kConnectedLine), 2u);
    EXPECT_EQ(capture.Count(kDisconnectedLine), 1u);
    for (const auto& request : http.Requests()) {
        EXPECT_EQ(request.url, kProbeUrl);
        EXPECT_EQ(request.method, engine::HttpMethod::Get);
        EXPECT_EQ(request.timeoutMs, 5000);
    }
}

TEST_F(InternetConnectionTest, AProbeTriesUpToThreeTimesAndStopsAtTheFirst204) {
    struct Case {
        const char* name;
        std::vector<Reply> replies;
        size_t requests;
        bool available;
    };
    const std::vector<Case> cases = {
        {"204", {Reply::Status(204)}, 1, true},
        {"200 three times", {Reply::Status(200), Reply::Status(200), Reply::Status(200)}, 3, false},
        {"503 then 204", {Reply::Status(503), Reply::Status(204)}, 2, true},
        {"no answer twice then 204", {Reply::NoAnswer(), Reply::NoAnswer(), Reply::Status(204)}, 3, true},
        {"time-outs", {Reply::Never(), Reply::Never(), Reply::Never()}, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        connection.reset();
        // Queued replies are handed out before the script is asked, so the script answers only
        // requests beyond those a case lists.
        http.SetScript(
            [](const engine::HttpRequest&) { return Reply::Status(418); });  // a fourth try would show
        for (const auto& r : c.replies) http.Enqueue(r);
        // The client lives through all the cases and its request list keeps growing, so each case
        // counts from this mark. The event counter is set back by hand for the same reason.
        const size_t before = http.Requests().size();
        connectedEvents = 0;
        Make({.tries = 3, .requestTimeoutMs = 5000, .probePeriodMs = kHours, .pollingStepMs = 100});
        // That is 900 frames for three time-outs of 5 s plus 2 s of slack. The period of kHours is
        // 216,000 frames, so all requests counted here belong to one probe.
        engine.RunFrames(3 * 5 * 60 + 120);  // three time-outs and then some
        EXPECT_EQ(http.Requests().size() - before, c.requests);
        EXPECT_EQ(connection->IsInternetAvailable(), c.available);
        EXPECT_EQ(connectedEvents, c.available ? 1 : 0);
    }
}

TEST_F(InternetConnectionTest, WaitBetweenProbesCountsWholeSecondsOfTheClock) {
    struct Case {
        int probeSeconds;  // how far the clock moves while the probe runs
        int waitFrames;
    };
    // The period is 5 s, and the wait is what the probe has left of it: after 1 s, 4 s or 240
    // frames; after 4 s, 60 frames. After 5 s or more nothing is left, and the next probe follows
    // almost at once.
    const std::vector<Case> cases = {{0, 300}, {1, 240}, {4, 60}, {5, 1}, {7, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probeSeconds);
        connection.reset();
        http.SetScript([](const engine::HttpRequest&) { return Reply::Status(204); });
        bool first = true;
        // Moving the clock as the first request starts makes the probe seem to last that long,
        // though it takes only a few frames. The flag keeps the second probe from moving the clock
        // again, and the scoped connection ends with the case, so handlers do not pile up.
        engine::ScopedConnection advance = http.RequestStarted.Connect([&](const engine::HttpRequest&) {
            if (first) clock.Advance(engine::TimeSpan::FromSeconds(c.probeSeconds));
            first = false;
        });
        const size_t before = http.Requests().size();
        connectedEvents = 0;
        Make();
        ASSERT_TRUE(engine.RunUntil([&] { return connectedEvents == 1; }, 60));
        // The connected event marks the end of the first probe, and the gap to the next request is
        // the wait being measured. One frame of tolerance covers the rounding to whole frames.
        const auto probeEnd = engine.FrameCount();
        ASSERT_TRUE(engine.RunUntil([&] { return http.Requests().size() > before + 1; }, 400));
        const auto gap = static_cast<long long>(http.RequestFrames().back() - probeEnd);
        EXPECT_NEAR(static_cast<double>(gap), c.waitFrames, 1.0);
    }
}

TEST_F(InternetConnectionTest, PausedGameSendsNothingYetAnAwaitedCheckAnswers) {
    long status = 204;
    AnswerWith(status);
    Make();
    ASSERT_TRUE(engine.RunUntil([&] { return connectedEvents == 1; }, 60));
    engine.SetTimeScale(0);
    const size_t before = http.Requests().size();
    // The loop's wait counts game time, so it makes no progress here. Unpaused, 3600 frames would
    // hold about twelve waits of 300.
    engine.RunFrames(60 * 60);  // a paused minute
    EXPECT_EQ(http.Requests().size(), before);

    status = 503;
    auto check = connection->IsInternetCurrentlyAvailable();
    ASSERT_TRUE(engine.RunUntil([&] { return check.IsCompleted(); }, 120));
    EXPECT_FALSE(check.Result());
    // A 503 fails each of the three tries. The awaited check also updates the shared state, so the
    // disconnected event comes although the loop is still waiting.
    EXPECT_EQ(http.Requests().size(), before + 3);
    EXPECT_EQ(disconnectedEvents, 1);

    engine.SetTimeScale(1);
    status = 204;
    ASSERT_TRUE(engine.RunUntil([&] { return connectedEvents == 2; }, 400));
}

TEST_F(InternetConnectionTest, WithoutANetworkTheAnswersAreFalseAtOnceWithoutARequest) {
    long status = 204;
    AnswerWith(status);
    Make();
    ASSERT_TRUE(engine.RunUntil([&] { return connectedEvents == 1; }, 60));
    engine::ScopedNetworkReachability offline(false);
    EXPECT_FALSE(connection->IsInternetReachable());
    // The last probe got a 204, yet the answer is false: a missing network overrides the
    // remembered result.
    EXPECT_FALSE(connection->IsInternetAvailable());
    const size_t before = http.Requests().size();
    auto check = connection->IsInternetCurrentlyAvailable();
    // No frame has run since the call, so the task must come back already completed.
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_FALSE(check.Result());
    EXPECT_EQ(http.Requests().size(), before);
}

TEST_F(InternetConnectionTest, AnAwaitedCheckProbesNowAndAnswersItsOwnResult) {
    // The three 200s use up the tries of the loop's first probe, which leaves the script's 204 for
    // the awaited check.
    http.Enqueue(Reply::Status(200));
    http.Enqueue(Reply::Status(200));
    http.Enqueue(Reply::Status(200));  // the loop's first probe: not available
    http.SetScript([](const engine::HttpRequest&) { return Reply::Status(204); });
    Make({.tries = 3, .requestTimeoutMs = 5000, .probePeriodMs = kHours, .pollingStepMs = 100});
    engine.RunFrames(60);
    ASSERT_EQ(http.Requests().size(), 3u);
    EXPECT_FALSE(connection->IsInternetAvailable());

    auto check = connection->IsInternetCurrentlyAvailable();
    EXPECT_EQ(http.Requests().size(), 4u);  // sent at once, in the same frame
    ASSERT_TRUE(engine.RunUntil([&] { return check.IsCompleted(); }, 60));
    EXPECT_TRUE(check.Result());
    // The awaited check publishes its result too: the event and the new state come from it, as the
    // loop's next probe is an hour away.
    EXPECT_EQ(connectedEvents, 1);
    EXPECT_TRUE(connection->IsInternetAvailable());
}

TEST_F(InternetConnectionTest, QuitEndsTheLoopAfterItsCurrentWait) {
    // Done before Make(), so it is in place when the monitor's loop starts. No other test of this
    // fixture does it.
    ZizivodiVuruv::AsyncTools::ThreadingUtility::Initialize(engine);
    long status = 204;
    AnswerWith(status);
    Make();
    ASSERT_TRUE(engine.RunUntil([&] { return connectedEvents == 1; }, 60));
    engine.Quit();
    // The first probe has just ended, so the loop is in its wait when the count is taken. The 1200
    // frames below are 20 s, room for about four more probes if the loop went on.
    const size_t before = http.Requests().size();
    for (int i = 0; i < 1200; ++i) engine.RunFrame();  // RunFrames stops at a quit; the frames go on here
    EXPECT_EQ(http.Requests().size(), before);
}

TEST_F(InternetConnectionTest, DestroyingTheMonitorEndsItsProbesAndTheirRequests) {
    http.SetScript([](const engine::HttpRequest&) { return Reply::Never(); });
    Make();
    auto check = connection->IsInternetCurrentlyAvailable();
    engine.RunFrames(10);
    // One request belongs to the loop's first probe and one to the awaited check. Ten frames are
    // far below the 5 s time-out, so neither has been given up yet.
    EXPECT_EQ(http.PendingCount(), 2u);
    connection.reset();
    // Whoever awaits the check must not be left hanging: destroying the monitor completes the task
    // as cancelled, without a frame being run, and withdraws both requests.
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_TRUE(check.IsCanceled());
    EXPECT_EQ(http.PendingCount(), 0u);
    const size_t before = http.Requests().size();
    // About 33 s, enough for time-outs and retries to show if a probe had survived the monitor.
    engine.RunFrames(2000);
    EXPECT_EQ(http.Requests().size(), before);
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Exception, "Unobserved"));
}

TEST(InternetConnectionSettings, ProbeAddressComesFromTheEnvironmentOrAnHttps204Default) {
    ::unsetenv(InternetConnection::ProbeUrlVariable);
    // The environment is shared by the whole process, so the variable is cleared before the
    // default is read and again at the end, to keep it from reaching later tests.
    const std::string fallback = InternetConnection::ProbeUrlSetting();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the text begins with this prefix.
    EXPECT_EQ(fallback.rfind("https://", 0), 0u);
    EXPECT_TRUE(fallback.ends_with("/generate_204"));
    ::setenv(InternetConnection::ProbeUrlVariable, "http://127.0.0.1:9/generate_204", 1);
    EXPECT_EQ(InternetConnection::ProbeUrlSetting(), "http://127.0.0.1:9/generate_204");
    ::setenv(InternetConnection::ProbeUrlVariable, "", 1);
    EXPECT_EQ(InternetConnection::ProbeUrlSetting(), fallback);
    ::unsetenv(InternetConnection::ProbeUrlVariable);
}

TEST_F(InternetConnectionTest, TheProbeAsksForTheStatusOnlyWithinItsTimeOut) {
    std::vector<engine::HttpRequest> seen;
    http.SetScript([&seen](const engine::HttpRequest& request) {
        seen.push_back(request);
        return Reply::Status(204, std::string(1000, 'x'), 1);
    });
    Make();
    ASSERT_TRUE(engine.RunUntil([&] { return connectedEvents == 1; }, 60));
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen[0].statusOnly);
    // The first comparison ties the request to the default setting and the second pins its value,
    // so a changed default has to be changed here as well.
    EXPECT_EQ(seen[0].timeoutMs, InternetConnectionTimings{}.requestTimeoutMs);
    EXPECT_EQ(seen[0].timeoutMs, 5000);
}

// The monitor over the real client against a server on 127.0.0.1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "core/async/ThreadingUtility.h"
#include "core/internet/InternetConnection.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/LoopbackHttpServer.h"

using namespace ZizivodiVuruv::Internet;
using testnet::LoopbackHttpServer;
using testnet::ReceivedRequest;
using testnet::RunFramesUntil;
using testnet::ServerReply;

namespace {

// One engine, client, server and monitor for a single case. The engine is declared before the
// client that refers to it, so it is also destroyed after it.
struct Fixture {
    explicit Fixture(LoopbackHttpServer::Handler handler, int timeoutMs = 150) : server(std::move(handler)) {
        ZizivodiVuruv::AsyncTools::ThreadingUtility::ResetForTests();
        // One loop probe at construction, then none for an hour of game time.
        InternetConnectionTimings timings{
            .tries = 3, .requestTimeoutMs = timeoutMs, .probePeriodMs = 3'600'000, .pollingStepMs = 10};
        connection = std::make_unique<InternetConnection>(logger, http, server.Url("/generate_204"), timings);
    }
    ~Fixture() {
        // The monitor goes first, so its probes have ended before the server stops, while the
        // engine and the client are still alive.
        connection.reset();
        server.Stop();
    }
    engine::Engine engine;
    engine::CurlHttpClient http{engine};
    ZizivodiVuruv::Logging::Logger logger{ZizivodiVuruv::Logging::LoggerConfig{}};
    LoopbackHttpServer server;
    std::unique_ptr<InternetConnection> connection;
};

}  // namespace

TEST(InternetConnectionLoopback, AnswersOfTheProbeAddress) {
    struct Case {
        const char* name;
        ServerReply reply;
        int timeoutMs;
        bool available;
        size_t requestsPerProbe;
    };
    // Only a 204 counts as internet; a 200, such as a login page may give, does not. A probe ends
    // at its first 204, hence 1 request, and otherwise uses all 3 tries. The hanging server gets a
    // short time-out of 150 ms, so its three tries take about 450 ms.
    const std::vector<Case> cases = {
        {"204", ServerReply::Status(204), 2000, true, 1},
        {"200", ServerReply::Status(200, "portal"), 2000, false, 3},
        {"closed without answer", ServerReply::CloseWithoutAnswer(), 2000, false, 3},
        {"no answer before the time-out", ServerReply::Hang(), 150, false, 3},
        {"slow 204 within the time-out", ServerReply::Status(204, "", 60), 2000, true, 1},
        // Only the status is read: the body of each try is cut off at once, never kept.
        {"200 with a body that never ends", ServerReply::Endless(200), 5000, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler refers to c, which outlives f: the fixture is destroyed at the end of each
        // pass of the loop.
        Fixture f([&c](const ReceivedRequest&) { return c.reply; }, c.timeoutMs);
        auto check = f.connection->IsInternetCurrentlyAvailable();
        ASSERT_TRUE(RunFramesUntil(f.engine, [&] { return check.IsCompleted(); }));
        EXPECT_EQ(check.Result(), c.available);
        // The loop's own first probe ran beside the awaited one: two probes in all.
        ASSERT_TRUE(
            RunFramesUntil(f.engine, [&] { return f.server.RequestCount() >= 2 * c.requestsPerProbe; }));
        // Reaching the count is not enough. Once no transfer is active, 30 more frames give a
        // surplus try the chance to appear, and the exact comparison below would catch it: 2
        // requests in all for a 204, 6 for a failure.
        EXPECT_TRUE(RunFramesUntil(f.engine, [&] { return f.http.ActiveCount() == 0; }));
        f.engine.RunFrames(30);
        EXPECT_EQ(f.server.RequestCount(), 2 * c.requestsPerProbe);
        for (const auto& r : f.server.Requests()) {
            EXPECT_EQ(r.method, "GET");
            EXPECT_EQ(r.target, "/generate_204");
        }
    }
}

TEST(InternetConnectionLoopback, PausedGameDoesNotHangTheAwaitedCheck) {
    Fixture f([](const ReceivedRequest&) { return ServerReply::Status(204, "", 30); }, 2000);
    // At scale 0 game time stands still, so a check that waited on game time would never complete.
    f.engine.SetTimeScale(0);
    auto check = f.connection->IsInternetCurrentlyAvailable();
    ASSERT_TRUE(RunFramesUntil(f.engine, [&] { return check.IsCompleted(); }));
    EXPECT_TRUE(check.Result());
    EXPECT_TRUE(f.connection->IsInternetAvailable());
}

TEST(InternetConnectionLoopback, UnreachableServerCountsAsNoInternet) {
    std::string url;
    {
        // The server lives only inside this block. It supplies a well-formed address, and by the
        // time the monitor probes that address the server is gone.
        LoopbackHttpServer gone([](const ReceivedRequest&) { return ServerReply::Status(204); });
        url = gone.Url("/generate_204");
    }
    ZizivodiVuruv::AsyncTools::ThreadingUtility::ResetForTests();
    engine::Engine engine;
    engine::CurlHttpClient http{engine};
    ZizivodiVuruv::Logging::Logger logger{ZizivodiVuruv::Logging::LoggerConfig{}};
    // Declared last, so it is destroyed before the client, the logger and the engine it works
    // with.
    InternetConnection connection(
        logger, http, url,
        {.tries = 3, .requestTimeoutMs = 500, .probePeriodMs = 3'600'000, .pollingStepMs = 10});
    auto check = connection.IsInternetCurrentlyAvailable();
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return check.IsCompleted(); }));
    EXPECT_FALSE(check.Result());
}

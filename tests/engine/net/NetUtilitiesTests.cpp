/*
 * Checks small network helpers: percent-encoding, a reachability switch, and a fake HTTP client
 * that answers without a network. The fake takes a queued reply first, then asks its script, and
 * with neither ends the request with status 0. Its answers arrive as frames are run, so the tests
 * step frames by hand and look in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/Network.h"
#include "engine/net/Url.h"
#include "support/FakeHttpClient.h"

using namespace engine;

TEST(Url, EscapeKeepsOnlyUnreservedLettersDigitsAndMarks) {
    struct Case {
        std::string in, out;
    };
    // Escaping works byte by byte, so the UTF-8 bytes C3 A9 give two groups. The zero byte needs
    // the explicit length 3, as a plain C string would end there.
    const std::vector<Case> cases = {
        {"1AbC-_~z9", "1AbC-_~z9"},
        {"", ""},
        {"a b", "a%20b"},
        {"../x", "%2E%2E%2Fx"},
        {"id?gid=1&x=2#f", "id%3Fgid%3D1%26x%3D2%23f"},
        {"%", "%25"},
        {"\xC3\xA9", "%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& c : cases) EXPECT_EQ(Url::Escape(c.in), c.out) << c.in;
}

TEST(Network, ReachabilityIsASwitchRestoredByTheScope) {
    EXPECT_TRUE(Network::IsReachable());
    {
        ScopedNetworkReachability offline(false);
        EXPECT_FALSE(Network::IsReachable());
        {
            ScopedNetworkReachability online(true);
            EXPECT_TRUE(Network::IsReachable());
        }
        // The inner scope gives back the value it found, false, and not the default true.
        EXPECT_FALSE(Network::IsReachable());
    }
    EXPECT_TRUE(Network::IsReachable());
}

TEST(FakeHttpClient, QueueThenScriptThenNoAnswerEachOnALaterFrame) {
    Engine engine;
    FakeHttpClient client(engine);
    // Serves the first request; the second gets the script's reply and overtakes it, done after
    // one frame while this one takes up to three.
    client.Enqueue(FakeHttpClient::Reply::Status(503, "busy", 2));
    client.SetScript([](const HttpRequest& r) { return FakeHttpClient::Reply::Status(200, r.url); });

    HttpRequest request;
    request.url = "http://fake/one";
    auto first = client.Start(request);
    request.url = "http://fake/two";
    auto second = client.Start(request);
    EXPECT_FALSE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
    engine.RunFrame();
    EXPECT_FALSE(first->IsDone());
    ASSERT_TRUE(second->IsDone());
    EXPECT_EQ(second->Response().body, "http://fake/two");
    engine.RunFrames(2);
    ASSERT_TRUE(first->IsDone());
    EXPECT_EQ(first->Response().status, 503);

    client.SetScript(nullptr);
    auto unscripted = client.Start(request);
    engine.RunFrame();
    EXPECT_EQ(unscripted->Response().status, 0);
    ASSERT_EQ(client.Requests().size(), 3u);
    EXPECT_EQ(client.Requests()[0].url, "http://fake/one");
}

TEST(FakeHttpClient, NeverAnsweringReplyEndsAtTheRequestTimeOutOrStaysOpen) {
    Engine engine;  // 1/60 s per frame
    FakeHttpClient client(engine);
    client.SetScript([](const HttpRequest&) { return FakeHttpClient::Reply::Never(); });
    HttpRequest request;
    request.url = "http://fake/";
    request.timeoutMs = 100;
    auto limited = client.Start(request);
    request.timeoutMs = 0;
    auto open = client.Start(request);
    // Five frames are about 83 ms, still below the limit of 100; two more make about 117 ms.
    engine.RunFrames(5);
    EXPECT_FALSE(limited->IsDone());
    engine.RunFrames(2);
    ASSERT_TRUE(limited->IsDone());
    EXPECT_EQ(limited->Response().status, 0);
    engine.RunFrames(600);
    EXPECT_FALSE(open->IsDone());
    EXPECT_EQ(client.PendingCount(), 1u);
    open->Abort();
    EXPECT_EQ(client.PendingCount(), 0u);
}

/*
 * Runs the HTTP client against a local server and checks what its callers get back. A request is
 * started, engine frames are run until it is done, and then the response is read. Failures come
 * back as status 0 with a reason in the error text, not as exceptions. The client is built on an
 * engine, so each test declares the engine first, which makes it the last to be destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/LoopbackHttpServer.h"

using namespace engine;
using testnet::LoopbackHttpServer;
using testnet::ReceivedRequest;
using testnet::RunFramesUntil;
using testnet::ServerReply;

namespace {

// Answers 201 with "<method> <target> <body>" and the X-Test header echoed.
ServerReply Echo(const ReceivedRequest& r) {
    // The server stores header names in lower case, so X-Test is looked up as x-test; "-" shows
    // that no such header came.
    auto header = r.headers.count("x-test") ? r.headers.at("x-test") : "-";
    // An empty body leaves two spaces side by side: GET /h with the header hello gives "GET /h
    // hello".
    return ServerReply::Status(201, r.method + " " + r.target + " " + r.body + " " + header);
}

// Sends one request and runs frames until its task completes. If the frame limit runs out first,
// the expectation fails and an empty response is returned, so Result is not asked of an unfinished
// task.
HttpResponse SendAndWait(Engine& engine, IHttpClient& client, HttpRequest request) {
    auto task = client.Send(std::move(request));
    EXPECT_TRUE(RunFramesUntil(engine, [&] { return task.IsCompleted(); }));
    return task.IsCompleted() ? task.Result() : HttpResponse{};
}

}  // namespace

TEST(CurlHttpClient, GetAndPostRoundTripWithHeadersAndBody) {
    Engine engine;
    CurlHttpClient client(engine);
    LoopbackHttpServer server(Echo);

    struct Case {
        HttpMethod method;
        std::string target, body, header, expected;
    };
    const std::vector<Case> cases = {
        {HttpMethod::Get, "/a?x=1&y=2", "", "", "GET /a?x=1&y=2  -"},
        {HttpMethod::Get, "/h", "", "hello", "GET /h  hello"},
        {HttpMethod::Post, "/p", "{\"k\":1}", "v", "POST /p {\"k\":1} v"},
        {HttpMethod::Post, "/empty", "", "", "POST /empty  -"},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        request.method = c.method;
        request.url = server.Url(c.target);
        request.body = c.body;
        // With no header value the header is left out altogether, which the server answers with
        // "-".
        if (!c.header.empty()) request.headers.push_back({"X-Test", c.header});
        request.timeoutMs = 5000;
        auto response = SendAndWait(engine, client, request);
        EXPECT_EQ(response.status, 201) << c.target << " " << response.error;
        EXPECT_EQ(response.body, c.expected);
        EXPECT_TRUE(response.error.empty());
    }
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(CurlHttpClient, NoAnswerGivesStatusZeroWithAReason) {
    Engine engine;
    CurlHttpClient client(engine);
    LoopbackHttpServer server([](const ReceivedRequest& r) {
        if (r.target == "/close") return ServerReply::CloseWithoutAnswer();
        if (r.target == "/hang") return ServerReply::Hang();
        return ServerReply::Status(200, "late", 3000);
    });
    std::string refused;
    {
        // This server really held its port and frees it at the end of the block, so the kept URL
        // leads to a port where nobody listens any more.
        LoopbackHttpServer gone([](const ReceivedRequest&) { return ServerReply::Status(200); });
        refused = gone.Url("/");
    }

    const std::vector<std::string> urls = {
        server.Url("/close"),
        server.Url("/hang"),  // time-out
        server.Url("/slow"),  // answers after the time-out
        refused,
        "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/",  // only http and https
        "not a url",
    };
    for (const auto& url : urls) {
        HttpRequest request;
        request.url = url;
        // 150 ms against the 3000 ms delay of /slow: the time-out comes long before the answer.
        request.timeoutMs = 150;
        auto response = SendAndWait(engine, client, request);
        EXPECT_EQ(response.status, 0) << url;
        EXPECT_FALSE(response.error.empty()) << url;
    }
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(CurlHttpClient, SlowAnswerWithinTheTimeOutArrives) {
    Engine engine;
    CurlHttpClient client(engine);
    // The answer comes after 100 ms of the 5000 ms allowed. A 204 carries no body, and that must
    // not be taken for a failed request.
    LoopbackHttpServer server([](const ReceivedRequest&) { return ServerReply::Status(204, "", 100); });
    HttpRequest request;
    request.url = server.Url("/generate_204");
    request.timeoutMs = 5000;
    EXPECT_EQ(SendAndWait(engine, client, request).status, 204);
}

TEST(CurlHttpClient, ManyConcurrentRequestsEachGetTheirOwnAnswer) {
    Engine engine;
    CurlHttpClient client(engine);
    // The body repeats the requested path, so an answer handed to the wrong operation is noticed.
    // The 20 ms delay lets the requests overlap.
    LoopbackHttpServer server(
        [](const ReceivedRequest& r) { return ServerReply::Status(200, r.target, 20); });

    constexpr int kCount = 48;
    std::vector<std::shared_ptr<HttpOperation>> operations;
    for (int i = 0; i < kCount; ++i) {
        HttpRequest request;
        request.url = server.Url("/item/" + std::to_string(i));
        request.timeoutMs = 10000;
        operations.push_back(client.Start(request));
    }
    // No frame has run since the first Start, so all 48 must still be counted as active.
    EXPECT_EQ(client.ActiveCount(), static_cast<size_t>(kCount));
    ASSERT_TRUE(RunFramesUntil(engine, [&] {
        for (auto& op : operations) {
            if (!op->IsDone()) return false;
        }
        return true;
    }));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(operations[i]->Response().status, 200);
        EXPECT_EQ(operations[i]->Response().body, "/item/" + std::to_string(i));
    }
    // Exactly one request per operation reached the server: none was lost or sent twice.
    EXPECT_EQ(server.RequestCount(), static_cast<size_t>(kCount));
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(CurlHttpClient, CompletesOnTheMainLoopDuringAFrameNeverInsideStart) {
    Engine engine;
    bool insideFrame = false;
    // The flag is true from the pre-update hook to the late-update hook, so a completion seen with
    // it set falls between those two points of a frame.
    Connection before = engine.AddPreUpdate([&] { insideFrame = true; });
    Connection after = engine.AddLateUpdate([&] { insideFrame = false; });
    CurlHttpClient client(engine);
    LoopbackHttpServer server([](const ReceivedRequest&) { return ServerReply::Status(200, "ok"); });
    const auto mainThread = std::this_thread::get_id();

    std::thread::id resumedOn;
    bool resumedInsideFrame = false;
    HttpRequest request;
    request.url = server.Url("/");
    // The lambda is kept in a variable because the coroutine reaches its captures through the
    // lambda object; a temporary one would be gone when co_await resumes.
    auto body = [&]() -> Task<long> {
        auto response = co_await client.Send(request);
        resumedOn = std::this_thread::get_id();
        resumedInsideFrame = insideFrame;
        co_return response.status;
    };
    auto task = body();
    EXPECT_FALSE(task.IsCompleted());
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.Result(), 200);
    EXPECT_EQ(resumedOn, mainThread);
    EXPECT_TRUE(resumedInsideFrame);
}

TEST(CurlHttpClient, RedirectsAreFollowedOnlyWhenAsked) {
    Engine engine;
    CurlHttpClient client(engine);
    LoopbackHttpServer server([](const ReceivedRequest& r) {
        if (r.target == "/from") {
            auto reply = ServerReply::Status(302);
            // The location is a path without a host, so the client has to resolve it against the
            // URL it asked for.
            reply.headers.push_back({"Location", "/to"});
            return reply;
        }
        return ServerReply::Status(200, "arrived");
    });
    HttpRequest request;
    request.url = server.Url("/from");
    // Without the flag the 302 itself is the answer; the same request is then sent again with the
    // flag on.
    EXPECT_EQ(SendAndWait(engine, client, request).status, 302);
    request.followRedirects = true;
    auto followed = SendAndWait(engine, client, request);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "arrived");
}

TEST(CurlHttpClient, AbortAndShutdownEndPendingRequestsWithStatusZero) {
    Engine engine;
    LoopbackHttpServer server([](const ReceivedRequest&) { return ServerReply::Hang(); });
    HttpRequest request;
    request.url = server.Url("/hang");

    // Held by pointer so that the test can destroy the client while the engine, the server and the
    // awaiting task live on.
    auto client = std::make_unique<CurlHttpClient>(engine);
    auto aborted = client->Start(request);
    auto awaited = client->Send(request);
    engine.RunFrames(3);
    aborted->Abort();
    // An abort counts at once, with no further frame, and leaves the other request pending.
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->Response().status, 0);
    EXPECT_EQ(aborted->Response().error, "aborted");
    EXPECT_EQ(client->ActiveCount(), 1u);

    client.reset();  // the awaiting task is told, not left hanging
    ASSERT_TRUE(awaited.IsCompleted());
    EXPECT_EQ(awaited.Result().status, 0);
    EXPECT_FALSE(awaited.Result().error.empty());
    engine.RunFrames(2);  // the engine runs on without the client's hook
}

TEST(CurlHttpClient, AnEndlessBodyNeverGrowsPastItsLimitAndAStatusOnlyRequestSkipsIt) {
    Engine engine;
    CurlHttpClient client(engine);
    LoopbackHttpServer server([](const ReceivedRequest&) { return ServerReply::Endless(200); });
    struct Case {
        const char* name;
        bool statusOnly;
        long status;
        const char* error;
    };
    const Case cases[] = {
        {"status only: the answer's status, no body", true, 200, ""},
        {"a body past the limit ends with a reason", false, 0, "larger than the limit of 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.url = server.Url("/endless");
        request.timeoutMs = 5000;  // only a guard: both end long before
        // 1u << 20 is 1048576, the number named in the expected error text, so the two have to
        // change together.
        request.maxBodyBytes = 1u << 20;
        request.statusOnly = c.statusOnly;
        auto response = SendAndWait(engine, client, request);
        EXPECT_EQ(response.status, c.status);
        EXPECT_NE(response.error.find(c.error), std::string::npos) << response.error;
        // The limit holds for the failed request too: whatever part of the body was kept may not
        // exceed it.
        EXPECT_LE(response.body.size(), request.maxBodyBytes);
        if (c.statusOnly) {
            EXPECT_TRUE(response.body.empty());
        }
    }
    server.Stop();
}

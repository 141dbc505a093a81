/*
 * Checks the address built for a sheet export and the outcome of fetching it. The address is
 * compared through a client that only records requests, while the outcome is tested with a real
 * client against a local server. Fetches finish only as engine frames run, so those tests pump
 * frames until the task completes before they read the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utilities/GoogleSheetsCsvProvider.h"
#include "engine/core/Engine.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/FakeHttpClient.h"
#include "engine/net/LoopbackHttpServer.h"

using testnet::LoopbackHttpServer;
using testnet::ReceivedRequest;
using testnet::RunFramesUntil;
using testnet::ServerReply;
using Voredude::Utilities::GoogleSheetsCsvProvider;

TEST(GoogleSheetsCsvProvider, IdsArePercentEncodedIntoTheExportAddress) {
    engine::Engine engine;
    engine::FakeHttpClient http(engine);
    GoogleSheetsCsvProvider provider(http, "https://sheets.example/");
    struct Case {
        std::string document, gid, url;
    };
    // Dots and slashes in an id become %2E and %2F, so "../../admin" stays a single path segment.
    // In the gid, "&", "=" and "#" are encoded too, so "1&format=html#" cannot add a second format
    // parameter. An empty gid still leaves "gid=" in place.
    const std::vector<Case> cases = {
        {"1AbC_d-9", "0",
         "https://sheets.example/spreadsheets/d/1AbC_d-9/export?format=csv&id=1AbC_d-9&gid=0"},
        {"../../admin", "7",
         "https://sheets.example/spreadsheets/d/%2E%2E%2F%2E%2E%2Fadmin/"
         "export?format=csv&id=%2E%2E%2F%2E%2E%2Fadmin&gid=7"},
        {"x", "1&format=html#",
         "https://sheets.example/spreadsheets/d/x/export?format=csv&id=x&gid=1%26format%3Dhtml%23"},
        {"a b?c", "", "https://sheets.example/spreadsheets/d/a%20b%3Fc/export?format=csv&id=a%20b%3Fc&gid="},
    };
    for (const auto& c : cases) EXPECT_EQ(provider.ExportUrl(c.document, c.gid), c.url);

    auto fetch = provider.TryFetch(cases[1].document, cases[1].gid);
    // The request is already recorded when TryFetch returns, with no frame run in between.
    ASSERT_EQ(http.Requests().size(), 1u);
    EXPECT_EQ(http.Requests()[0].url, cases[1].url);
    EXPECT_EQ(http.Requests()[0].method, engine::HttpMethod::Get);
}

TEST(GoogleSheetsCsvProvider, FetchYieldsTheTextAndWhetherItSucceeded) {
    engine::Engine engine;
    engine::CurlHttpClient http(engine);
    LoopbackHttpServer server([](const ReceivedRequest& r) {
        if (r.target.starts_with("/spreadsheets/d/doc/export?format=csv&id=doc&gid=1")) {
            return ServerReply::Status(200, "name,level\nrex,3\n");
        }
        // The "moved" document answers with a redirect to "doc", so its case passes only if the
        // client follows the Location header and returns the final text.
        if (r.target.starts_with("/spreadsheets/d/moved/")) {
            auto reply = ServerReply::Status(307);
            reply.headers.push_back({"Location", "/spreadsheets/d/doc/export?format=csv&id=doc&gid=1"});
            return reply;
        }
        return ServerReply::Status(404, "missing");
    });
    GoogleSheetsCsvProvider provider(http, server.Url(""));
    struct Case {
        std::string document, gid, text;
        bool succeeded;
    };
    const std::vector<Case> cases = {
        {"doc", "1", "name,level\nrex,3\n", true},
        {"moved", "1", "name,level\nrex,3\n", true},
        {"other", "1", "missing", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        auto fetch = provider.TryFetch(c.document, c.gid);
        ASSERT_TRUE(RunFramesUntil(engine, [&] { return fetch.IsCompleted(); }));
        // A 404 still delivers its body: "other" yields the text "missing" with Succeeded false,
        // so the text alone does not tell success from failure.
        const auto& result = fetch.Result();
        EXPECT_EQ(result.Succeeded, c.succeeded);
        EXPECT_EQ(result.Text, c.text);
        ASSERT_NE(result.Request, nullptr);
        EXPECT_TRUE(result.Request->IsDone());
    }

    std::string refused;
    {
        // The server lives only inside this block. Its address is kept while the server itself is
        // gone, which makes the later connection fail.
        LoopbackHttpServer gone([](const ReceivedRequest&) { return ServerReply::Status(200); });
        refused = gone.Url("");
    }
    GoogleSheetsCsvProvider unreachable(http, refused);
    auto fetch = unreachable.TryFetch("doc", "1");
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return fetch.IsCompleted(); }));
    EXPECT_FALSE(fetch.Result().Succeeded);
    // No HTTP answer ever arrived, so the status stays 0, unlike the 404 case above.
    EXPECT_EQ(fetch.Result().Request->Response().status, 0);
}

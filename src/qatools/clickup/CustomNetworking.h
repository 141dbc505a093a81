#pragma once
// The request layer of the issue-tracker client: an address made of the base, a path whose
// {placeholders} are filled (each value percent-escaped, so an id can never change which
// path or host is asked) and a query; base headers with the call's own over them; the answer
// read into a record. Failures throw with the status, the address and the answer's body;
// headers (which carry the token) are never part of a message.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "engine/net/IHttpClient.h"

namespace QATools::ClickUp {

using Parameters = std::vector<std::pair<std::string, std::string>>;

class CustomNetworking {
public:
    // `baseUrl` is host and base path without a scheme; https is always used, except that a
    // loopback host (127.0.0.1, localhost) is reached over plain http, for local stand-ins.
    CustomNetworking(engine::IHttpClient& http, std::string baseUrl, Parameters baseHeaders)
        : http_(http), baseUrl(std::move(baseUrl)), baseHeaders(std::move(baseHeaders)) {}

    // The full address of a call; throws std::invalid_argument for a placeholder with no value.
    std::string Address(const std::string& path, const std::optional<Parameters>& pathParams,
                        const std::optional<Parameters>& queryParams) const;
    // The headers of a call: the base ones, each replaced by a call header of the same name
    // (names compared without regard to case), then the call's other headers.
    Parameters Headers(const std::optional<Parameters>& headers) const;

    // Sends and parses the answer as JSON (handed to `read`).
    engine::Task<nlohmann::json> Request(std::string method, std::string path,
                                         std::optional<Parameters> pathParams,
                                         std::optional<Parameters> queryParams,
                                         std::optional<Parameters> headers, std::optional<std::string> body);

    template <class T>
    engine::Task<T> Request(std::string method, std::string path, std::optional<Parameters> pathParams,
                            std::optional<Parameters> queryParams,
                            std::optional<Parameters> headers = std::nullopt,
                            std::optional<std::string> body = std::nullopt) {
        nlohmann::json answer = co_await Request(std::move(method), std::move(path), std::move(pathParams),
                                                 std::move(queryParams), std::move(headers), std::move(body));
        T out{};
        FromJson(answer, out);
        co_return out;
    }

private:
    engine::IHttpClient& http_;
    std::string baseUrl;
    Parameters baseHeaders;
};

}  // namespace QATools::ClickUp

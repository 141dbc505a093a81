/*
 * Turns a path template, parameters and headers into an HTTP request and its answer into JSON.
 * Request calls Address and Headers first, so a missing or empty path value throws before anything
 * is sent. The base address and base headers are only read here, so calls leave no state behind
 * for the next one.
 */
#include "qatools/clickup/CustomNetworking.h"

#include <cctype>

#include "engine/core/StringCompare.h"
#include "engine/net/Url.h"

namespace QATools::ClickUp {

namespace {
// Characters allowed between the braces of a placeholder; the cast keeps isalnum defined for
// negative chars.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

bool IsLoopback(const std::string& base) {
    // Cuts at the first colon or slash, so "localhost:8080/api" gives "localhost". The whole host
    // is compared, so "localhost.example" does not count as loopback.
    const std::string host = base.substr(0, base.find_first_of(":/"));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}
}  // namespace

// Scans the path once and swaps placeholders for escaped values: "/team/{id}/space" with id 12
// becomes "/team/12/space". Without path parameters the path is used as it stands, braces
// included.
std::string CustomNetworking::Address(const std::string& path, const std::optional<Parameters>& pathParams,
                                      const std::optional<Parameters>& queryParams) const {
    std::string filled;
    if (!pathParams) {
        filled = path;
    } else {
        for (size_t i = 0; i < path.size();) {
            if (path[i] == '{') {
                size_t end = i + 1;
                while (end < path.size() && IsNameChar(path[end])) ++end;
                // A brace with no name or no closing partner is not a placeholder and is copied as
                // ordinary text below.
                if (end < path.size() && path[end] == '}' && end > i + 1) {
                    const std::string name = path.substr(i + 1, end - i - 1);
                    auto it = std::find_if(pathParams->begin(), pathParams->end(),
                                           [&](const auto& p) { return p.first == name; });
                    if (it == pathParams->end())
                        throw std::invalid_argument("[CustomNetworking] No value for '" + name + "' in " +
                                                    path);
                    // An empty id would ask another resource ("/team//space"): refused.
                    if (it->second.empty())
                        throw std::invalid_argument("[CustomNetworking] An empty '" + name + "' in " + path);
                    filled += engine::Url::Escape(it->second);
                    i = end + 1;
                    continue;
                }
            }
            filled += path[i++];
        }
    }
    std::string query;
    if (queryParams) {
        for (const auto& [name, value] : *queryParams) {
            if (!query.empty()) query += "&";
            query += engine::Url::Escape(name) + "=" + engine::Url::Escape(value);
        }
    }
    std::string address = (IsLoopback(baseUrl) ? "http://" : "https://") + baseUrl + filled;
    // The question mark is added only when there is at least one pair.
    if (queryParams && !queryParams->empty()) address += "?" + query;
    return address;
}

Parameters CustomNetworking::Headers(const std::optional<Parameters>& headers) const {
    Parameters all = baseHeaders;
    if (!headers) return all;
    for (const auto& [name, value] : *headers) {
        // The search also covers headers added by this loop, so when a call repeats a name the
        // last value wins.
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const auto& h) { return engine::EqualsIgnoreCase(h.first, name); });
        if (it != all.end())
            it->second = value;
        else
            all.emplace_back(name, value);
    }
    return all;
}

// Parameters are taken by value because the coroutine frame must own them while it is suspended;
// references could dangle.
engine::Task<nlohmann::json> CustomNetworking::Request(std::string method, std::string path,
                                                       std::optional<Parameters> pathParams,
                                                       std::optional<Parameters> queryParams,
                                                       std::optional<Parameters> headers,
                                                       std::optional<std::string> body) {
    engine::HttpRequest request;
    // A method other than exactly "POST" is sent as GET.
    request.method = method == "POST" ? engine::HttpMethod::Post : engine::HttpMethod::Get;
    request.url = Address(path, pathParams, queryParams);
    for (auto& [name, value] : Headers(headers)) request.headers.push_back({name, value});
    if (body) request.body = *body;
    request.timeoutMs = 60000;
    // Copied for the error messages, since the request is moved away on the next line.
    const std::string address = request.url;
    engine::HttpResponse response = co_await http_.Send(std::move(request));
    // Status 0 is handled as a failed request, together with 400 and above; lower codes go on to
    // the parser.
    if (response.status == 0 || response.status >= 400) {
        throw std::runtime_error("[CustomNetworking] Error (code " + std::to_string(response.status) +
                                 ") in Request '" + address +
                                 "': " + (response.error.empty() ? "HTTP error" : response.error) +
                                 "\nErrorResponse: " + response.body);
    }
    // The last argument turns parser exceptions off, so bad input, an empty body included, comes
    // back as a discarded value and is reported with the address.
    auto json = nlohmann::json::parse(response.body, nullptr, false);
    if (json.is_discarded())
        throw std::runtime_error("[CustomNetworking] The answer of '" + address + "' is not JSON");
    co_return json;
}

}  // namespace QATools::ClickUp

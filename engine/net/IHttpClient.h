#pragma once
// Asynchronous HTTP on the main loop. A client starts a request and hands back an
// HttpOperation, which callers either poll (IsDone, once per frame or on their own step) or
// await (Completion). Completion always happens on the main loop, inside the frame's
// pre-update step, never on another thread and never synchronously inside Start.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TaskFwd.h"

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;  // http:// or https:// only
    std::vector<HttpHeader> headers;
    std::string body;   // sent with Post
    int timeoutMs = 0;  // limit for the whole exchange; 0 = no limit
    bool followRedirects = false;
    // An answer whose body grows past this ends there with status 0 and an error naming the
    // limit: nothing keeps an endless body in memory.
    size_t maxBodyBytes = 16u << 20;
    // Only the status is wanted: the exchange ends as soon as the body starts, which is never
    // read nor kept (a probe stays quick whatever the server sends).
    bool statusOnly = false;
};

struct HttpResponse {
    // The answer's status code; 0 when no complete answer came (refused, timed out, aborted,
    // malformed address, broken off half-way).
    long status = 0;
    std::string body;
    std::string error;  // why there was no answer; empty when there was one
};

// One request in flight. Shared between the client and whoever started it; dropping the
// caller's pointer lets the request run on to its end.
class HttpOperation {
public:
    explicit HttpOperation(HttpRequest request);
    ~HttpOperation();
    HttpOperation(const HttpOperation&) = delete;
    HttpOperation& operator=(const HttpOperation&) = delete;

    const HttpRequest& Request() const { return request_; }
    bool IsDone() const { return finished_; }
    // The response once IsDone; an empty response (status 0) before.
    const HttpResponse& Response() const { return response_; }
    // Completes with the response on the main loop. May be awaited by many.
    Task<HttpResponse> Completion() const;
    // Ends an unfinished request at once with status 0 ("aborted"); nothing when done.
    void Abort();

    // For clients: finish the operation (first call wins) and forget the abort hook.
    void Finish(HttpResponse response);
    void SetAbortHook(std::function<void()> hook) { abortHook_ = std::move(hook); }

private:
    HttpRequest request_;
    HttpResponse response_;
    // Held apart so that this header names tasks without the coroutine machinery.
    std::unique_ptr<TaskCompletionSource<HttpResponse>> done_;
    bool finished_ = false;
    std::function<void()> abortHook_;
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Starts the request; the operation finishes on a later frame.
    virtual std::shared_ptr<HttpOperation> Start(HttpRequest request) = 0;
    // Starts the request and awaits its response. Failures come back as status 0, not throws.
    Task<HttpResponse> Send(HttpRequest request);
};

}  // namespace engine

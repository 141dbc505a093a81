/*
 * Keeps the state of one request and completes it once, by answer or by abort. Finish stores the
 * response and sets the flag before it releases the awaiters, so they see a finished operation.
 */
#include "engine/net/IHttpClient.h"

#include "engine/core/Task.h"

namespace engine {

HttpOperation::HttpOperation(HttpRequest request)
    : request_(std::move(request)), done_(std::make_unique<TaskCompletionSource<HttpResponse>>()) {}

HttpOperation::~HttpOperation() = default;

Task<HttpResponse> HttpOperation::Completion() const {
    return done_->GetTask();
}

void HttpOperation::Abort() {
    if (IsDone()) return;
    // The hook runs from a local because it may lead to Finish or SetAbortHook, which clear
    // abortHook_ and would destroy the function while it executes.
    auto hook = std::move(abortHook_);
    abortHook_ = nullptr;
    if (hook) hook();
    // A client without a hook (or one whose hook did not finish us) still ends here.
    HttpResponse aborted;
    aborted.error = "aborted";
    Finish(std::move(aborted));
}

void HttpOperation::Finish(HttpResponse response) {
    if (IsDone()) return;
    abortHook_ = nullptr;
    response_ = std::move(response);
    finished_ = true;
    done_->TrySetResult(response_);
}

Task<HttpResponse> IHttpClient::Send(HttpRequest request) {
    auto operation = Start(std::move(request));
    auto completion = operation->Completion();
    co_return co_await completion;
}

}  // namespace engine

/*
 * Answers requests with replies chosen by the test, without a network. Starting a request records
 * it, picks its reply at once and puts both on a pending list; a hook before each engine update
 * then finishes the entries that are due. Replies wait by engine frames, time-outs by unscaled
 * time. The engine is held by reference and must outlive the client.
 */
#include "support/FakeHttpClient.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

FakeHttpClient::FakeHttpClient(Engine& engine) : engine_(engine) {
    hook_ = engine.AddPreUpdate([this] { Poll(); });
}

FakeHttpClient::~FakeHttpClient() {
    hook_.Disconnect();
    // The list is emptied before any operation finishes, so code reacting to Finish sees no
    // pending entries.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        HttpResponse response;
        response.error = "the HTTP client was shut down";
        p.operation->Finish(std::move(response));
    }
}

size_t FakeHttpClient::PendingCount() const {
    return static_cast<size_t>(std::count_if(pending_.begin(), pending_.end(),
                                             [](const Pending& p) { return !p.operation->IsDone(); }));
}

std::shared_ptr<HttpOperation> FakeHttpClient::Start(HttpRequest request) {
    requests_.push_back(request);
    requestFrames_.push_back(engine_.FrameCount());
    // Raised before the queue is read, so a listener can still enqueue the reply to this very
    // request.
    RequestStarted.Emit(requests_.back());

    Reply reply;
    if (!queue_.empty()) {
        reply = std::move(queue_.front());
        queue_.pop_front();
    } else if (script_) {
        reply = script_(request);
    } else {
        reply.response.error = "no scripted reply";
    }

    auto operation = std::make_shared<HttpOperation>(std::move(request));
    Pending p;
    p.operation = operation;
    // Started in frame 10, a reply with afterFrames 0 is due in frame 11 and one with 2 in frame
    // 13; negative values count as 0.
    p.dueFrame = engine_.FrameCount() + 1 + static_cast<unsigned long long>(std::max(0, reply.afterFrames));
    if (reply.never && operation->Request().timeoutMs > 0) {
        p.timeoutAt = engine_.UnscaledTime() + operation->Request().timeoutMs / 1000.0;
    }
    p.reply = std::move(reply);
    pending_.push_back(std::move(p));
    return operation;
}

void FakeHttpClient::Poll() {
    auto frame = engine_.FrameCount();
    auto now = engine_.UnscaledTime();
    std::vector<std::pair<std::shared_ptr<HttpOperation>, HttpResponse>> finished;
    std::vector<Pending> keep;
    for (auto& p : pending_) {
        if (p.operation->IsDone()) continue;  // aborted
        if (!p.reply.never && frame >= p.dueFrame) {
            finished.emplace_back(p.operation, p.reply.response);
        } else if (p.reply.never && p.timeoutAt > 0 && now >= p.timeoutAt) {
            HttpResponse timedOut;
            timedOut.error = "timed out";
            finished.emplace_back(p.operation, std::move(timedOut));
        } else {
            keep.push_back(std::move(p));
        }
    }
    pending_ = std::move(keep);
    // Finishing comes last because a reaction to it may start a new request, which would change
    // the list during the loop above.
    for (auto& [operation, response] : finished) operation->Finish(std::move(response));
}

}  // namespace engine

#pragma once
// A scripted HTTP client for tests: no sockets, answers decided by the test. Every request is
// recorded. Replies are given by a queue (served first, in order) and then by a script
// function; without either a request gets no answer (status 0, "no scripted reply").
//
// A reply completes in the pre-update step of a later frame: `afterFrames` 0 means the next
// frame. A reply marked `never` does not answer; it ends with status 0 ("timed out") once the
// request's own time-out has passed in unscaled engine time, or stays open when the request
// has none (Abort still ends it).
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/net/IHttpClient.h"

namespace engine {

class Engine;

class FakeHttpClient final : public IHttpClient {
public:
    struct Reply {
        HttpResponse response;
        int afterFrames = 0;
        bool never = false;

        static Reply Status(long status, std::string body = {}, int afterFrames = 0) {
            Reply r;
            r.response.status = status;
            r.response.body = std::move(body);
            r.afterFrames = afterFrames;
            return r;
        }
        static Reply NoAnswer(int afterFrames = 0) {
            Reply r;
            r.response.error = "connection refused";
            r.afterFrames = afterFrames;
            return r;
        }
        static Reply Never() {
            Reply r;
            r.never = true;
            return r;
        }
    };
    using Script = std::function<Reply(const HttpRequest&)>;

    explicit FakeHttpClient(Engine& engine);
    ~FakeHttpClient() override;

    std::shared_ptr<HttpOperation> Start(HttpRequest request) override;

    void SetScript(Script script) { script_ = std::move(script); }
    void Enqueue(Reply reply) { queue_.push_back(std::move(reply)); }

    // Every request started, in order, and the frame each was started in.
    const std::vector<HttpRequest>& Requests() const { return requests_; }
    const std::vector<unsigned long long>& RequestFrames() const { return requestFrames_; }
    // Requests started and not finished yet.
    size_t PendingCount() const;
    // Raised when a request is started, before its reply is decided.
    Signal<const HttpRequest&> RequestStarted;

private:
    struct Pending {
        std::shared_ptr<HttpOperation> operation;
        Reply reply;
        unsigned long long dueFrame = 0;
        double timeoutAt = 0;  // unscaled seconds; 0 = none
    };
    void Poll();

    Engine& engine_;
    Script script_;
    std::deque<Reply> queue_;
    std::vector<HttpRequest> requests_;
    std::vector<unsigned long long> requestFrames_;
    std::vector<Pending> pending_;
    ScopedConnection hook_;
};

}  // namespace engine

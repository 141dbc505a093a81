#include "core/async/ConditionalAwaiter.h"

#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace ZizivodiVuruv::AsyncTools {

namespace {

engine::Task<> Poll(std::shared_ptr<ConditionalAwaiter::State> s) {
    // The poll runs under the token of the code that made the awaiter (a scene object's bound
    // task): once it is cancelled the await ends with the cancellation instead of leaving that
    // code suspended for good.
    while (!s->Check()) {
        bool canceled = s->token.IsCancellationRequested();
        if (!canceled) canceled = co_await engine::WasCanceled(engine::DelayRealtime(s->doneCheckDelay));
        if (canceled) {
            if (!s->done && !s->error)
                s->error = std::make_exception_ptr(engine::OperationCanceledException());
            break;
        }
    }
    s->Finish();
}

}  // namespace

bool ConditionalAwaiter::State::Check() {
    if (done || error) return true;
    try {
        if (isDoneCheck()) done = true;
    } catch (const std::exception& e) {
        engine::Log::Exception("[ConditionalAwaiter] The condition failed: " + engine::DescribeException(e));
        error = std::current_exception();
    } catch (...) {
        error = std::current_exception();
    }
    return done || error;
}

void ConditionalAwaiter::State::Finish() {
    if (auto c = std::move(continuation)) {
        continuation = nullptr;
        c();
    }
}

ConditionalAwaiter::ConditionalAwaiter(IsDoneCheck isDoneCheck, int doneCheckDelay)
    : state_(std::make_shared<State>()) {
    state_->isDoneCheck = std::move(isDoneCheck);
    state_->doneCheckDelay = doneCheckDelay;
    Poll(state_).Forget();
}

bool ConditionalAwaiter::IsCompleted() const {
    return state_->Check();
}

void ConditionalAwaiter::OnCompleted(std::function<void()> continuation) {
    if (IsCompleted()) {
        continuation();
        return;
    }
    state_->continuation = std::move(continuation);
}

void ConditionalAwaiter::GetResult() const {
    if (state_->error) std::rethrow_exception(state_->error);
}

}  // namespace ZizivodiVuruv::AsyncTools

#include "engine/core/Task.h"

#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"

namespace engine {
namespace detail {

void ReportUnobservedTaskFailure(std::exception_ptr e) {
    if (!e || IsCancellation(e)) return;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Log::Exception("Unobserved task failure: " + DescribeException(ex));
    } catch (...) {
        Log::Exception("Unobserved task failure: unknown exception");
    }
}

const std::exception_ptr& CancellationError() {
    // Made once: cancellations need no allocation, and are told apart by identity.
    static const std::exception_ptr error = std::make_exception_ptr(OperationCanceledException());
    return error;
}

bool IsCancellation(std::exception_ptr e) {
    if (!e) return false;
    if (e == CancellationError()) return true;
    try {
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

void Schedule(const std::shared_ptr<WaitEntry>& entry) {
    auto* scheduler = TaskScheduler::Current();
    if (!scheduler) throw std::logic_error("A task waited for the frame loop, but no engine is running");
    scheduler->Add(entry);
}

void EndCanceled(PromiseBase& p) noexcept {
    p.status = TaskStatus::Canceled;
    p.observed = true;
    const std::coroutine_handle<> continuation = std::exchange(p.continuation, nullptr);
    PromiseBase* const awaiter = std::exchange(p.continuationPromise, nullptr);
    const bool observes = p.continuationObserves;
    if (TaskSlot* slot = std::exchange(p.slot, nullptr)) {
        slot->handle = nullptr;
        slot->ended = TaskStatus::Canceled;
    }
    // The locals go now, this task's before its awaiter's, as an unwinding would take them.
    p.self.destroy();
    if (!continuation) return;
    if (awaiter && !observes) {
        EndCanceled(*awaiter);
        return;
    }
    // An observer goes on; a coroutine of another kind resumes and throws.
    continuation.resume();
}

void ResumeEntry(const std::shared_ptr<WaitEntry>& entryRef) {
    // A copy: ending the task frees the awaiter that holds the entry.
    std::shared_ptr<WaitEntry> entry = entryRef;
    if (entry->finished) return;
    entry->finished = true;
    entry->token.Unregister(entry->tokenRegistration);
    if (entry->cancelled && entry->promise && !entry->observes) {
        EndCanceled(*entry->promise);
        return;
    }
    // Tasks the resumed one starts pick up its token, not whatever is ambient in the loop.
    CancellationScope scope(entry->token);
    entry->handle.resume();
}

void AbandonEntry(WaitEntry& entry) noexcept {
    entry.finished = true;
    entry.token.Unregister(entry.tokenRegistration);
}

}  // namespace detail

namespace {
detail::ScheduledAwaiter MakeWait(WaitClock clock, int ms) {
    detail::ScheduledAwaiter a;
    a.entry->clock = clock;
    auto* s = TaskScheduler::Current();
    if (s) {
        a.entry->queuedFrame = s->Frame();
        double now = clock == WaitClock::GameTime ? s->GameTime() : s->RealTime();
        a.entry->due = now + (ms > 0 ? ms / 1000.0 : 0.0);
    }
    return a;
}
}  // namespace

detail::ScheduledAwaiter NextFrame() {
    return MakeWait(WaitClock::Frame, 0);
}
detail::ScheduledAwaiter WaitForEndOfFrame() {
    return MakeWait(WaitClock::EndOfFrame, 0);
}
detail::ScheduledAwaiter Delay(int milliseconds) {
    return MakeWait(WaitClock::GameTime, milliseconds);
}
detail::ScheduledAwaiter DelayRealtime(int milliseconds) {
    return MakeWait(WaitClock::RealTime, milliseconds);
}

detail::ScheduledAwaiter WaitUntil(std::function<bool()> predicate) {
    auto a = MakeWait(WaitClock::Predicate, 0);
    try {
        a.ready = predicate();
    } catch (...) {
        a.entry->error = std::current_exception();
        a.ready = true;
    }
    a.entry->predicate = std::move(predicate);
    return a;
}

detail::ScheduledAwaiter WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr first;
    bool canceled = false;
    for (auto& t : tasks) {
        co_await t.Settled();
        const bool decided = first || canceled;
        std::exception_ptr failure = t.Exception();  // observes it, whichever comes first
        if (decided) continue;
        if (t.IsCanceled()) {
            canceled = true;
        } else if (failure) {
            first = failure;
        }
    }
    if (first) std::rethrow_exception(first);
    if (canceled) co_await CancelCurrentTask();
}

// ---------------------------------------------------------------------------------------------

namespace {
TaskScheduler* g_current = nullptr;
}

TaskScheduler::TaskScheduler() : previous_(g_current) {
    g_current = this;
}

TaskScheduler::~TaskScheduler() {
    CancelAll();
    if (g_current == this) g_current = previous_;
}

TaskScheduler* TaskScheduler::Current() {
    return g_current;
}

size_t TaskScheduler::PendingCount() const {
    size_t n = 0;
    for (auto& w : waits_) n += w->finished ? 0 : 1;
    for (auto& w : endOfFrame_) n += w->finished ? 0 : 1;
    return n;
}

void TaskScheduler::Add(const std::shared_ptr<detail::WaitEntry>& entryRef) {
    // A copy: the reference may point into the frame of a task that a callback below ends.
    std::shared_ptr<detail::WaitEntry> entry = entryRef;
    (entry->clock == WaitClock::EndOfFrame ? endOfFrame_ : waits_).push_back(entry);
    if (entry->token.CanBeCanceled()) {
        std::weak_ptr<detail::WaitEntry> weak = entry;
        // Resume at the moment of cancellation, while whatever the task refers to still exists.
        entry->tokenRegistration = entry->token.Register([weak] {
            if (auto e = weak.lock()) {
                if (e->finished) return;
                e->cancelled = true;
                detail::ResumeEntry(e);
            }
        });
    }
}

void TaskScheduler::Tick(double gameTime, double realTime, unsigned long long frame) {
    SetClocks(gameTime, realTime, frame);
    // Waits added while resuming are looked at from the next frame on.
    auto due = std::move(waits_);
    waits_.clear();
    std::vector<std::shared_ptr<detail::WaitEntry>> keep;
    keep.reserve(due.size());
    std::vector<std::shared_ptr<detail::WaitEntry>> ready;
    for (auto& e : due) {
        if (e->finished) continue;
        bool isDue = false;
        switch (e->clock) {
            case WaitClock::Frame:
                isDue = frame > e->queuedFrame;
                break;
            case WaitClock::GameTime:
                isDue = gameTime >= e->due && frame > e->queuedFrame;
                break;
            case WaitClock::RealTime:
                isDue = realTime >= e->due && frame > e->queuedFrame;
                break;
            case WaitClock::EndOfFrame:
                isDue = false;
                break;
            case WaitClock::Predicate:
                try {
                    isDue = e->predicate();
                } catch (...) {
                    e->error = std::current_exception();
                    isDue = true;
                }
                break;
        }
        (isDue ? ready : keep).push_back(e);
    }
    // Keep still-waiting entries ahead of any added during the resumes below.
    waits_ = std::move(keep);
    for (auto& e : ready) detail::ResumeEntry(e);
}

void TaskScheduler::TickEndOfFrame() {
    auto due = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& e : due) detail::ResumeEntry(e);
}

void TaskScheduler::CancelAll() {
    for (auto& e : endOfFrame_) waits_.push_back(e);
    endOfFrame_.clear();
    // An observing task may wait again after its cancellation; give up after a few rounds.
    for (int round = 0; round < 16 && !waits_.empty(); ++round) {
        auto pending = std::move(waits_);
        waits_.clear();
        for (auto& e : pending) {
            if (e->finished) continue;
            e->cancelled = true;
            detail::ResumeEntry(e);
        }
    }
}

}  // namespace engine

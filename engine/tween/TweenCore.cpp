/*
 * Runs the life of a tween: waiting out its delay, starting, moving, looping, completing and being
 * killed. Time enters a root tween through Advance, which hands a position to Goto; Goto starts
 * the tween if needed, has Render show the position, then stores it and raises callbacks. A
 * sequence renders by mapping the position onto its own timeline and calling Goto on its children,
 * so nested tweens follow the root's clock. Callbacks may kill or rewind the tween in the middle
 * of a step, so a guard is asked after each one and a false result unwinds the whole step.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace engine::tween::detail {

float EaseSpec::Evaluate(float t) const {
    // A custom function wins over a curve, and a curve over the named ease.
    if (custom) return custom(t);
    if (curve) {
        // The curve's own time span stands for one loop.
        float length = curve->Length() > 0 ? curve->Keys().back().time : 0;
        // With a last key at time 2, t = 0.5 samples the curve at 1. An empty curve is sampled at
        // 0.
        return curve->Evaluate(t * length);
    }
    return EvaluateEase(ease, t, overshootOrAmplitude, period);
}

TweenCore::TweenCore() = default;
TweenCore::~TweenCore() = default;

TweenCore* TweenCore::Root() {
    TweenCore* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Only the root's flags count: a nested tween plays exactly when the outermost sequence does.
bool TweenCore::IsPlaying() const {
    const TweenCore* t = this;
    while (t->parent_) t = t->parent_;
    return t->active_ && t->playing_ && !t->complete_;
}

bool TweenCore::TargetsAlive() const {
    auto alive = [](const std::shared_ptr<Object::Life>& life) {
        // No life token means nothing to guard. An object whose destruction has only been
        // requested already counts as gone.
        return !life || (life->alive && !life->destroyRequested);
    };
    return alive(targetLife) && alive(linkLife);
}

double TweenCore::FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(std::max(0.0f, duration)) * loops;
}

// Zero-based loop at a position. With duration 2 and 3 loops, position 6 gives 3 and is capped to
// 2, so the very end still belongs to the last loop. The tolerance moves a position a hair below a
// boundary into the next loop.
int TweenCore::LoopIndexAt(double full) const {
    if (duration <= 0) return 0;
    double k = std::floor((full + kTimeTolerance) / duration);
    if (loops > 0) k = std::min(k, static_cast<double>(loops - 1));
    return static_cast<int>(std::max(0.0, k));
}

int TweenCore::CompletedLoopsAt(double full, bool complete) const {
    if (complete) return std::max(loops, 1);
    if (duration <= 0) return 0;
    return static_cast<int>(std::max(0.0, std::floor((full + kTimeTolerance) / duration)));
}

float TweenCore::ElapsedInLoop() const {
    if (complete_) return duration;
    // With duration 2, position 5 lies in loop 2 and gives 1. The outer max catches the slightly
    // negative result when the tolerance has already chosen the next loop.
    return static_cast<float>(
        std::max(0.0, full_ - static_cast<double>(LoopIndexAt(full_)) * std::max(0.0f, duration)));
}

void TweenCore::Invoke(const TweenCallback& callback) {
    if (!callback) return;
    // A copy: the callback may replace itself (or kill the tween) while it runs.
    TweenCallback call = callback;
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception("Tween callback threw a non-standard exception");
    }
}

// Call it only from inside a catch block: the bare throw raises the current exception again to
// read its message, and would terminate the program without one. The root is killed, so a failing
// child ends its whole sequence.
void TweenCore::Fail(const char* what) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Tween ") + what +
                       " failed; the tween is killed: " + DescribeException(e));
    } catch (...) {
        Log::Exception(std::string("Tween ") + what + " failed; the tween is killed");
    }
    Root()->KillInternal();
}

void TweenCore::ResolveCompletion() {
    if (completion_) completion_->TrySetResult();
}

Task<> TweenCore::CompletionTask() {
    bool ended = !active_ || complete_;
    // The source is made on first request and shared by later ones. One already completed is
    // replaced if the tween is running again, for instance after Restart, so a new waiter waits
    // for the new run.
    if (!completion_ || (completion_->IsCompleted() && !ended))
        completion_ = std::make_unique<TaskCompletionSource<>>();
    if (ended) completion_->TrySetResult();
    return completion_->GetTask();
}

bool TweenCore::DoStartup() {
    if (!TargetsAlive()) return false;
    try {
        if (!Startup()) return false;
    } catch (...) {
        Fail("getter");
        return false;
    }
    // An endless loop of nothing would never end a frame.
    if (loops < 0 && duration <= 0) loops = 1;
    startupDone_ = true;
    return true;
}

// Moves the tween to a position counted over all loops, without the delay. False means the caller
// must stop, because the tween was killed or a callback changed its course; that includes a normal
// end with auto-kill.
bool TweenCore::Goto(double position) {
    Guard guard = MakeGuard();
    if (!guard.Ok()) return false;
    if (!startupDone_) {
        if (!DoStartup()) {
            // Does nothing if the getter failed, since Fail has then killed the root already.
            Root()->KillInternal();
            return false;
        }
    }
    if (!playedOnce_) {
        playedOnce_ = true;
        Invoke(onStart);
        if (!guard.Ok()) return false;
    }
    double full = FullDuration();
    // Complete passes infinity, which lands here on the full duration.
    position = std::clamp(position, 0.0, full);
    bool reachEnd = loops >= 0 && position >= full - kTimeTolerance;
    if (reachEnd) position = full;
    double from = full_;
    // Taken before the move, because full_ and complete_ are overwritten below.
    int completedBefore = CompletedLoopsAt(from, complete_);
    bool wasComplete = complete_;

    if (!Render(from, position, reachEnd)) return false;
    if (!guard.Ok()) return false;
    // Stored only after Render, which still reads the old completion state to decide where it
    // starts from.
    full_ = position;
    complete_ = reachEnd;

    Invoke(onUpdate);
    if (!guard.Ok()) return false;
    if (!isSequence_) {
        // A sequence raises its step callbacks while it walks its loops.
        int completedNow = CompletedLoopsAt(position, reachEnd);
        // A long frame can cross several loops: with duration 1, going from 0.5 to 3.2 raises the
        // callback three times. Moving backwards raises none.
        for (int i = completedBefore; i < completedNow; ++i) {
            Invoke(onStepComplete);
            if (!guard.Ok()) return false;
        }
    }
    if (reachEnd && !wasComplete) {
        // A child never stops or kills itself at its end, as its sequence may still play it
        // backwards or loop it.
        if (!parent_) playing_ = false;
        Invoke(onComplete);
        if (!guard.Ok()) return false;
        if (!parent_ && autoKill) {
            KillInternal();
            return false;
        }
        ResolveCompletion();
    }
    return true;
}

// Clears progress but leaves the delay and the playing flag to the caller, so sequences can use it
// on children. Clearing playedOnce_ makes OnStart fire again.
bool TweenCore::RewindState() {
    bool ok = true;
    if (startupDone_) {
        Guard guard = MakeGuard();
        ok = ShowStart() && guard.Ok();
    }
    full_ = 0;
    complete_ = false;
    playedOnce_ = false;
    return ok;
}

void TweenCore::Advance(float dt) {
    if (!active_ || !playing_ || parent_) return;
    if (!TargetsAlive()) {
        KillInternal();
        return;
    }
    if (!delayComplete_) {
        elapsedDelay_ += dt;
        if (elapsedDelay_ + kTimeTolerance < delay) return;
        // Time beyond the delay goes into the movement: with a delay of 0.5, reaching 0.58 moves
        // the tween by 0.08 in the same frame.
        dt = std::max(0.0f, elapsedDelay_ - delay);
        elapsedDelay_ = delay;
        delayComplete_ = true;
    }
    Goto(full_ + dt);
}

void TweenCore::Kill(bool complete) {
    if (parent_ || !active_) return;
    if (complete) Complete(false);
    // Has no effect if completing already killed the tween through auto-kill. An endless tween
    // skips completion and ends where it is.
    KillInternal();
}

void TweenCore::Complete(bool withCallbacks) {
    // An endless tween has no end to jump to.
    if (parent_ || !active_ || complete_ || loops < 0) return;
    ++serial_;
    delayComplete_ = true;
    // Read from the root while the sequence is driven, so it also decides for nested sequences. It
    // is set back to true afterwards for normal play.
    fireSequenceCallbacks_ = withCallbacks;
    Goto(std::numeric_limits<double>::infinity());
    fireSequenceCallbacks_ = true;
}

void TweenCore::Pause() {
    if (parent_ || !active_) return;
    playing_ = false;
}

void TweenCore::Play() {
    if (parent_ || !active_ || complete_) return;
    playing_ = true;
}

void TweenCore::Restart(bool includeDelay) {
    Rewind(includeDelay);
    // Checked again because showing the start value can kill the tween.
    if (parent_ || !active_) return;
    playing_ = true;
}

void TweenCore::Rewind(bool includeDelay) {
    if (parent_ || !active_) return;
    ++serial_;
    playing_ = false;
    if (!RewindState()) return;
    if (includeDelay) {
        elapsedDelay_ = 0;
        delayComplete_ = false;
    } else {
        delayComplete_ = true;
    }
}

void TweenCore::KillInternal() {
    if (!active_) return;
    // Cleared first, so a Kill called from OnKill returns at once. Children are ended before the
    // callback runs, and waiters are released last.
    active_ = false;
    playing_ = false;
    ++serial_;
    DeactivateChildren();
    Invoke(onKill);
    ResolveCompletion();
}

// Ends a child along with its sequence. Its own OnKill is not raised, but code waiting for it is
// released.
void TweenCore::EndWithParent() {
    if (!active_) return;
    active_ = false;
    playing_ = false;
    DeactivateChildren();
    ResolveCompletion();
}

// Ends the tween without any callback; waiters are cancelled instead of completed.
void TweenCore::Abandon() {
    if (active_) {
        active_ = false;
        playing_ = false;
        ++serial_;
    }
    AbandonChildren();
    if (completion_) completion_->TrySetCanceled();
}

void TweenCore::Release() {
    // A callback that captured a handle to its own tween would keep the core alive in a cycle;
    // dropping the functions breaks it.
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
    ease.custom = nullptr;
    ease.curve.reset();
}

// ---------------------------------------------------------------------------------------------

SequenceCore::SequenceCore() {
    isSequence_ = true;
    // Linear keeps the children on their own timing; another ease would bend the whole timeline.
    ease.ease = Ease::Linear;
}

bool SequenceCore::CanAdd(const char* operation) const {
    if (!IsActive()) {
        Log::Warning(std::string("Tween sequence: ") + operation + " ignored, the sequence was killed");
        return false;
    }
    if (IsStarted()) {
        Log::Warning(std::string("Tween sequence: ") + operation +
                     " ignored, the sequence has already started");
        return false;
    }
    return true;
}

bool SequenceCore::Accepts(const std::shared_ptr<TweenCore>& tween, const char* operation) const {
    if (!CanAdd(operation)) return false;
    if (!tween || !tween->IsActive()) {
        Log::Warning(std::string("Tween sequence: ") + operation +
                     " ignored, the tween is empty or was killed");
        return false;
    }
    if (tween->IsNested()) {
        Log::Warning(std::string("Tween sequence: ") + operation +
                     " ignored, the tween is in a sequence already");
        return false;
    }
    // Walks up through the enclosing sequences as well, since adding one of them would close a
    // loop of parents that Root could never leave.
    for (const TweenCore* t = this; t; t = t->Parent()) {
        if (t == tween.get()) {
            Log::Warning(std::string("Tween sequence: ") + operation +
                         " ignored, a sequence cannot hold itself");
            return false;
        }
    }
    return true;
}

void SequenceCore::AddItem(Item item) {
    // Kept in start order; items that start together keep the order they were added in.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](float s, const Item& i) { return s < i.start; });
    // The timeline only grows here; an item that ends earlier leaves the length alone.
    duration = std::max(duration, item.end);
    items_.insert(at, std::move(item));
}

bool SequenceCore::Insert(float at, const std::shared_ptr<TweenCore>& tween) {
    if (!Accepts(tween, "Insert")) return false;
    // At time 1, a tween with delay 0.5, duration 2 and 2 loops gets start 1.5 and end 5.5. The
    // delay becomes part of the start because Goto ignores it. The time remembered for Join is 1,
    // before the delay.
    at = std::max(0.0f, at);
    // Inside a sequence a tween runs on the sequence's clock and cannot loop forever.
    if (tween->loops < 0) tween->loops = 1;
    tween->SetParent(this);
    lastInsertTime_ = at;
    float start = at + std::max(0.0f, tween->delay);
    float end = start + static_cast<float>(tween->FullDuration());
    AddItem({start, end, tween, nullptr});
    return true;
}

void SequenceCore::Prepend(const std::shared_ptr<TweenCore>& tween) {
    if (!Accepts(tween, "Prepend")) return;
    if (tween->loops < 0) tween->loops = 1;
    float length = std::max(0.0f, tween->delay) + static_cast<float>(tween->FullDuration());
    // Must come before AddItem, or the new tween would be moved along with the others.
    Shift(length);
    tween->SetParent(this);
    lastInsertTime_ = 0;
    AddItem({std::max(0.0f, tween->delay), length, tween, nullptr});
}

bool SequenceCore::InsertCallback(float at, TweenCallback callback) {
    if (!CanAdd("InsertCallback")) return false;
    at = std::max(0.0f, at);
    lastInsertTime_ = at;
    AddItem({at, at, nullptr, std::move(callback)});
    return true;
}

void SequenceCore::AppendInterval(float interval) {
    if (!CanAdd("AppendInterval")) return;
    // An interval is no item, just extra length. The old end is remembered, so a following Join
    // starts together with the interval.
    lastInsertTime_ = duration;
    duration += std::max(0.0f, interval);
}

void SequenceCore::PrependInterval(float interval) {
    if (!CanAdd("PrependInterval")) return;
    Shift(std::max(0.0f, interval));
    lastInsertTime_ = 0;
}

void SequenceCore::Shift(float by) {
    for (auto& item : items_) {
        item.start += by;
        item.end += by;
    }
    duration += by;
}

bool SequenceCore::Startup() {
    return true;
}

void SequenceCore::DeactivateChildren() {
    for (auto& item : items_) {
        if (item.tween) item.tween->EndWithParent();
    }
}

void SequenceCore::AbandonChildren() {
    for (auto& item : items_) {
        if (item.tween) item.tween->Abandon();
    }
}

void SequenceCore::Release() {
    TweenCore::Release();
    for (auto& item : items_) {
        if (item.tween) item.tween->Release();
    }
    items_.clear();
}

bool SequenceCore::ShowStart() {
    if (!RewindChildren()) return false;
    return true;
}

bool SequenceCore::RewindChildren() {
    // Latest first, so that where several children tween one value the earliest start wins.
    for (size_t i = items_.size(); i-- > 0;) {
        auto& tween = items_[i].tween;
        // A child that has not started has shown nothing, so there is nothing to put back.
        if (tween && tween->IsStarted() && !tween->RewindState()) return false;
    }
    timeline_ = 0;
    freshLoop_ = true;
    return true;
}

bool SequenceCore::DriveLoop(int loop, float position, Guard guard) {
    // Odd yoyo loops are mirrored: with duration 4, position 1 in loop 1 gives 0.75 and, with a
    // linear ease, timeline time 3. A timeline without length counts as finished.
    float p = duration > 0 ? position / duration : 1.0f;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
    float eased = p;
    try {
        eased = ease.Evaluate(p);
    } catch (...) {
        Fail("ease");
        return false;
    }
    // An ease that overshoots is held inside the timeline.
    float to = std::clamp(eased, 0.0f, 1.0f) * duration;
    // The flag is used up by the first move after a rewind; it lets callbacks placed exactly at
    // the starting point fire once.
    bool includeFrom = freshLoop_;
    freshLoop_ = false;
    float from = timeline_;
    timeline_ = to;
    return Drive(from, to, includeFrom, guard);
}

bool SequenceCore::Drive(float from, float to, bool includeFrom, Guard guard) {
    bool callbacks = guard.root->fireSequenceCallbacks_;
    const float eps = static_cast<float>(kTimeTolerance);
    // A child needs moving when its own position differs from where the timeline puts it.
    auto visit = [&](Item& item) {
        TweenCore& child = *item.tween;
        double end = child.FullDuration();
        // A child starting at 2 with length 1 is at its end when the timeline stands at 3.5.
        // Children already in the right place are skipped, so finished ones stop writing their
        // value.
        double local = std::clamp(static_cast<double>(to - item.start), 0.0, end);
        bool atEnd = child.loops >= 0 && local >= end - kTimeTolerance;
        if (atEnd) local = end;
        if (child.IsStarted() && child.full_ == local && child.complete_ == atEnd) return true;
        return child.Goto(local) && guard.Ok();
    };
    if (to >= from) {
        for (auto& item : items_) {
            // Items are sorted by start, so nothing further on can be due yet.
            if (item.start > to + eps) break;
            if (item.tween) {
                if (!visit(item)) return false;
            } else if (callbacks && (item.start > from + eps || (includeFrom && item.start >= from - eps))) {
                Invoke(item.callback);
                if (!guard.Ok()) return false;
            }
        }
    } else {
        // Going back visits items in reverse, so where children share a value the one that starts
        // earliest writes last.
        for (size_t i = items_.size(); i-- > 0;) {
            Item& item = items_[i];
            if (item.tween) {
                if (!item.tween->IsStarted()) continue;
                if (!visit(item)) return false;
            } else if (callbacks && item.start >= to - eps &&
                       (item.start < from - eps || (includeFrom && item.start <= from + eps))) {
                Invoke(item.callback);
                if (!guard.Ok()) return false;
            }
        }
    }
    return true;
}

// Splits a move into single loops, so each one is finished before the next begins. With duration 2
// and 4 restarting loops, going from 1 to 5 ends loop 0, plays loop 1 fully and stops at 1 in loop
// 2.
bool SequenceCore::Render(double from, double to, bool reachEnd) {
    Guard guard = MakeGuard();
    const float length = std::max(0.0f, duration);
    if (to >= from) {
        if (IsComplete()) return true;
        int loop = LoopIndexAt(from);
        int target = LoopIndexAt(to);
        while (true) {
            if (!reachEnd && loop == target) {
                float pos = static_cast<float>(to - static_cast<double>(loop) * length);
                return DriveLoop(loop, std::max(0.0f, pos), guard);
            }
            if (!DriveLoop(loop, length, guard)) return false;
            Invoke(onStepComplete);
            if (!guard.Ok()) return false;
            ++loop;
            if (reachEnd && loop >= loops) return true;
            // A yoyo loop goes on from where the last one stopped; other types first put the
            // children back to their start.
            if (loopType != LoopType::Yoyo && !RewindChildren()) return false;
        }
    }
    // Backwards (a sequence inside a yoyo sequence, playing back).
    int loop = IsComplete() ? std::max(0, loops - 1) : LoopIndexAt(from);
    int target = LoopIndexAt(to);
    while (loop > target) {
        if (!DriveLoop(loop, 0, guard)) return false;
        --loop;
        // The beginning of a yoyo loop is the same place as the end of the one before. Otherwise
        // the timeline must first be brought to the end of the earlier loop before it can play
        // back from there.
        if (loopType != LoopType::Yoyo && !DriveLoop(loop, length, guard)) return false;
    }
    float pos = static_cast<float>(to - static_cast<double>(loop) * length);
    return DriveLoop(loop, std::max(0.0f, pos), guard);
}

}  // namespace engine::tween::detail

#pragma once
// Holds the waits of suspended tasks and resumes them on the main loop, once per frame.
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct WaitEntry;
}

class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The scheduler of the running engine, or null.
    static TaskScheduler* Current();

    void Add(const std::shared_ptr<detail::WaitEntry>& entry);
    // Resumes every wait that is due: frame waits queued in an earlier frame, delays whose
    // time has come, predicates that now hold.
    void Tick(double gameTime, double realTime, unsigned long long frame);
    // Resumes the end-of-frame waits; called by the engine after the frame was drawn.
    void TickEndOfFrame();
    // Ends every pending wait with a cancellation (used when the engine shuts down).
    void CancelAll();
    // Waits that have not resumed yet.
    size_t PendingCount() const;

    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }
    unsigned long long Frame() const { return frame_; }
    void SetClocks(double gameTime, double realTime, unsigned long long frame) {
        gameTime_ = gameTime;
        realTime_ = realTime;
        frame_ = frame;
    }

private:
    std::vector<std::shared_ptr<detail::WaitEntry>> waits_;
    std::vector<std::shared_ptr<detail::WaitEntry>> endOfFrame_;
    double gameTime_ = 0, realTime_ = 0;
    unsigned long long frame_ = 0;
    TaskScheduler* previous_ = nullptr;
};

}  // namespace engine

#pragma once
// The frame loop. One engine runs at a time; Engine::Current() finds it.
//
// A frame: the platform polls input; time advances (a fixed step headless, measured in a
// window); pre-update hooks run (services polled from the loop); due task waits resume;
// pending scene loads advance; every live behaviour gets Start (once) and Update, scene by
// scene in creation order; late hooks and LateUpdate; destroyed objects are removed; the
// platform renders.
#include <functional>
#include <memory>

#include "engine/core/Signal.h"
#include "engine/core/TaskScheduler.h"
#include "engine/scene/Object.h"

namespace engine {

class SceneManager;
class Engine;

class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual bool IsHeadless() const = 0;
    // Handles window and input events; may ask the engine to quit.
    virtual void BeginFrame(Engine&) {}
    // Draws the frame and waits for the next one where there is a display.
    virtual void EndFrame(Engine&) {}
    // Seconds on a monotonic clock, used to measure frame times in a window.
    virtual double NowSeconds() const;
};

// No window, no audio device: frames run back to back with a fixed step.
class HeadlessPlatform : public IPlatform {
public:
    bool IsHeadless() const override { return true; }
};

struct EngineConfig {
    float fixedDeltaTime = 1.0f / 60.0f;   // the step used when the platform is headless
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall in a window counts as this much
    int targetFrameRate = 60;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {}, std::unique_ptr<IPlatform> platform = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    void RunFrame();
    void RunFrames(int count);
    // Runs frames until the predicate holds (tested before each frame); false if it never did.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames);
    // Runs until Quit; returns the exit code.
    int Run();

    void Quit(int exitCode = 0);
    bool IsQuitting() const { return quitting_; }
    int ExitCode() const { return exitCode_; }
    // Raised once, when quitting starts.
    Signal<> Quitting;

    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double Time() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    unsigned long long FrameCount() const { return frameCount_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int TargetFrameRate() const { return config_.targetFrameRate; }
    void SetTargetFrameRate(int fps) { config_.targetFrameRate = fps; }
    bool IsHeadless() const { return platform_->IsHeadless(); }
    const EngineConfig& Config() const { return config_; }

    SceneManager& Scenes() { return *scenes_; }
    TaskScheduler& Tasks() { return tasks_; }
    IPlatform& Platform() { return *platform_; }

    // Hooks called every frame, before the task step and after the late step.
    Connection AddPreUpdate(std::function<void()> hook) { return preUpdate_.Connect(std::move(hook)); }
    Connection AddLateUpdate(std::function<void()> hook) { return lateUpdate_.Connect(std::move(hook)); }

    // Destroy requests are collected here and carried out at the end of the frame.
    void QueueDestroy(class Object* object);
    void ProcessDestroys();

private:
    EngineConfig config_;
    std::unique_ptr<IPlatform> platform_;
    TaskScheduler tasks_;
    std::unique_ptr<SceneManager> scenes_;
    Signal<> preUpdate_, lateUpdate_;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    double time_ = 0, unscaledTime_ = 0, lastFrameStart_ = -1;
    unsigned long long frameCount_ = 0;
    bool quitting_ = false;
    int exitCode_ = 0;
    // Each with its life token, taken when queued: the object may be freed before the end of
    // the frame (its scene unloaded in the meantime).
    std::vector<std::pair<Object*, std::shared_ptr<Object::Life>>> destroyQueue_;
    Engine* previous_ = nullptr;
};

// Static access to the running engine's clocks, for code that reads "the frame's delta time".
struct Time {
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double GameTime();
    static double RealtimeSinceStartup();
    static unsigned long long FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
};

}  // namespace engine

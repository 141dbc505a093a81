#pragma once
// The ad mediation wrapper over the engine's ad stand-in, with a scheduler whose game time
// moves only when told, and analytics that keep what they were sent.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/sdk/AdMediation.h"
#include "game/services/ServicesTestSupport.h"
#include "services/ads/Ads.h"
#include "services/analytics/IAnalytics.h"

namespace ads_test {

class FakeScheduler final : public ZizivodiVuruv::Ads::IAdScheduler {
public:
    struct Pending {
        double at;
        std::function<void()> action;
    };
    void ExecuteWithDelay(std::function<void()> action, double seconds) override {
        // Every requested delay stays in this list for inspection, while the pending entry is
        // erased once it runs.
        delays.push_back(seconds);
        pending.push_back({time + seconds, std::move(action)});
    }
    double GameTime() const override { return time; }
    // Moves game time on and runs what fell due, in order.
    void Advance(double seconds) {
        // Time jumps to its final value before anything runs, so an action that schedules more
        // work with zero delay gets that work run within the same call.
        time += seconds;
        for (;;) {
            auto due =
                std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.at <= time; });
            if (due == pending.end()) return;
            // The action is moved out and its entry erased before the call, because it may
            // schedule again and so invalidate the iterator. The search then starts afresh.
            auto action = std::move(due->action);
            pending.erase(due);
            action();
        }
    }
    double time = 0;
    std::vector<double> delays;
    std::vector<Pending> pending;
};

class RecordingAnalytics final : public ZizivodiVuruv::IAnalytics {
public:
    void SetScreen(const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    // The plus sign keeps increments apart from events of the same name, so Count("+x") and
    // Count("x") differ.
    void IncrementUserProperty(const std::string& name, int) override { events.push_back("+" + name); }
    void SendEvent(const std::string& name, const std::vector<ZizivodiVuruv::AnalyticsParameter>&) override {
        events.push_back(name);
    }
    void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                         const std::string&) override {}
    std::string GenerateUniqueString() override { return "id"; }
    size_t Count(const std::string& name) const {
        return static_cast<size_t>(std::count(events.begin(), events.end(), name));
    }
    std::vector<std::string> events;
};

// An engine, the stand-in reset, and the wrapper started over it (initialised at once).
class AdsWorld {
public:
    // Without a running engine the world creates and owns one; a passed engine is only borrowed
    // and must outlive the world. The owning pointer is declared before the reference, which binds
    // to what it holds.
    explicit AdsWorld(engine::Engine* running = nullptr)
        : own(running ? nullptr : std::make_unique<engine::Engine>()), engine(running ? *running : *own) {
        engine::sdk::AdMediation::Instance().Reset();
        engine::sdk::AdMediation::Instance().SetAdSeconds(0);
        ads = std::make_unique<ZizivodiVuruv::Ads::Ads>(nullptr, true, nullptr, nullptr, logger, &analytics,
                                                        &scheduler);
        engine.RunFrames(2);  // the first loads answer
    }
    ~AdsWorld() {
        // The wrapper goes first, while the logger, analytics and scheduler it was given still
        // exist.
        ads.reset();
        engine::sdk::AdMediation::Instance().Reset();
    }
    engine::sdk::AdMediation& Sdk() { return engine::sdk::AdMediation::Instance(); }

    std::unique_ptr<engine::Engine> own;
    engine::Engine& engine;
    services_test::EngineLogger logger;
    RecordingAnalytics analytics;
    FakeScheduler scheduler;
    std::unique_ptr<ZizivodiVuruv::Ads::Ads> ads;
};

}  // namespace ads_test

/*
 * Keeps a cached answer to whether the internet can be reached by requesting a probe URL and
 * comparing the reply's status with the expected one. The constructor starts a background loop
 * that probes periodically, and callers can ask for an extra probe at any time. Both paths go
 * through StartProbe into CheckInternet, which updates the shared flag and raises a signal only
 * when the answer changes. The destructor cancels the token under which this work was started.
 */
#include "core/internet/InternetConnection.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/async/ThreadingUtility.h"
#include "engine/core/Clock.h"
#include "engine/core/Task.h"
#include "engine/net/Network.h"

namespace ZizivodiVuruv::Internet {

namespace {

int64_t NowUnixSeconds() {
    return engine::Clock::Current().Now().ToUnixSeconds();
}

// A probe that unwinds early (its object is going away) does not leave its request running.
struct AbortUnlessDone {
    std::shared_ptr<engine::HttpOperation> operation;
    ~AbortUnlessDone() {
        if (operation && !operation->IsDone()) operation->Abort();
    }
};

}  // namespace

std::string InternetConnection::ProbeUrlSetting() {
    // An unset variable and an empty one both fall back to the default URL.
    const char* value = std::getenv(ProbeUrlVariable);
    return value && *value ? std::string(value) : std::string(DefaultProbeUrl);
}

InternetConnection::InternetConnection(Logging::ILogger& logger, engine::IHttpClient& http,
                                       std::string probeUrl, InternetConnectionTimings timings)
    : logger(logger), http_(http), probeUrl_(std::move(probeUrl)), timings_(timings) {
    // At least one attempt is needed: with none, the status would stay 0 and count as offline.
    timings_.tries = std::max(1, timings_.tries);
    timings_.pollingStepMs = std::max(0, timings_.pollingStepMs);
    timings_.probePeriodMs = std::max(0, timings_.probePeriodMs);
    engine::CancellationScope scope(life_.Token());
    CheckLoop().Forget();
}

InternetConnection::~InternetConnection() {
    life_.Cancel();
}

bool InternetConnection::IsInternetReachable() const {
    return engine::Network::IsReachable();
}

bool InternetConnection::IsInternetAvailable() const {
    return IsInternetReachable() && isInternetAvailable;
}

engine::Task<bool> InternetConnection::IsInternetCurrentlyAvailable() {
    if (!IsInternetReachable()) co_return false;
    auto probe = StartProbe(true);
    co_await probe;
    co_return isInternetAvailable;
}

engine::Task<> InternetConnection::StartProbe(bool realtimePolling) {
    engine::CancellationScope scope(life_.Token());
    return CheckInternet(realtimePolling);
}

engine::Task<> InternetConnection::CheckInternet(bool realtimePolling) {
    const bool was = isInternetAvailable;
    long status = 0;
    for (int attempt = 0; attempt < timings_.tries; ++attempt) {
        engine::HttpRequest request;
        request.url = probeUrl_;
        request.timeoutMs = timings_.requestTimeoutMs;
        // Only the status tells whether the internet is there; whatever body the server sends
        // (however long) is not read.
        request.statusOnly = true;
        // The guard lives for one attempt, so on a normal pass its request is already done and
        // nothing is aborted.
        AbortUnlessDone guard{http_.Start(std::move(request))};
        while (!guard.operation->IsDone()) {
            if (realtimePolling) {
                co_await engine::DelayRealtime(timings_.pollingStepMs);
            } else {
                co_await engine::Delay(timings_.pollingStepMs);
            }
        }
        status = guard.operation->Response().status;
        // The first expected status ends the retries; otherwise the last attempt's status decides.
        if (status == ExpectedStatus) break;
    }
    // The flag changes before either signal is emitted, so receivers that read it see the new
    // answer.
    isInternetAvailable = status == ExpectedStatus;
    if (!was && isInternetAvailable) {
        logger.Log(LogTag, " Connected to the internet!");
        onInternetConnected.Emit();
    } else if (was && !isInternetAvailable) {
        logger.Log(LogTag, " Disconnected from the internet!");
        onInternetDisconnected.Emit();
    }
}

engine::Task<> InternetConnection::CheckLoop() {
    const auto quit = AsyncTools::ThreadingUtility::QuitToken();
    while (!quit.IsCancellationRequested()) {
        const int64_t begin = NowUnixSeconds();
        auto probe = StartProbe(false);
        co_await probe;
        // Whole seconds, as the clock gives them: a probe that crossed one second boundary
        // shortens the wait by a second. A clock set back never lengthens it.
        const int64_t elapsedMs = std::max<int64_t>(0, NowUnixSeconds() - begin) * 1000;
        // Probe time counts towards the period: with 10000 ms, a probe measured at 3 s leaves a
        // wait of 7000 ms, and one of 12 s leaves 0.
        const int waitMs = static_cast<int>(std::max<int64_t>(0, timings_.probePeriodMs - elapsedMs));
        co_await engine::Delay(waitMs);
    }
}

}  // namespace ZizivodiVuruv::Internet

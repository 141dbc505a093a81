#pragma once
// The connectivity monitor: probes an address that answers 204 (a captive portal or a dead
// link answers something else, or nothing), up to three tries per probe, and keeps probing
// every five seconds for the life of the process. Main loop only.
#include <string>

#include "core/ILogger.h"
#include "core/internet/IInternetConnection.h"
#include "engine/core/Cancellation.h"
#include "engine/net/IHttpClient.h"

namespace ZizivodiVuruv::Internet {

// The probe's numbers. Tests shorten them; the game uses the defaults.
struct InternetConnectionTimings {
    int tries = 3;
    int requestTimeoutMs = 5000;
    int probePeriodMs = 5000;
    int pollingStepMs = 100;
};

class InternetConnection final : public IInternetConnection {
public:
    static constexpr long ExpectedStatus = 204;
    static constexpr const char* DefaultProbeUrl = "https://cp.cloudflare.com/generate_204";
    static constexpr const char* ProbeUrlVariable = "PETSHOP_CONNECTIVITY_URL";
    static constexpr const char* LogTag = "InternetConnection";

    // The probe address: the environment variable PETSHOP_CONNECTIVITY_URL when set and not
    // empty, else DefaultProbeUrl.
    static std::string ProbeUrlSetting();

    // Starts the probe loop at once; its first probe runs in this call up to its first wait.
    InternetConnection(Logging::ILogger& logger, engine::IHttpClient& http,
                       std::string probeUrl = ProbeUrlSetting(), InternetConnectionTimings timings = {});
    // Ends the loop and any probe still running (their awaiters see a cancellation).
    ~InternetConnection() override;
    InternetConnection(const InternetConnection&) = delete;
    InternetConnection& operator=(const InternetConnection&) = delete;

    engine::Signal<>& OnInternetConnected() override { return onInternetConnected; }
    engine::Signal<>& OnInternetDisconnected() override { return onInternetDisconnected; }
    bool IsInternetAvailable() const override;
    engine::Task<bool> IsInternetCurrentlyAvailable() override;

    // True when the device reports any network; sends nothing.
    bool IsInternetReachable() const;

private:
    // One probe. The loop's probes poll in game time, so a paused game sends nothing; a probe
    // someone awaits polls in real time, so the answer comes while the game is paused.
    engine::Task<> CheckInternet(bool realtimePolling);
    engine::Task<> CheckLoop();
    // Starts a probe that ends when this object does.
    engine::Task<> StartProbe(bool realtimePolling);

    engine::Signal<> onInternetConnected;
    engine::Signal<> onInternetDisconnected;
    Logging::ILogger& logger;
    bool isInternetAvailable = false;

    engine::IHttpClient& http_;
    std::string probeUrl_;
    InternetConnectionTimings timings_;
    engine::CancellationTokenSource life_;
};

}  // namespace ZizivodiVuruv::Internet

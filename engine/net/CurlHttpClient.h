#pragma once
// The HTTP client over libcurl's multi interface. All transfers share one multi handle that
// is driven without blocking once per frame from the engine's pre-update step; finished
// transfers complete their operations there, on the main loop. Only http and https are
// allowed, and redirects are followed only when a request asks for it.
#include <memory>

#include "engine/core/Signal.h"
#include "engine/net/IHttpClient.h"

namespace engine {

class Engine;

class CurlHttpClient final : public IHttpClient {
public:
    // Polls from the given engine's frame loop for as long as both live.
    explicit CurlHttpClient(Engine& engine);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpOperation> Start(HttpRequest request) override;

    // Advances every transfer without blocking and completes the finished ones. Called by
    // the frame loop; callable by hand where no frame runs.
    void Poll();
    // Transfers started and not finished yet.
    size_t ActiveCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    ScopedConnection hook_;
};

}  // namespace engine

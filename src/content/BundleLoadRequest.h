#pragma once
// The wait for a bundle and its dependencies. Loaded = the main bundle's load is done and every
// dependency load is done, in any order. A main load that failed completes the request with no
// bundle and the reason in Error(). Callbacks run once, at completion (at once when added to a
// completed request).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundles/AssetBundle.h"
#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

namespace detail {
// Runs `handler` once when the operation is done (at once when it already is).
template <typename Op, typename F>
void WhenDone(const std::shared_ptr<Op>& op, F handler) {
    if (op->IsDone()) {
        handler(*op);
        return;
    }
    auto connection = std::make_shared<engine::Connection>();
    *connection = op->Completed.Connect([connection, handler](Op& done) mutable {
        connection->Disconnect();
        handler(done);
    });
}
}  // namespace detail

class BundleLoadRequest : public std::enable_shared_from_this<BundleLoadRequest> {
public:
    using Callback = std::function<void(const std::shared_ptr<engine::AssetBundle>&)>;

    // Complete from the start.
    static std::shared_ptr<BundleLoadRequest> Completed(std::shared_ptr<engine::AssetBundle> bundle);
    static std::shared_ptr<BundleLoadRequest> Failed(std::string error);
    // Over the main load and the dependency loads (in manifest order).
    static std::shared_ptr<BundleLoadRequest> Over(
        engine::AssetBundleLoadOperationPtr main,
        std::vector<engine::AssetBundleLoadOperationPtr> dependencies);
    // Completes when `inner` does (a downloadable bundle whose fetch is awaited).
    static std::shared_ptr<BundleLoadRequest> Waiting();
    void Adopt(const std::shared_ptr<BundleLoadRequest>& inner);
    void Fail(std::string error);

    std::shared_ptr<engine::AssetBundle> Bundle;

    bool IsLoaded() const { return isMainBundleLoaded_ && dependenciesQueue_.empty(); }
    // The yield-instruction form: keep waiting while not loaded.
    bool KeepWaiting() const { return !IsLoaded(); }
    bool Failed() const { return IsLoaded() && !Bundle; }
    const std::string& Error() const { return error_; }

    void OnComplete(Callback callback);
    // Completes with the bundle (none when the load failed).
    engine::Task<std::shared_ptr<engine::AssetBundle>> Wait();

private:
    void UpdateDependencies();

    bool isMainBundleLoaded_ = false;
    std::deque<engine::AssetBundleLoadOperationPtr> dependenciesQueue_;
    std::vector<Callback> onCompleteCallback_;
    std::string error_;
};

using BundleLoadRequestPtr = std::shared_ptr<BundleLoadRequest>;

}  // namespace ZizivodiVuruv::AssetBundleSimplified

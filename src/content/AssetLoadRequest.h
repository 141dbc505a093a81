/*
 * Chains two waits into one request: the bundle request's completion starts the asset load, and
 * that operation's completion fills the result and runs the callbacks. The pending callbacks own
 * the request, so it survives until it completes even if the caller drops it. A missing bundle or
 * asset still completes the request, with an empty list, so waiters are released and must check
 * Asset() for null. Coroutines use the same callback list through the awaiter.
 */
#pragma once
// The asynchronous load of one asset: waits for its bundle, then loads the asset on a later
// frame. AllAssets holds the loaded objects in order, none where an object is not a T; Asset
// is the first of them. Awaitable: `auto request = co_await
// BundleResources::LoadAssetAsync<T>(...)->GetAwaiter();`
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/BundleLoadRequest.h"
#include "content/BundleLog.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

template <typename T>
class AssetLoadRequest;

template <typename T>
class AssetLoadRequestAwaiter {
public:
    explicit AssetLoadRequestAwaiter(std::shared_ptr<AssetLoadRequest<T>> request)
        : assetLoadRequest(std::move(request)) {}
    bool IsCompleted() const { return assetLoadRequest->isAssetLoaded(); }
    std::shared_ptr<AssetLoadRequest<T>> GetResult() const { return assetLoadRequest; }
    // Runs the continuation at once when the asset is already loaded, otherwise from inside the
    // request's completion.
    void OnCompleted(std::function<void()> continuation) {
        if (IsCompleted()) {
            continuation();
            return;
        }
        assetLoadRequest->OnComplete([continuation](const std::shared_ptr<T>&) { continuation(); });
    }

    bool await_ready() const { return IsCompleted(); }
    // The coroutine resumes synchronously inside LoadAssets, so its next steps run before the
    // callbacks registered after it.
    void await_suspend(std::coroutine_handle<> handle) {
        assetLoadRequest->OnComplete([handle](const std::shared_ptr<T>&) { handle.resume(); });
    }
    std::shared_ptr<AssetLoadRequest<T>> await_resume() const { return assetLoadRequest; }

    std::shared_ptr<AssetLoadRequest<T>> assetLoadRequest;
};

template <typename T>
class AssetLoadRequest : public std::enable_shared_from_this<AssetLoadRequest<T>> {
public:
    using Callback = std::function<void(const std::shared_ptr<T>&)>;

    static std::shared_ptr<AssetLoadRequest<T>> Over(const BundleLoadRequestPtr& bundleRequest,
                                                     std::string bundleName, std::string assetKey) {
        auto request = std::make_shared<AssetLoadRequest<T>>();
        bundleRequest->OnComplete([request, bundleName,
                                   assetKey](const std::shared_ptr<engine::AssetBundle>& bundle) {
            if (!bundle) {
                // The reason is not kept here; it stays in the bundle request's Error().
                request->LoadAssets({});
                return;
            }
            auto op = bundle->LoadAssetAsync(assetKey);
            detail::WhenDone(op, [request, bundleName, assetKey](engine::AssetLoadOperation& done) {
                if (done.AllAssets().empty()) {
                    detail::LogBundles(engine::LogLevel::Error,
                                       "Asset '" + assetKey + "' not found in bundle '" + bundleName + "'");
                }
                request->LoadAssets(done.AllAssets());
            });
        });
        return request;
    }

    std::vector<std::shared_ptr<T>> AllAssets;
    bool isAssetLoaded() const { return isAssetLoaded_; }
    bool KeepWaiting() const { return !isAssetLoaded_; }
    std::shared_ptr<T> Asset() const { return AllAssets.empty() ? nullptr : AllAssets.front(); }

    void OnComplete(Callback callback) {
        if (isAssetLoaded_) {
            callback(Asset());
            return;
        }
        OnCompleteCallback.push_back(std::move(callback));
    }
    // shared_from_this needs the request to be owned by a shared_ptr, as Over makes it.
    AssetLoadRequestAwaiter<T> GetAwaiter() { return AssetLoadRequestAwaiter<T>(this->shared_from_this()); }

private:
    // The flag and the list are set before any callback runs, so a callback sees the finished
    // request, and one that calls OnComplete again is served at once instead of being queued.
    void LoadAssets(const std::vector<std::shared_ptr<engine::Asset>>& loaded) {
        isAssetLoaded_ = true;
        AllAssets.clear();
        // A failed cast leaves a null in its place, so positions match the loaded list. With two
        // objects of which only the second is a T, AllAssets is {null, second} and Asset() returns
        // null.
        for (const auto& asset : loaded) AllAssets.push_back(std::dynamic_pointer_cast<T>(asset));
        auto callbacks = std::move(OnCompleteCallback);
        OnCompleteCallback.clear();
        for (auto& callback : callbacks) callback(Asset());
    }

    bool isAssetLoaded_ = false;
    std::vector<Callback> OnCompleteCallback;
};

}  // namespace ZizivodiVuruv::AssetBundleSimplified

/*
 * Joins a main bundle load and its dependency loads into one completion. Every path that finishes
 * a pending request sets its result first and then calls UpdateDependencies, which drops finished
 * dependencies and, once the request is loaded, hands the bundle to the stored callbacks. Callers
 * that arrive later are answered directly by OnComplete.
 */
#include "content/BundleLoadRequest.h"

#include "engine/core/Task.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

std::shared_ptr<BundleLoadRequest> BundleLoadRequest::Completed(std::shared_ptr<engine::AssetBundle> bundle) {
    auto request = std::make_shared<BundleLoadRequest>();
    request->Bundle = std::move(bundle);
    request->isMainBundleLoaded_ = true;
    return request;
}

std::shared_ptr<BundleLoadRequest> BundleLoadRequest::Failed(std::string error) {
    auto request = Completed(nullptr);
    request->error_ = std::move(error);
    return request;
}

std::shared_ptr<BundleLoadRequest> BundleLoadRequest::Waiting() {
    return std::make_shared<BundleLoadRequest>();
}

std::shared_ptr<BundleLoadRequest> BundleLoadRequest::Over(
    engine::AssetBundleLoadOperationPtr main, std::vector<engine::AssetBundleLoadOperationPtr> dependencies) {
    auto request = std::make_shared<BundleLoadRequest>();
    // Queued before any subscription, because WhenDone runs its handler at once for a finished
    // operation. One queued after its own handler had run could stay in the queue with nothing
    // left to remove it.
    for (auto& dependency : dependencies) request->dependenciesQueue_.push_back(dependency);
    detail::WhenDone(main, [request](engine::AssetBundleLoadOperation& op) {
        request->isMainBundleLoaded_ = true;
        request->Bundle = op.Bundle();
        if (!op.Bundle()) request->error_ = op.Error();
        request->UpdateDependencies();
    });
    for (auto& dependency : dependencies) {
        detail::WhenDone(dependency,
                         [request](engine::AssetBundleLoadOperation&) { request->UpdateDependencies(); });
    }
    return request;
}

void BundleLoadRequest::Adopt(const std::shared_ptr<BundleLoadRequest>& inner) {
    auto self = shared_from_this();
    // The callback holds both requests, so the waiting one lives until the inner one completes.
    inner->OnComplete([self, inner](const std::shared_ptr<engine::AssetBundle>& bundle) {
        self->Bundle = bundle;
        self->error_ = inner->Error();
        self->isMainBundleLoaded_ = true;
        self->UpdateDependencies();
    });
}

void BundleLoadRequest::Fail(std::string error) {
    // A request that has already completed keeps its result.
    if (IsLoaded()) return;
    error_ = std::move(error);
    Bundle = nullptr;
    dependenciesQueue_.clear();
    isMainBundleLoaded_ = true;
    UpdateDependencies();
}

void BundleLoadRequest::UpdateDependencies() {
    // Only the front is tested. With {A pending, B done} nothing is removed; when A finishes, both
    // go in one pass.
    while (!dependenciesQueue_.empty() && dependenciesQueue_.front()->IsDone())
        dependenciesQueue_.pop_front();
    if (!IsLoaded() || onCompleteCallback_.empty()) return;
    // Moved out first, so a callback that leads back here finds an empty list and none runs twice.
    auto callbacks = std::move(onCompleteCallback_);
    onCompleteCallback_.clear();
    for (auto& callback : callbacks) callback(Bundle);
}

void BundleLoadRequest::OnComplete(Callback callback) {
    if (IsLoaded()) {
        callback(Bundle);
        return;
    }
    onCompleteCallback_.push_back(std::move(callback));
}

engine::Task<std::shared_ptr<engine::AssetBundle>> BundleLoadRequest::Wait() {
    engine::TaskCompletionSource<std::shared_ptr<engine::AssetBundle>> done;
    OnComplete(
        [done](const std::shared_ptr<engine::AssetBundle>& bundle) mutable { done.TrySetResult(bundle); });
    return done.GetTask();
}

}  // namespace ZizivodiVuruv::AssetBundleSimplified

/*
 * Ends a request by one of two paths, Start with an engine operation or Fail with an error; both
 * meet in Finish, which runs the queued callbacks.
 */
#include "content/SceneLoadRequest.h"

#include "content/BundleLoadRequest.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

void SceneLoadRequest::OnComplete(Callback callback) {
    if (IsDone()) {
        callback();
        return;
    }
    onComplete_.push_back(std::move(callback));
}

void SceneLoadRequest::Start(engine::AsyncOperationPtr operation) {
    asyncOperation_ = std::move(operation);
    // The lambda shares ownership, so the request outlives its callers while the callback is held;
    // the request must already belong to a shared_ptr.
    auto self = shared_from_this();
    detail::WhenDone(asyncOperation_, [self](engine::AsyncOperation& op) {
        if (op.Failed()) self->error_ = op.Error();
        self->Finish();
    });
}

void SceneLoadRequest::Fail(std::string error) {
    failed_ = true;
    error_ = std::move(error);
    Finish();
}

void SceneLoadRequest::Finish() {
    // Moved out first, so a callback that calls OnComplete cannot alter the vector being walked.
    auto callbacks = std::move(onComplete_);
    onComplete_.clear();
    for (auto& callback : callbacks) callback();
}

}  // namespace ZizivodiVuruv::AssetBundleSimplified

#pragma once
// The load of a scene out of a bundle: waits for the bundle, then starts the engine's scene
// load. A bundle that failed, or that holds no scene of that name, ends the request with an
// error (logged) instead of a scene load.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

class SceneLoadRequest : public std::enable_shared_from_this<SceneLoadRequest> {
public:
    using Callback = std::function<void()>;

    const engine::AsyncOperationPtr& AsyncOperation() const { return asyncOperation_; }
    bool IsDone() const { return failed_ || (asyncOperation_ && asyncOperation_->IsDone()); }
    bool KeepWaiting() const { return !IsDone(); }
    bool Failed() const { return failed_ || (asyncOperation_ && asyncOperation_->Failed()); }
    const std::string& Error() const { return error_; }
    void OnComplete(Callback callback);

    // Used by the provider.
    void Start(engine::AsyncOperationPtr operation);
    void Fail(std::string error);

private:
    void Finish();
    std::vector<Callback> onComplete_;
    engine::AsyncOperationPtr asyncOperation_;
    bool failed_ = false;
    std::string error_;
};

}  // namespace ZizivodiVuruv::AssetBundleSimplified

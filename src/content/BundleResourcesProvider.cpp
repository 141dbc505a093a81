/*
 * Loads bundles, assets and scenes by name, choosing between local files and an optional remote
 * provider. Synchronous loads cache the bundle and then its dependencies before returning;
 * asynchronous ones start file operations whose completion handlers fill the same cache, while a
 * request waits for them all. Loads in progress are kept in maps by name so that repeated calls
 * share them. Scenes add to the cache's reference counts, and unloading a scene releases them.
 * Init must succeed before any load, since the manifest and the cache are created there.
 */
#include "content/BundleResourcesProvider.h"

#include <stdexcept>

#include "content/BundleLog.h"
#include "engine/bundles/BundlePaths.h"
#include "engine/core/Engine.h"

namespace ZizivodiVuruv::AssetBundleSimplified {

using detail::LogBundles;
using engine::AssetBundle;
using engine::BundlePaths;
using engine::LogLevel;

namespace {

std::string InvalidName(const std::string& bundleName) {
    return "Invalid bundle name '" + bundleName + "'";
}

}  // namespace

BundleResourcesProvider::BundleResourcesProvider() = default;

// Completion handlers hold their own copy of the flag and test it before touching the provider, so
// an operation that finishes after this point does nothing to the destroyed object.
BundleResourcesProvider::~BundleResourcesProvider() {
    *alive_ = false;
}

void BundleResourcesProvider::Init() {
    auto path = BundlePaths::LocalBundlePath(kManifestBundle);
    std::string error;
    auto bundle = AssetBundle::LoadFromFile(*path, &error);
    if (!bundle) throw std::runtime_error("Could not load the bundle manifest: " + error);
    auto manifest = bundle->LoadAsset<engine::AssetBundleManifest>(kManifestAsset);
    if (!manifest) {
        throw std::runtime_error(std::string("Could not load the bundle manifest: the bundle \"") +
                                 kManifestBundle + "\" has no asset \"" + kManifestAsset + "\"");
    }
    // Members are assigned only after both loads succeeded, so a throw above leaves the provider's
    // state as it was.
    manifestBundle_ = bundle;
    bundlesManifest_ = manifest;
    assetBundleCache_ = std::make_unique<AssetBundleCache>(bundlesManifest_);
    // Receives a raw pointer to the cache, so it has to be made after the cache and again whenever
    // the cache is replaced.
    debugInterface_ = std::make_unique<DebugInterface>(assetBundleCache_.get());
    currentAsyncBundleLoadOperations_.clear();
    currentDLCDownloadRequests_.clear();
}

// Without a remote provider every bundle counts as local.
bool BundleResourcesProvider::IsRemote(const std::string& bundleName) const {
    return remoteProvider_ && remoteProvider_->IsRemoteBundle(bundleName);
}

// The path is dereferenced without a test, so the name must be one that yields a path; LoadBundle
// validates the requested name before coming here.
std::shared_ptr<AssetBundle> BundleResourcesProvider::LoadLocal(const std::string& bundleName) {
    std::string error;
    auto bundle = AssetBundle::LoadFromFile(*BundlePaths::LocalBundlePath(bundleName), &error);
    if (!bundle) LogBundles(LogLevel::Error, "Could not load bundle '" + bundleName + "': " + error);
    return bundle;
}

void BundleResourcesProvider::AddLoaded(const std::string& bundleName,
                                        const std::shared_ptr<AssetBundle>& bundle, bool isDependency) {
    if (bundle) assetBundleCache_->AddBundle(bundleName, bundle, isDependency);
}

// Returns null after logging when the bundle can't be had. A cached bundle is returned without a
// further reference, so repeated calls still count as one. A remote bundle must already be
// fetched, as this call doesn't wait for a download.
std::shared_ptr<AssetBundle> BundleResourcesProvider::LoadBundle(const std::string& bundleName) {
    if (!BundlePaths::IsValidBundleName(bundleName)) {
        LogBundles(LogLevel::Error, InvalidName(bundleName));
        return nullptr;
    }
    if (auto cached = assetBundleCache_->Get(bundleName)) return cached;
    std::shared_ptr<AssetBundle> bundle;
    if (IsRemote(bundleName)) {
        auto request = remoteProvider_->DownloadBundle(bundleName, false);
        if (!request || !request->IsBundleFetched()) {
            LogBundles(LogLevel::Error, "Remote bundle is not fetched locally");
            return nullptr;
        }
        request->LoadBundle();
        LogBundles(LogLevel::Info, "Loading bundle: " + bundleName);
        bundle = request->Bundle();
        if (!bundle) {
            LogBundles(LogLevel::Error,
                       "Could not load bundle '" + bundleName + "' from " + request->AssetBundlePath());
            return nullptr;
        }
    } else {
        LogBundles(LogLevel::Info, "Loading bundle: " + bundleName);
        bundle = LoadLocal(bundleName);
        if (!bundle) return nullptr;
    }
    // Passing false gives the bundle a reference of its own, which UnloadBundle later releases.
    // This call also counts the references on its dependencies, before they are loaded below.
    assetBundleCache_->AddBundle(bundleName, bundle, false);
    LoadBundleDependencies(bundleName);
    return bundle;
}

void BundleResourcesProvider::LoadBundleDependencies(const std::string& bundleName) {
    for (const auto& dependency : bundlesManifest_->GetAllDependencies(bundleName)) {
        // Skipping the load loses no reference: caching the dependent bundle has already counted
        // it.
        if (assetBundleCache_->Contains(dependency)) continue;
        if (IsRemote(dependency)) {
            auto request = remoteProvider_->DownloadBundle(dependency, false);
            if (!request || !request->IsBundleFetched()) {
                LogBundles(LogLevel::Warning, "Remote dependency " + dependency + " of " + bundleName +
                                                  " is not fetched locally");
                // A dependency that can't be loaded is left out, and the main bundle is still
                // returned to the caller.
                continue;
            }
            auto connection = std::make_shared<engine::Connection>();
            auto alive = alive_;
            // The handler is stored in the request's own signal, so a strong pointer here would
            // make the request keep itself alive.
            std::weak_ptr<IBundleDownloadRequest> weak = request;
            *connection = request->OnBundleLoaded.Connect([this, alive, connection, weak, dependency] {
                connection->Disconnect();
                auto loaded = weak.lock();
                if (*alive && loaded && !assetBundleCache_->Contains(dependency))
                    AddLoaded(dependency, loaded->Bundle(), true);
            });
            // Called after connecting, so that a signal raised during the load is caught.
            request->LoadBundle();
            connection->Disconnect();  // a request that raised nothing must not add later
        } else {
            AddLoaded(dependency, LoadLocal(dependency), true);
        }
    }
}

// The result is never null: an invalid name or a missing download gives a request that has already
// failed, and a cached bundle gives one that is already complete.
BundleLoadRequestPtr BundleResourcesProvider::LoadBundleAsync(const std::string& bundleName) {
    if (!BundlePaths::IsValidBundleName(bundleName)) {
        LogBundles(LogLevel::Error, InvalidName(bundleName));
        return BundleLoadRequest::Failed(InvalidName(bundleName));
    }
    if (auto cached = assetBundleCache_->Get(bundleName)) return BundleLoadRequest::Completed(cached);
    if (!IsRemote(bundleName)) return GetBundleLoadRequest(bundleName);
    // Callers that ask again during the fetch or the load after it share the first caller's
    // request, so only one fetch handler is connected.
    if (auto it = currentDLCDownloadRequests_.find(bundleName); it != currentDLCDownloadRequests_.end())
        return it->second;
    auto download = remoteProvider_->DownloadBundle(bundleName, false);
    if (!download) {
        LogBundles(LogLevel::Error, "Remote bundle is not fetched locally");
        return BundleLoadRequest::Failed("no download request for " + bundleName);
    }
    if (download->IsBundleFetched()) return GetBundleLoadRequest(bundleName);
    // Not on the device yet: a request that completes once the fetch is done and the bundle
    // (with its dependencies) is loaded.
    auto waiting = BundleLoadRequest::Waiting();
    currentDLCDownloadRequests_[bundleName] = waiting;
    auto connection = std::make_shared<engine::Connection>();
    auto alive = alive_;
    *connection = download->OnBundleFetched.Connect([this, alive, connection, waiting, bundleName] {
        connection->Disconnect();
        if (!*alive) return;
        auto loading = GetBundleLoadRequest(bundleName);
        // Adopt registers its callback first, so the waiting request completes before its map
        // entry is erased by the callback below.
        waiting->Adopt(loading);
        loading->OnComplete([this, alive, bundleName](const std::shared_ptr<AssetBundle>&) {
            if (*alive) currentDLCDownloadRequests_.erase(bundleName);
        });
    });
    return waiting;
}

BundleLoadRequestPtr BundleResourcesProvider::GetBundleLoadRequest(const std::string& bundleName) {
    auto main = LoadBundleFromFileAsync(bundleName, false);
    auto dependencies = LoadBundleDependenciesAsync(bundleName);
    return BundleLoadRequest::Over(main, dependencies);
}

// Starts the file load for one bundle, or returns the operation already running for that name. The
// handler attached here caches the result, so callers that share the operation don't add the
// bundle again.
engine::AssetBundleLoadOperationPtr BundleResourcesProvider::LoadBundleFromFileAsync(
    const std::string& bundleName, bool isDependency) {
    if (auto it = currentAsyncBundleLoadOperations_.find(bundleName);
        it != currentAsyncBundleLoadOperations_.end()) {
        return it->second;
    }
    auto path = *BundlePaths::LocalBundlePath(bundleName);
    if (IsRemote(bundleName)) {
        auto request = remoteProvider_->DownloadBundle(bundleName, false);
        if (!request || !request->IsBundleFetched()) {
            std::string error = "Remote bundle is not fetched locally: " + bundleName;
            LogBundles(LogLevel::Error, error);
            // Not entered in the map of running loads, so a later call checks the remote provider
            // again.
            return AssetBundle::FailedLoad(path, error);
        }
        path = request->AssetBundlePath();
    }
    auto op = AssetBundle::LoadFromFileAsync(path);
    // Must be stored before the handler is attached: for an operation that is already done,
    // WhenDone runs it at once and it erases this entry. Stored afterwards, the finished operation
    // would stay in the map and be returned to later callers.
    currentAsyncBundleLoadOperations_[bundleName] = op;
    auto alive = alive_;
    // Subscribed before any request over the operation, so the bundle is cached by the time a
    // request over it completes.
    detail::WhenDone(op, [this, alive, bundleName, isDependency](engine::AssetBundleLoadOperation& done) {
        if (!*alive) return;
        if (done.Bundle()) {
            // A synchronous LoadBundle may have cached the same name while this operation was
            // running, and AddBundle reports a duplicate as an error.
            if (!assetBundleCache_->Contains(bundleName))
                assetBundleCache_->AddBundle(bundleName, done.Bundle(), isDependency);
        } else {
            LogBundles(LogLevel::Error, "Could not load bundle '" + bundleName + "': " + done.Error());
        }
        // Erased on failure too, so the next request tries the file again.
        currentAsyncBundleLoadOperations_.erase(bundleName);
    });
    return op;
}

// Dependencies already cached need no operation. If all of them are, the list is empty and the
// request depends on the main load alone.
std::vector<engine::AssetBundleLoadOperationPtr> BundleResourcesProvider::LoadBundleDependenciesAsync(
    const std::string& bundleName) {
    std::vector<engine::AssetBundleLoadOperationPtr> operations;
    for (const auto& dependency : bundlesManifest_->GetAllDependencies(bundleName)) {
        if (assetBundleCache_->Contains(dependency)) continue;
        operations.push_back(LoadBundleFromFileAsync(dependency, true));
    }
    return operations;
}

// Loads the bundle first if needed, and leaves it cached with its reference after the asset is
// returned. Null means that the bundle or the asset could not be found or loaded.
std::shared_ptr<engine::Asset> BundleResourcesProvider::LoadAssetUntyped(const std::string& bundleName,
                                                                         const std::string& assetPath) {
    auto bundle = LoadBundle(bundleName);
    if (!bundle) {
        LogBundles(LogLevel::Error,
                   "Cannot load asset '" + assetPath + "': bundle '" + bundleName + "' is not available");
        return nullptr;
    }
    if (!bundle->Contains(assetPath)) {
        LogBundles(LogLevel::Error, "Asset '" + assetPath + "' not found in bundle '" + bundleName + "'");
        return nullptr;
    }
    return bundle->LoadAsset(assetPath);
}

std::vector<std::shared_ptr<engine::Asset>> BundleResourcesProvider::LoadAllAssetsUntyped(
    const std::string& bundleName) {
    auto bundle = LoadBundle(bundleName);
    if (!bundle) {
        LogBundles(LogLevel::Error, "Cannot load assets: bundle '" + bundleName + "' is not available");
        return {};
    }
    std::vector<std::shared_ptr<engine::Asset>> assets;
    for (const auto& name : bundle->GetAllAssetNames()) {
        // Assets that fail to load are skipped, so the result can be shorter than the name list
        // and positions need not match it.
        if (auto asset = bundle->LoadAsset(name)) assets.push_back(asset);
    }
    return assets;
}

// Returns the request at once and fills it in when the bundle is ready. A missing bundle, a scene
// not in the bundle or the lack of an engine fails the request instead of throwing.
std::shared_ptr<SceneLoadRequest> BundleResourcesProvider::LoadScene(const std::string& bundleName,
                                                                     const std::string& sceneName,
                                                                     engine::LoadSceneMode loadMode) {
    auto request = std::make_shared<SceneLoadRequest>();
    auto bundleRequest = LoadBundleAsync(bundleName);
    auto alive = alive_;
    bundleRequest->OnComplete([this, alive, request, bundleRequest, bundleName, sceneName,
                               loadMode](const std::shared_ptr<AssetBundle>& bundle) {
        if (!*alive) return;
        if (!bundle) {
            std::string error =
                "Cannot load scene '" + sceneName + "': bundle '" + bundleName + "' is not available";
            LogBundles(LogLevel::Error, error);
            request->Fail(error);
            return;
        }
        if (!bundle->HasScene(sceneName)) {
            std::string error = "Scene '" + sceneName + "' is not in bundle '" + bundleName + "'";
            LogBundles(LogLevel::Error, error);
            request->Fail(error);
            return;
        }
        // Looked up when the bundle is ready, which may be much later than the call to LoadScene.
        auto* engine = engine::Engine::Current();
        if (!engine) {
            request->Fail("no running engine to load scene '" + sceneName + "'");
            return;
        }
        auto op = engine->Scenes().LoadSceneAsync(sceneName, loadMode);
        detail::WhenDone(op, [this, alive, bundleName](engine::AsyncOperation& done) {
            // A scene that failed to load is not counted and takes no reference.
            if (!*alive || done.Failed()) return;
            // The first scene shares the bundle's reference; each further one holds its own, on
            // the bundle and on every bundle it depends on, since each unload releases both.
            if (scenesPerBundle_[bundleName]++ > 0) {
                // With bundle B and dependency D both at 1, the first scene reads 0 and adds
                // nothing; the second reads 1 and raises both to 2. Unloading one scene brings
                // both back to 1, and unloading the other takes them to 0 and out of the cache.
                assetBundleCache_->AddReferenceToBundle(bundleName);
                for (const auto& dependency : bundlesManifest_->GetAllDependencies(bundleName))
                    assetBundleCache_->AddReferenceToBundle(dependency);
            }
        });
        request->Start(op);
    });
    return request;
}

// Unlike LoadScene, this throws when no engine is running. The bundle's reference is released only
// once the unload operation is done, so the bundle stays loaded while the scene is being taken
// down.
engine::AsyncOperationPtr BundleResourcesProvider::UnloadScene(const std::string& bundleName,
                                                               const std::string& sceneName) {
    auto* engine = engine::Engine::Current();
    if (!engine) throw std::logic_error("unloading a scene needs a running engine");
    auto op = engine->Scenes().UnloadSceneAsync(sceneName);
    auto alive = alive_;
    detail::WhenDone(op, [this, alive, bundleName](engine::AsyncOperation&) {
        if (!*alive) return;
        if (auto it = scenesPerBundle_.find(bundleName); it != scenesPerBundle_.end() && --it->second <= 0) {
            scenesPerBundle_.erase(it);
        }
        UnloadBundle(bundleName);
    });
    return op;
}

// Releases one reference on the bundle and on each of its dependencies; passing false keeps the
// bundle loaded while other references remain.
void BundleResourcesProvider::UnloadBundle(const std::string& bundleName) {
    LogBundles(LogLevel::Info, "Unloading bundle: " + bundleName);
    assetBundleCache_->RemoveBundle(bundleName, false);
}

std::vector<std::string> BundleResourcesProvider::GetBundleDependencies(const std::string& bundleName) {
    return bundlesManifest_->GetAllDependencies(bundleName);
}

}  // namespace ZizivodiVuruv::AssetBundleSimplified

#pragma once
// Scenes by name: a process-wide registry of builders, and the engine's loaded scenes with
// additive and single loads and unloads as awaitable operations.
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"

namespace engine {

class Scene;
class GameObject;

enum class LoadSceneMode { Single, Additive };

// Progress of a load or unload. A load reaches 0.9 when the scene is ready and waits there
// while AllowSceneActivation is false; it then builds the scene and reaches 1 (done).
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    const std::string& SceneName() const { return sceneName_; }
    Signal<AsyncOperation&> Completed;

private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool allowActivation_ = true;
    std::string error_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

// Awaits an operation; completes on the frame it is done.
Task<> Await(AsyncOperationPtr operation);

using SceneBuilder = std::function<void(Scene&)>;

class SceneRegistry {
public:
    // Registers (or replaces) the builder that fills a scene of that name.
    static void Register(const std::string& name, SceneBuilder builder);
    static void Unregister(const std::string& name);
    static bool Contains(const std::string& name);
    static const SceneBuilder* Find(const std::string& name);
};

// A list of scenes held by value (changes to the loaded scenes after it was made do not reach
// it) and, for the few scenes a game has loaded at once, without a heap allocation: these lists
// are asked for many times a frame.
class SceneList {
public:
    using const_iterator = Scene* const*;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    void push_back(Scene* scene) {
        if (size_ < kInline) {
            inline_[size_++] = scene;
            return;
        }
        if (size_ == kInline) spilled_.assign(inline_, inline_ + kInline);
        spilled_.push_back(scene);
        ++size_;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Scene* operator[](size_t index) const { return data()[index]; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    operator std::vector<Scene*>() const { return {begin(), end()}; }  // NOLINT: kept as it was

private:
    static constexpr size_t kInline = 8;
    Scene* const* data() const { return size_ <= kInline ? inline_ : spilled_.data(); }
    Scene* inline_[kInline] = {};
    std::vector<Scene*> spilled_;
    size_t size_ = 0;
};

class SceneManager {
public:
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    SceneManager();
    ~SceneManager();

    AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    AsyncOperationPtr UnloadSceneAsync(Scene* scene);

    // The scene new objects go to. Made on demand ("Default") when nothing is loaded.
    Scene& ActiveScene();
    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetSceneByHandle(int handle) const;
    bool IsLoaded(const std::string& name) const { return GetSceneByName(name) != nullptr; }
    // Loaded scenes in load order, without the persistent one.
    SceneList LoadedScenes() const;
    // Every scene the engine updates: loaded scenes in load order, then the persistent one.
    SceneList AllScenes() const;
    Scene& PersistentScene();

    // Advances pending operations; called by the engine once per frame.
    void Tick();
    // Destroys every scene at once (engine shutdown).
    void UnloadAllNow();

private:
    struct Pending {
        AsyncOperationPtr op;
        bool isLoad;
        LoadSceneMode mode;
        int framesWaited = 0;
        int sceneHandle = 0;  // the scene an unload is for: two scenes may share a name
    };
    Scene* CreateScene(const std::string& name);
    void Finish(const AsyncOperationPtr& op, bool failed, std::string error = {});
    void RemoveScene(Scene* scene);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
    int nextHandle_ = 1;
};

}  // namespace engine

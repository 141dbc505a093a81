/*
 * Keeps a process-wide table of scene builders and turns load and unload requests into queued
 * operations. A request normally changes nothing at once: it joins a queue, and Tick later removes
 * or builds the scene and finishes the operation, which wakes those awaiting it. Requests that
 * cannot be met are finished as failed inside the call. The persistent scene is held apart from
 * the loaded ones, so name and handle lookups, single loads and unloads do not touch it. Handles
 * come from one rising counter shared by both kinds of scene.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// A local static is built on first use, so a builder can be registered from another file's static
// initialiser whatever the initialisation order.
std::map<std::string, SceneBuilder>& Builders() {
    static std::map<std::string, SceneBuilder> builders;
    return builders;
}
}  // namespace

void SceneRegistry::Register(const std::string& name, SceneBuilder builder) {
    Builders()[name] = std::move(builder);
}
void SceneRegistry::Unregister(const std::string& name) {
    Builders().erase(name);
}
bool SceneRegistry::Contains(const std::string& name) {
    return Builders().count(name) > 0;
}
// The pointer leads into the map: Unregister makes it dangle and Register under the same name
// changes what it points to, so copy the builder before running code that may do either.
const SceneBuilder* SceneRegistry::Find(const std::string& name) {
    auto it = Builders().find(name);
    return it == Builders().end() ? nullptr : &it->second;
}

// A null operation counts as finished. The task shares ownership, so the caller may drop its own
// pointer while waiting.
Task<> Await(AsyncOperationPtr operation) {
    if (!operation) co_return;
    // Named first: g++ 12 destroys a capturing lambda twice when it is made inside co_await.
    auto done = [operation] { return operation->IsDone(); };
    co_await WaitUntil(done);
}

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() {
    UnloadAllNow();
}

Scene& SceneManager::PersistentScene() {
    if (!persistent_) persistent_ = std::make_unique<Scene>(kPersistentSceneName, nextHandle_++);
    return *persistent_;
}

// The new scene goes to the end of the list, which keeps load order. Handles start at 1, so the
// default handle 0 of a pending entry matches no scene.
Scene* SceneManager::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name, nextHandle_++));
    return scenes_.back().get();
}

Scene& SceneManager::ActiveScene() {
    if (!active_) {
        active_ = scenes_.empty() ? CreateScene("Default") : scenes_.front().get();
    }
    return *active_;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->IsLoaded() || scene == persistent_.get()) return false;
    active_ = scene;
    return true;
}

// Names need not be unique: with two scenes of one name, the one loaded first is returned.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_) {
        if (s->Name() == name) return s.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByHandle(int handle) const {
    for (auto& s : scenes_) {
        if (s->Handle() == handle) return s.get();
    }
    return nullptr;
}

SceneList SceneManager::LoadedScenes() const {
    SceneList out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

SceneList SceneManager::AllScenes() const {
    auto out = LoadedScenes();
    if (persistent_) out.push_back(persistent_.get());
    return out;
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    if (!SceneRegistry::Contains(name)) {
        std::string error = "Scene '" + name + "' couldn't be loaded because it is not registered";
        Log::Error(error);
        // Completed is raised here, before the caller holds the operation, so a handler connected
        // afterwards does not hear it. Check IsDone first.
        Finish(op, true, error);
        return op;
    }
    pending_.push_back({op, true, mode});
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene || scene == persistent_.get()) {
        std::string error = "Unloading a scene that is not loaded";
        Log::Error(error);
        Finish(op, true, error);
        return op;
    }
    op->sceneName_ = scene->Name();
    // The handle is stored rather than the pointer, because the scene may be gone before Tick
    // reaches this entry; the lookup then gives null and the unload fails cleanly.
    pending_.push_back({op, false, LoadSceneMode::Additive, 0, scene->Handle()});
    return op;
}

// The outcome is stored in full before Completed is raised, so handlers read final values.
// Progress becomes 1 for a failure too.
void SceneManager::Finish(const AsyncOperationPtr& op, bool failed, std::string error) {
    op->failed_ = failed;
    op->error_ = std::move(error);
    op->progress_ = 1;
    op->done_ = true;
    op->Completed.Emit(*op);
}

// The scene leaves the list and the active pointer moves on before its objects are destroyed. Code
// run by that destruction therefore no longer finds the scene by name or handle, and ActiveScene
// does not return it.
void SceneManager::RemoveScene(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
    if (it == scenes_.end()) return;
    auto owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    owned->DestroyAllNow();
}

void SceneManager::Tick() {
    if (pending_.empty()) return;
    // Operations queued while these run wait for the next frame.
    auto work = std::move(pending_);
    pending_.clear();
    std::vector<Pending> later;
    for (auto& p : work) {
        if (!p.isLoad) {
            if (auto* scene = GetSceneByHandle(p.sceneHandle)) {
                RemoveScene(scene);
                Finish(p.op, false);
            } else {
                Finish(p.op, true, "Scene '" + p.op->sceneName_ + "' is not loaded");
            }
            continue;
        }
        p.op->progress_ = 0.9f;
        if (!p.op->allowActivation_) {
            // A held load does not block the queue: later entries still run, and a held single
            // load leaves the current scenes in place until it is allowed.
            later.push_back(p);
            continue;
        }
        // A copy: the builder may replace its own registration while it runs. A scene
        // unregistered since the request fails like an unknown one, before anything unloads.
        const SceneBuilder* registered = SceneRegistry::Find(p.op->sceneName_);
        if (!registered) {
            std::string error =
                "Scene '" + p.op->sceneName_ + "' couldn't be loaded because it is not registered";
            Log::Error(error);
            Finish(p.op, true, error);
            continue;
        }
        SceneBuilder builder = *registered;
        // Scenes go from the newest to the oldest. The list is read anew each time, so a scene
        // created during the destruction is removed as well.
        if (p.mode == LoadSceneMode::Single) {
            while (!scenes_.empty()) RemoveScene(scenes_.back().get());
        }
        Scene* scene = CreateScene(p.op->sceneName_);
        // Set before the builder runs, so objects it makes through ActiveScene land in the new
        // scene. An additive load takes over only when no scene is active.
        if (p.mode == LoadSceneMode::Single || !active_) active_ = scene;
        bool failed = false;
        std::string error;
        try {
            // An empty builder is valid and leaves an empty scene. If the builder throws, the
            // scene stays loaded with what was built so far, and the operation reports the
            // failure.
            if (builder) builder(*scene);
        } catch (const std::exception& e) {
            failed = true;
            error = "Building scene '" + p.op->sceneName_ + "' failed: " + DescribeException(e);
            Log::Exception(error);
        }
        Finish(p.op, failed, error);
    }
    // Held loads go back ahead of requests queued during this pass. If A is held and B is
    // requested meanwhile, the next Tick sees A, then B.
    pending_.insert(pending_.begin(), later.begin(), later.end());
}

void SceneManager::UnloadAllNow() {
    pending_.clear();
    while (!scenes_.empty()) RemoveScene(scenes_.back().get());
    if (persistent_) {
        // Destroyed before the pointer is reset, so PersistentScene called from within the
        // destruction returns this scene and does not create another.
        persistent_->DestroyAllNow();
        persistent_.reset();
    }
    active_ = nullptr;
}

}  // namespace engine

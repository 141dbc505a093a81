#pragma once
// A loaded scene: its root objects, and the behaviours it updates, in creation order. The frame
// loop walks only what has work: the behaviours waiting for their Start, and those with an
// Update or LateUpdate of their own (the others leave those lists after their first call).
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Behaviour;

class Scene {
public:
    Scene(std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }

    GameObject* CreateObject(std::string name);
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t RootCount() const { return roots_.size(); }
    // Finds an object by path from the roots ("Canvas/Panel/Button").
    GameObject* Find(std::string_view path) const;

    // What the frame loop walks (between frames): behaviours with an Update or a LateUpdate of
    // their own, and those waiting for their Start.
    size_t UpdateWalkSize() const { return updates_.size(); }
    size_t LateUpdateWalkSize() const { return lateUpdates_.size(); }
    size_t StartQueueSize() const { return starts_.size(); }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class SceneManager;
    friend class Engine;

    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> TakeRoot(GameObject* object);
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    // A behaviour that became active and enabled before its Start: started in the next Start pass.
    void QueueStart(Behaviour* b);
    // Sorts the queued starts by creation and gives how many the pass looks at (those queued
    // during it wait for the next frame). TakeStart takes one out of the queue (null when it went);
    // one that cannot start yet is queued again when it is next enabled. FinishStarts drops them.
    size_t BeginStarts();
    Behaviour* TakeStart(size_t index);
    void FinishStarts(size_t count);
    void DropUpdate(Behaviour* b);
    void DropLateUpdate(Behaviour* b);
    void CompactBehaviours();
    void DestroyAllNow();

    std::string name_;
    int handle_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
    // Each may hold nulls until compacted; a behaviour knows its place in each.
    std::vector<Behaviour*> updates_;
    std::vector<Behaviour*> lateUpdates_;
    std::vector<Behaviour*> starts_;
    bool needsCompact_ = false;
};

}  // namespace engine

#pragma once
// A loaded scene: its root objects, and the behaviours it updates, in creation order. The frame
// loop walks only what has work: the behaviours waiting for their Start, and the active and
// enabled ones whose class has an Update or LateUpdate of its own.
#include <cstdint>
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

    // What the frame loop walks: the active and enabled behaviours with an Update or a LateUpdate
    // of their own, and those waiting for their Start.
    size_t UpdateWalkSize() const { return updates_.Size(); }
    size_t LateUpdateWalkSize() const { return lateUpdates_.Size(); }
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
    // A behaviour became active and enabled, or stopped being so.
    void AddToWalks(Behaviour* b);
    void RemoveFromWalks(Behaviour* b);
    // A behaviour in the walks whose Update rests (false) or wakes (true).
    void SetUpdateWalked(Behaviour* b, bool walked);
    void RunUpdates(float deltaTime);
    void RunLateUpdates(float deltaTime);
    void CompactBehaviours();
    void DestroyAllNow();

    std::string name_;
    int handle_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;

    // Behaviours sorted by registration, walked in that order. One that leaves leaves a hole,
    // filled again if it comes back before the holes are dropped (between frames). An insertion
    // during a walk keeps the walk's place, and one of a behaviour registered before the walk
    // began is still reached by it when it sorts after the one being called: the walk calls
    // what a walk over every behaviour, checking each, would call.
    class Walk {
    public:
        void Add(Behaviour* b, uint64_t sequence);
        void Remove(Behaviour* b, uint64_t sequence);
        // Calls visit for each behaviour, in order; registered after lastSequence, not reached.
        template <typename Visit>
        void Run(uint64_t lastSequence, Visit&& visit);
        void Compact();
        void Clear();
        size_t Size() const { return entries_.size() - holes_; }

    private:
        struct Entry {
            uint64_t sequence;
            Behaviour* behaviour;
        };
        // A running walk (nested ones are chained): where it is and where it stops.
        struct Cursor {
            size_t at;
            size_t end;
            uint64_t lastSequence;
            Cursor* outer;
        };
        std::vector<Entry> entries_;
        size_t holes_ = 0;
        Cursor* cursors_ = nullptr;
    };

    Walk updates_;
    Walk lateUpdates_;
    // May hold nulls; a behaviour knows its place in it.
    std::vector<Behaviour*> starts_;
};

}  // namespace engine

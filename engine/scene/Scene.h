#pragma once
// A loaded scene: its root objects, and the behaviours it updates, in creation order.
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

private:
    friend class GameObject;
    friend class Behaviour;
    friend class SceneManager;
    friend class Engine;

    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> TakeRoot(GameObject* object);
    void RegisterBehaviour(Behaviour* b) { behaviours_.push_back(b); }
    void UnregisterBehaviour(Behaviour* b);
    void CompactBehaviours();
    void DestroyAllNow();

    std::string name_;
    int handle_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> behaviours_;  // may hold nulls until compacted
    bool needsCompact_ = false;
};

}  // namespace engine

#include "engine/scene/Scene.h"

#include <algorithm>
#include <functional>

#include "engine/scene/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

Scene::~Scene() {
    DestroyAllNow();
}

GameObject* Scene::CreateObject(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject* raw = object.get();
    roots_.push_back(std::move(object));
    return raw;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->Name() != head || r->IsDestroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object) {
    object->parent_ = nullptr;
    object->scene_ = this;
    roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [object](auto& p) { return p.get() == object; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Scene::UnregisterBehaviour(Behaviour* b) {
    // Searched from the back: recently made behaviours are the ones most often destroyed.
    for (auto it = behaviours_.rbegin(); it != behaviours_.rend(); ++it) {
        if (*it == b) {
            *it = nullptr;
            needsCompact_ = true;
            return;
        }
    }
}

void Scene::CompactBehaviours() {
    if (!needsCompact_) return;
    std::erase(behaviours_, nullptr);
    needsCompact_ = false;
}

void Scene::DestroyAllNow() {
    loaded_ = false;
    // Every behaviour hears OnDisable/OnDestroy before any object is freed.
    std::function<void(GameObject&)> destroyTree = [&](GameObject& o) {
        o.MarkDestroyRequested();
        for (size_t i = 0; i < o.components_.size(); ++i) o.components_[i]->DoDestroy();
        for (size_t i = 0; i < o.children_.size(); ++i) destroyTree(*o.children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i) destroyTree(*roots_[i]);
    auto roots = std::move(roots_);
    roots_.clear();
    roots.clear();
    behaviours_.clear();
    needsCompact_ = false;
}

}  // namespace engine

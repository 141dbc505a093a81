#pragma once
// Remembers, per scene object, its component of type T, and which objects have none, so hot
// paths (touch selection, overlap checks) do not search components again. Owners clear it
// when the objects it knows may have changed.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/scene/GameObject.h"

namespace Voredude::Utilities {

template <typename T>
class SceneObjectComponentCache {
public:
    SceneObjectComponentCache() { hits_.reserve(4); }

    bool TryGetComponent(const engine::GameObject& object, T*& component) {
        uint64_t id = object.InstanceId();
        if (auto it = hits_.find(id); it != hits_.end()) {
            component = it->second;
            return true;
        }
        if (misses_.count(id)) {
            component = nullptr;
            return false;
        }
        component = object.GetComponent<T>();
        if (component) {
            hits_.emplace(id, component);
            return true;
        }
        misses_.insert(id);
        return false;
    }
    void Clear() {
        hits_.clear();
        misses_.clear();
    }

private:
    std::unordered_map<uint64_t, T*> hits_;
    std::unordered_set<uint64_t> misses_;
};

// Orders behaviours by their squared distance to a reference behaviour, nearest first; a
// missing behaviour sorts before a present one.
class DistanceBasedSorter {
public:
    explicit DistanceBasedSorter(const engine::Behaviour* reference) : reference_(reference) {}
    int Compare(const engine::Behaviour* x, const engine::Behaviour* y) const {
        if (x == y) return 0;
        if (!x) return -1;
        if (!y) return 1;
        auto origin = reference_->GetGameObject().Position();
        float dx = (x->GetGameObject().Position() - origin).SqrMagnitude();
        float dy = (y->GetGameObject().Position() - origin).SqrMagnitude();
        return dx < dy ? -1 : (dx > dy ? 1 : 0);
    }
    // For std::sort and friends: a strict weak ordering built on Compare.
    bool operator()(const engine::Behaviour* x, const engine::Behaviour* y) const {
        return Compare(x, y) < 0;
    }

private:
    const engine::Behaviour* reference_;
};

}  // namespace Voredude::Utilities

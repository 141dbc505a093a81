#pragma once
// Base of scene objects and behaviours: a name, an identity, and a liveness flag that weak
// references can test after the object itself is gone.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Unique per object for the whole run; never reused.
    uint64_t InstanceId() const { return id_; }
    // True once destroy was requested (the object stays in memory until the end of the frame).
    bool IsDestroyed() const { return destroyRequested_; }

    struct Life {
        bool alive = true;
        bool destroyRequested = false;
    };
    const std::shared_ptr<Life>& LifeToken() const { return life_; }

protected:
    void MarkDestroyRequested() {
        life_->destroyRequested = true;
        destroyRequested_ = true;
    }

private:
    std::string name_;
    uint64_t id_;
    std::shared_ptr<Life> life_;
    // The same as the life token's flag, without the look-up (the token is for weak references).
    bool destroyRequested_ = false;
};

// A weak reference to a scene object or behaviour: answers whether the target still lives.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target), life_(target ? target->LifeToken() : nullptr) {}  // NOLINT
    bool IsAlive() const { return target_ && life_ && life_->alive && !life_->destroyRequested; }
    explicit operator bool() const { return IsAlive(); }
    T* Get() const { return IsAlive() ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    bool operator==(const Ref& o) const { return target_ == o.target_; }

private:
    T* target_ = nullptr;
    std::shared_ptr<Object::Life> life_;
};

// The engine's "null or destroyed" test for a pointer that may refer to a destroyed object.
inline bool IsNullOrDestroyed(const Object* o) {
    return o == nullptr || o->IsDestroyed();
}

}  // namespace engine

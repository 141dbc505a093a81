#pragma once
// Finding components by type without a dynamic_cast on every look-up. Every type that
// components are looked up by gets a small key, and every concrete component class remembers,
// per key, where in its objects that type sits (or that it is not one): worked out once with
// dynamic_cast, at the first look-up, and read from a table after. The place of a base or an
// interface inside an object depends only on the object's concrete class, so one answer holds
// for every object of the class.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine::detail {

// A new key, one per type that is looked up by (ComponentKey).
int NextComponentKey();

template <typename T>
int ComponentKey() {
    static const int key = NextComponentKey();
    return key;
}

class ComponentClass {
public:
    static constexpr int32_t kUnknown = INT32_MIN;  // not asked yet
    static constexpr int32_t kNotA = INT32_MIN + 1;

    // The one record of a concrete class (made at its first component).
    static ComponentClass& Of(const std::type_info& type);
    template <typename T>
    static ComponentClass& For() {
        static ComponentClass& record = Of(typeid(T));
        return record;
    }

    // Bytes from the component's Behaviour part to its T part, kNotA, or kUnknown.
    int32_t Offset(int key) const {
        return static_cast<size_t>(key) < offsets_.size() ? offsets_[static_cast<size_t>(key)] : kUnknown;
    }
    void Remember(int key, int32_t offset);

private:
    std::vector<int32_t> offsets_;
};

}  // namespace engine::detail

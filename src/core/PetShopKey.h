#pragma once
// Names one pet shop by its key text, such as "pet_shop_001". Saves and remote data carry
// the key text itself; designer data holds these assets.
#include <cstddef>
#include <string>
#include <utility>

class PetShopKey {
public:
    explicit PetShopKey(std::string key) : _key(std::move(key)) {}

    const std::string& Key() const { return _key; }

    // False for none; true for the same asset; otherwise whether the key texts are equal
    // (ordinal, case-sensitive).
    bool Equals(const PetShopKey* other) const {
        if (other == nullptr) return false;
        if (other == this) return true;
        return _key == other->_key;
    }

    friend bool operator==(const PetShopKey& left, const PetShopKey& right) { return left.Equals(&right); }
    // An existing key compared with none is unequal.
    friend bool operator==(const PetShopKey&, std::nullptr_t) { return false; }

private:
    std::string _key;
};

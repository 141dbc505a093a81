#pragma once
// Small operations on sequences, lists and maps that the game uses everywhere.
#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Voredude::Utilities {

struct CollectionExtensions {
    // First index whose element equals item; -1 when none.
    template <typename C, typename T>
    static int FindIndex(const C& items, const T& item) {
        int i = 0;
        for (const auto& e : items) {
            if (e == item) return i;
            ++i;
        }
        return -1;
    }
    template <typename C, typename T>
    static bool TryFindIndex(const C& items, const T& item, int& index) {
        index = FindIndex(items, item);
        return index >= 0;
    }
    // An element at a random index; the type's default for an empty sequence.
    template <typename C>
    static auto GetRandom(const C& items, engine::Random& random)
        -> std::decay_t<decltype(*std::begin(items))> {
        using V = std::decay_t<decltype(*std::begin(items))>;
        auto count = static_cast<int>(std::size(items));
        if (count == 0) return V{};
        auto it = std::begin(items);
        std::advance(it, random.Range(0, count));
        return *it;
    }
    template <typename C>
    static auto GetRandom(const C& items) {
        return GetRandom(items, engine::Random::Default());
    }
    template <typename C>
    static bool IsOutOfRange(const C& items, int index) {
        return index < 0 || index >= static_cast<int>(std::size(items));
    }
    // The first element that is a T (for sequences of pointers to a base class).
    template <typename T, typename C>
    static bool TryGet(const C& items, T*& item) {
        for (const auto& e : items) {
            if (auto* t = dynamic_cast<T*>(&*e)) {
                item = t;
                return true;
            }
        }
        item = nullptr;
        return false;
    }
};

struct DictionaryExtensions {
    // Adds every pair of other; a key already present is an error, as with Dictionary.Add.
    template <typename M>
    static void AddRange(M& target, const M& other) {
        for (const auto& [k, v] : other) {
            if (!target.emplace(k, v).second) {
                throw std::invalid_argument("An item with the same key has already been added.");
            }
        }
    }
};

struct ListExtensions {
    template <typename T>
    static void GetRangeNonAlloc(const std::vector<T>& items, std::vector<T>& into, int start, int count) {
        if (start < 0 || count < 0 || start + count > static_cast<int>(items.size())) {
            throw std::out_of_range("GetRangeNonAlloc: range outside the list");
        }
        into.insert(into.end(), items.begin() + start, items.begin() + start + count);
    }
    // For i from 1 to n-1: draw j in [i-1, n) and swap elements i-1 and j.
    template <typename T>
    static void Shuffle(std::vector<T>& list, engine::Random& random) {
        int n = static_cast<int>(list.size());
        for (int i = 1; i < n; ++i) {
            int j = random.Range(i - 1, n);
            std::swap(list[static_cast<size_t>(i - 1)], list[static_cast<size_t>(j)]);
        }
    }
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(list, engine::Random::Default());
    }
};

}  // namespace Voredude::Utilities

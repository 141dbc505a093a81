#pragma once
// One string table of one locale: entries by key, kept in the order they were written.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::localization {

class StringTable {
public:
    StringTable() = default;
    StringTable(std::string name, std::string localeCode)
        : name_(std::move(name)), localeCode_(std::move(localeCode)) {}

    const std::string& Name() const { return name_; }
    const std::string& LocaleCode() const { return localeCode_; }

    // Adds an entry; a key already present keeps its first text (false is returned).
    bool Add(const std::string& key, std::string text) {
        if (index_.count(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(text));
        return true;
    }
    const std::string* Find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

private:
    std::string name_;
    std::string localeCode_;
    std::vector<std::pair<std::string, std::string>> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace engine::localization

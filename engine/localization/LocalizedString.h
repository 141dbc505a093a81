#pragma once
// A designer's reference to one localized entry: a table (by collection name, by identifier,
// or empty), the entry key and whether the project's fallback locale applies.
#include <string>

namespace engine::localization {

enum class FallbackBehavior { UseProjectSettings, DoNotUseFallback, UseFallback };

struct TableReference {
    enum class Kind { Empty, Name, Guid };
    Kind kind = Kind::Empty;
    std::string name;  // for Kind::Name
    std::string guid;  // for Kind::Guid

    static TableReference ByName(std::string name) { return {Kind::Name, std::move(name), {}}; }
    static TableReference ByGuid(std::string guid) { return {Kind::Guid, {}, std::move(guid)}; }

    // "" when valid; otherwise the reason, in the package's words.
    std::string Validate() const;
};

struct LocalizedString {
    TableReference table;
    std::string entry;
    FallbackBehavior fallback = FallbackBehavior::UseProjectSettings;
};

}  // namespace engine::localization

#pragma once
// Version strings read leniently ("1" is 1.0.0, "1.4" is 1.4.0) and compared by Semantic
// Versioning 2.0.0 precedence: major, minor, patch, then the pre-release part; build metadata
// ("+...") does not take part.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZizivodiVuruv::Database {

class SemanticVersion {
public:
    // Throws std::invalid_argument for text that is not a version.
    static SemanticVersion Parse(std::string_view text);

    uint64_t Major() const { return major_; }
    uint64_t Minor() const { return minor_; }
    uint64_t Patch() const { return patch_; }
    const std::vector<std::string>& PreRelease() const { return preRelease_; }

    std::strong_ordering operator<=>(const SemanticVersion& other) const;
    bool operator==(const SemanticVersion& other) const { return (*this <=> other) == 0; }

private:
    uint64_t major_ = 0, minor_ = 0, patch_ = 0;
    std::vector<std::string> preRelease_;
};

}  // namespace ZizivodiVuruv::Database

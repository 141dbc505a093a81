#pragma once
// A gift as text: its inline sprite (the sprite bears the gift's key) or its localized name
// (table "Rewards", key = the gift's key).
#include <string>

namespace Voredude::Idle::Rewards {

class Gift;

class RewardsStringExtensions {
public:
    static std::string GetIconString(const Gift& gift);
    static std::string GetLiteralString(const Gift& gift);
};

}  // namespace Voredude::Idle::Rewards

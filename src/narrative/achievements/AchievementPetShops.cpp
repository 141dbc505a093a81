/*
 * Keeps one process-wide pair of callbacks; setting replaces the whole pair, clearing empties it,
 * and both queries read it afresh at each call.
 */
#include "narrative/achievements/AchievementPetShops.h"

#include <utility>

namespace Voredude::Achievements {

namespace {

AchievementPetShops::Source& Current() {
    static AchievementPetShops::Source source;
    return source;
}

}  // namespace

void AchievementPetShops::SetSource(Source source) {
    Current() = std::move(source);
}

void AchievementPetShops::ClearSource() {
    Current() = Source{};
}

bool AchievementPetShops::IsPetShopUnlocked(const std::string& petShopKey) {
    // Calling an empty std::function throws, so it is tested before the call.
    return Current().IsPetShopUnlocked && Current().IsPetShopUnlocked(petShopKey);
}

std::string AchievementPetShops::ActivePetShopKey() {
    return Current().ActivePetShopKey ? Current().ActivePetShopKey() : std::string();
}

}  // namespace Voredude::Achievements

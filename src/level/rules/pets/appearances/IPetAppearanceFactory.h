#pragma once
// The source of pet appearances: which look a new pet of a breed gets, and lookups by id.
#include <optional>
#include <string>
#include <vector>

#include "level/rules/pets/appearances/PetAppearance.h"

namespace Voredude::Gameplay::Pets {

class PetBreed;
class PetSize;

// One entry of a pet shop's remote appearance list.
struct PetAppearanceRemoteData {
    std::string Id;
    // Completed levels of the pet shop at which the appearance unlocks.
    int UnlockedAtLevel = 0;
    template <typename V>
    void VisitMembers(V& v) {
        v("Id", Id);
        v("UnlockedAtLevel", UnlockedAtLevel);
    }
};

// The remote value "<petShopKey>_PetAppearances".
struct ListOfPetAppearancesRemoteData {
    std::vector<PetAppearanceRemoteData> AppearanceList;
    template <typename V>
    void VisitMembers(V& v) {
        v("AppearanceList", AppearanceList);
    }
};

class IPetAppearanceFactory {
public:
    virtual ~IPetAppearanceFactory() = default;
    virtual PetAppearance GenerateAppearance(const PetBreed& petBreed) = 0;
    virtual int GenerateAppearanceIndex(const PetBreed& petBreed) = 0;
    virtual bool HasUnlockedAppearance(const PetBreed& petBreed) const = 0;
    virtual std::vector<PetBreed*> GetPriorityBreeds() const = 0;
    // An empty appearance (no id) when no breed has the id.
    virtual PetAppearance GetAppearance(const std::string& appearanceId) const = 0;
    // nullptr when no breed has the id.
    virtual PetSize* GetSize(const std::string& appearanceId) const = 0;
    // The pet shop's remote list; none when it has none.
    virtual std::optional<std::vector<PetAppearanceRemoteData>> GetPetShopAppearancesData(
        const std::string& petShopId) const = 0;
};

}  // namespace Voredude::Gameplay::Pets

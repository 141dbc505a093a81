#pragma once
// Which pet appearances may appear in play: per pet shop a remote list gives every appearance
// id the number of completed levels at which it unlocks. New pets get an unlocked appearance
// of their breed; an appearance unlocked by the level just completed shows up first in the
// next level.
#include <map>
#include <string>
#include <vector>

#include "level/rules/events/LevelEvents.h"
#include "level/rules/pets/appearances/IPetAppearanceFactory.h"

namespace Voredude::SaveService {
class PetShopSaveData;
}

namespace Voredude::Gameplay::Pets {

class PetAppearanceManager : public IPetAppearanceFactory {
public:
    static constexpr const char* RemoteKeySuffix = "_PetAppearances";

    ~PetAppearanceManager() override;

    // Reads the remote lists of the pet shops, unlocks by their saved progress, reports
    // inconsistent data (warnings only) and starts hearing level begins.
    void Setup(const std::vector<std::string>& petShopKeys, SaveService::PetShopSaveData& petShopSaveData);
    void Dispose();

    // The ids of the pet shop's list that unlock at exactly that level, in list order.
    std::vector<std::string> GetAppearancesUnlockedAtLevel(const std::string& petShopKey, int level) const;
    // Unlocks those ids (after a level end, with the pet shop's completed-level count).
    void UpdateAppearanceList(const std::string& petShopKey, int level);
    const std::vector<std::string>& UnlockedIds() const { return _unlockedIds; }
    const std::vector<std::string>& PriorityIds() const { return _appearancesUnlockedAtPreviousLevel; }

    // IPetAppearanceFactory
    PetAppearance GenerateAppearance(const PetBreed& petBreed) override;
    int GenerateAppearanceIndex(const PetBreed& petBreed) override;
    bool HasUnlockedAppearance(const PetBreed& petBreed) const override;
    std::vector<PetBreed*> GetPriorityBreeds() const override { return _priorityBreeds; }
    PetAppearance GetAppearance(const std::string& appearanceId) const override;
    PetSize* GetSize(const std::string& appearanceId) const override;
    std::optional<std::vector<PetAppearanceRemoteData>> GetPetShopAppearancesData(
        const std::string& petShopId) const override;

    // Level begin: the ids of that pet shop unlocking at exactly the level index go first.
    void HandleLevelBegin(Events::LevelBeginEvent* event);

private:
    bool IsUnlocked(const std::string& id) const;
    void Validate() const;

    std::vector<std::string> _unlockedIds;
    std::map<std::string, ListOfPetAppearancesRemoteData> _petShopsListOfPetAppearances;
    std::vector<std::string> _appearancesUnlockedAtPreviousLevel;
    std::vector<PetBreed*> _priorityBreeds;
    bool _listening = false;
};

}  // namespace Voredude::Gameplay::Pets

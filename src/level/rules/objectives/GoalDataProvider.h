#pragma once
// The presentation assets of the goal and defeat-condition kinds, loaded from the bundle
// "level-data" on first use. A kind without an asset is built without presentation data.
#include <memory>
#include <string>
#include <vector>

#include "level/rules/objectives/DefeatConditions.h"
#include "level/rules/objectives/Goals.h"

namespace Voredude::Gameplay::Goals::Serialization {

class GoalDataProvider {
public:
    static constexpr const char* BundleName = "level-data";

    // The first asset of that goal class name ("EarnCoins"), or none.
    static const GoalData* GetGoalData(const std::string& goalTypeName);
    // The first asset of that condition class name ("PetAnxious"), or none.
    static const DefeatConditionData* GetDefeatConditionData(const std::string& defeatConditionTypeName);

    static void RegisterAssetTypes();
    // Forgets what was loaded, so the next lookup reads the bundle again (tests that swap
    // bundles). Data handed out before stays valid.
    static void Clear();
};

}  // namespace Voredude::Gameplay::Goals::Serialization

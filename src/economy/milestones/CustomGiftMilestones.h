#pragma once
// The designer's own gift milestones per pet shop: the asset "CustomGiftMilestones" of the
// bundle "custom-milestones". Designer data: { "giftMilestones": [ { "petShopId": key,
// "giftMilestones": [ { "gift": name of a Gift asset of the bundle "rewards",
// "unlockLevel": int } ] } ] }.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "economy/milestones/PetShopMilestone.h"
#include "engine/bundles/Asset.h"

namespace Voredude::Idle::Milestones {

class CustomGiftMilestones : public engine::Asset {
public:
    static constexpr const char* AssetType = "CustomGiftMilestones";
    static constexpr const char* AssetName = "CustomGiftMilestones";
    static constexpr const char* MilestonesBundleName = "custom-milestones";

    struct PetShopCustomGiftMilestones {
        std::string PetShopId;
        std::vector<std::shared_ptr<GiftMilestone>> GiftMilestones;
    };

    explicit CustomGiftMilestones(std::vector<PetShopCustomGiftMilestones> milestones)
        : _giftMilestones(std::move(milestones)) {}
    static std::shared_ptr<CustomGiftMilestones> FromJson(const nlohmann::json& data);
    const std::vector<PetShopCustomGiftMilestones>& GiftMilestones() const { return _giftMilestones; }

private:
    std::vector<PetShopCustomGiftMilestones> _giftMilestones;
};

}  // namespace Voredude::Idle::Milestones

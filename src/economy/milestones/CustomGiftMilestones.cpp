/*
 * Turns the designer's JSON into lists of gift milestones per pet shop, kept in the order of the
 * data, and resolves each gift name to its loaded asset. A missing key or a wrong type throws, so
 * the asset is built whole or not at all.
 */
#include "economy/milestones/CustomGiftMilestones.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/BundleResources.h"
#include "economy/rewards/Gift.h"

namespace Voredude::Idle::Milestones {

std::shared_ptr<CustomGiftMilestones> CustomGiftMilestones::FromJson(const nlohmann::json& data) {
    using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
    std::vector<PetShopCustomGiftMilestones> shops;
    for (const auto& shop : data.at("giftMilestones")) {
        PetShopCustomGiftMilestones entry;
        entry.PetShopId = shop.at("petShopId").get<std::string>();
        for (const auto& milestone : shop.at("giftMilestones")) {
            const std::string name = milestone.at("gift").get<std::string>();
            auto gift = BundleResources::LoadAsset<Rewards::Gift>("rewards", name);
            // A milestone is made only with a real gift, so a misspelt name stops the load here
            // instead of becoming a level without a reward.
            if (!gift) throw std::invalid_argument("no gift '" + name + "' in the bundle \"rewards\"");
            entry.GiftMilestones.push_back(
                std::make_shared<GiftMilestone>(gift, milestone.at("unlockLevel").get<int>()));
        }
        shops.push_back(std::move(entry));
    }
    return std::make_shared<CustomGiftMilestones>(std::move(shops));
}

}  // namespace Voredude::Idle::Milestones

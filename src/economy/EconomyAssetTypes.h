#pragma once
// The designer-data asset types of the economy's bundles ("boosters", "rewards",
// "custom-milestones"), registered together: a bundle loaded whole must know every type it
// holds. Every loader of those bundles calls Register first; again changes nothing.
namespace Voredude::Economy {

struct EconomyAssetTypes {
    static void Register();
};

}  // namespace Voredude::Economy

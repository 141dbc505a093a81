#pragma once
// Every booster kind the game knows, in designer order: the asset "BoosterLibrary" of the
// bundle "boosters". Designer data: { "boosters": [names of Booster assets of the same bundle] }.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "economy/boosters/Booster.h"
#include "engine/bundles/Asset.h"

namespace Voredude::Boosters {

class BoosterLibrary : public engine::Asset {
public:
    static constexpr const char* AssetType = "BoosterLibrary";
    static constexpr const char* BoostersBundleName = "boosters";

    explicit BoosterLibrary(std::vector<std::string> boosterNames) : _boosterNames(std::move(boosterNames)) {}
    static std::shared_ptr<BoosterLibrary> FromJson(const nlohmann::json& data);

    // The boosters, resolved in the bundle on first use; a name that names no booster is
    // logged and left out.
    const std::vector<std::shared_ptr<Booster>>& Boosters() const;
    // The first library of the bundle "boosters" (none, logged, when there is none).
    static std::shared_ptr<BoosterLibrary> Load();

private:
    std::vector<std::string> _boosterNames;
    mutable bool _resolved = false;
    mutable std::vector<std::shared_ptr<Booster>> _boosters;
};

}  // namespace Voredude::Boosters

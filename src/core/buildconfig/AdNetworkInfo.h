#pragma once
// One ad network of the mediation and whether the build uses it. Kept as data only: nothing at
// run time reads it.
#include <string>
#include <vector>

namespace ZizivodiVuruv::BuildSetuper::Runtime {

struct AdNetworkInfo {
    std::string Name;
    bool Active = true;

    // The twelve entries a new configuration starts with, all active.
    static std::vector<AdNetworkInfo> Defaults() {
        std::vector<AdNetworkInfo> infos;
        for (const char* name :
             {"AdColony", "ByteDance", "Chartboost", "Facebook", "Fyber", "Google", "GoogleAdManager",
              "IronSource", "Mintegral", "Tapjoy", "EngineAds", "Vungle"}) {
            infos.push_back({name, true});
        }
        return infos;
    }
};

}  // namespace ZizivodiVuruv::BuildSetuper::Runtime

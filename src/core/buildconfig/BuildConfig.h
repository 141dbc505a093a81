#pragma once
// The per-build settings: a data asset in the resources folder "BuildConfig"
// (data/resources/BuildConfig/*.json, read in file-name order), chosen once per process.
//
// Keys and secrets are settings, never part of the asset and never logged: the attribution
// key and secret come from PETSHOP_SINGULAR_SDK_KEY / PETSHOP_SINGULAR_SDK_SECRET, else
// placeholders. The ad unit ids are in the asset, may be overridden with
// PETSHOP_MAX_INTERSTITIAL_UNIT_ID_ANDROID / PETSHOP_MAX_REWARDED_UNIT_ID_ANDROID; an empty
// one stays empty (the shipped asset carries placeholders for the ad stand-in).
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/buildconfig/AdNetworkInfo.h"
#include "core/buildconfig/BuildEnvironment.h"

namespace ZizivodiVuruv::BuildSetuper::Runtime {

class BuildConfig {
public:
    static constexpr const char* kSingularSdkKeyVariable = "PETSHOP_SINGULAR_SDK_KEY";
    static constexpr const char* kSingularSdkSecretVariable = "PETSHOP_SINGULAR_SDK_SECRET";
    static constexpr const char* kInterstitialUnitVariable = "PETSHOP_MAX_INTERSTITIAL_UNIT_ID_ANDROID";
    static constexpr const char* kRewardedUnitVariable = "PETSHOP_MAX_REWARDED_UNIT_ID_ANDROID";
    static constexpr const char* kPlaceholderSdkKey = "placeholder-sdk-key0";                 // 20 characters
    static constexpr const char* kPlaceholderSdkSecret = "00000000000000000000000000000000";  // 32 hex digits
    static constexpr const char* kPlaceholderInterstitialUnit = "placeholder-interstitial-android";
    static constexpr const char* kPlaceholderRewardedUnit = "placeholder-rewarded-android";

    bool IgnoreEmptyFields = false;
    BuildEnvironment Environment = BuildEnvironment::Dev;
    std::vector<std::string> GoogleServicesFiles;
    std::string AdMobAppIdAndroid;
    std::string AdMobAppIdIos;
    std::string MaxInterstitialUnitIdAndroid = kPlaceholderInterstitialUnit;
    std::string MaxRewardedUnitIdAndroid = kPlaceholderRewardedUnit;
    std::string MaxInterstitialUnitIdIOS;
    std::string MaxRewardedUnitIdIOS;
    std::string IronSourceAppKeyIOS;
    std::string IronSourceAppKeyAndroid;
    bool AdjustBufferedEvents = false;
    bool AdjustBackgroundEvents = false;
    float AdjustStartDelay = 0;
    std::vector<AdNetworkInfo> AdNetworkInfos = AdNetworkInfo::Defaults();

    const std::string& SingularSdkKey() const { return singularSdkKey_; }
    const std::string& SingularSdkSecret() const { return singularSdkSecret_; }

    // The configuration of this build: the only asset, or the last Dev one of several. Chosen
    // on the first call; later calls return the same object. No asset, or several none of
    // which is for Dev, or one that cannot be read, throws std::runtime_error each call.
    static const BuildConfig& Get();

    static std::filesystem::path DefaultFolder();
    // Every asset of the folder in load order; throws on one that cannot be read.
    static std::vector<BuildConfig> LoadAll(const std::filesystem::path& folder);
    static BuildConfig FromJson(const nlohmann::json& json);
    // Tests: forget the chosen configuration and read from `folder` (none: the default).
    static void ResetForTesting(std::optional<std::filesystem::path> folder = std::nullopt);

private:
    void ApplySettings();
    std::string singularSdkKey_ = kPlaceholderSdkKey;
    std::string singularSdkSecret_ = kPlaceholderSdkSecret;
};

}  // namespace ZizivodiVuruv::BuildSetuper::Runtime

#pragma once
// The maker's consent library: keeps the player's answer in "GameData.db", supplies the
// popup's localized texts (the built-in text asset "gdpr-strings") and the links to the
// privacy-policy and terms-of-service pages, and reports every change of the answer.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Signal.h"
#include "persistence/IDatabaseProvider.h"
#include "services/analytics/IAnalytics.h"
#include "services/consent/IPrivacyPolicyGDPR.h"

namespace ZizivodiVuruv::RoduvoLocalization {
class ILocalization;
}

namespace ZizivodiVuruv {

// The page addresses (each ending in "/"), the application's identifier and the device
// language's English name, which the links carry in their query.
struct PrivacyPolicyGDPRSettings {
    static constexpr const char* PrivacyPolicyUrlVariable = "PETSHOP_PRIVACY_POLICY_URL";
    static constexpr const char* TermsOfServiceUrlVariable = "PETSHOP_TERMS_OF_SERVICE_URL";
    static constexpr const char* DefaultPrivacyPolicyUrl = "https://voredude.example/privacy-policy/";
    static constexpr const char* DefaultTermsOfServiceUrl = "https://voredude.example/terms-of-service/";
    static constexpr const char* DefaultApplicationIdentifier = "com.voredude.petshop";

    std::string privacyPolicyUrl = DefaultPrivacyPolicyUrl;
    std::string termsOfServiceUrl = DefaultTermsOfServiceUrl;
    std::string applicationIdentifier = DefaultApplicationIdentifier;
    // None: the device language (engine::localization::DeviceLanguage) by its English name.
    std::function<std::string()> systemLanguage;

    // The defaults, with the page addresses taken from the two environment variables when set.
    static PrivacyPolicyGDPRSettings FromEnvironment();
};

// The English name of a language code ("fr" -> "French"); "Unknown" for codes it does not know.
std::string SystemLanguageName(const std::string& languageCode);

class PrivacyPolicyGDPR final : public IPrivacyPolicyGDPR {
public:
    static constexpr const char* ConsentChangedEvent = "gdpr_consent_changed";
    static constexpr const char* TextAssetName = "gdpr-strings";
    static constexpr const char* TextAssetPath = "localization/gdpr-strings.json";

    // Opens the library database and adds the consent texts to the localization library.
    // Without an analytics facade, changes are reported to nobody.
    PrivacyPolicyGDPR(Database::IDatabaseProvider& databaseProvider,
                      RoduvoLocalization::ILocalization& localizationService, IAnalytics* analyticsService,
                      PrivacyPolicyGDPRSettings settings = PrivacyPolicyGDPRSettings::FromEnvironment());

    std::string LocalizedPopupTitle() override;
    std::string LocalizedPopupBody() override;
    std::string LocalizedAgreeButtonLabel() override;
    std::string LocalizedRefuseButtonLabel() override;
    std::string LocalizedPrivacyPolicyLabel() override;
    std::string LocalizedTermsOfServiceLabel() override;
    std::string PrivacyPolicyLink() override;
    std::string TermsOfServiceLink() override;

    engine::Task<ConsentStatus> GetConsent() override;
    engine::Task<> SetConsent(bool agree) override;

    void LogGdprConsentChangedEvent(ConsentStatus oldConsent, ConsentStatus newConsent);

    // Raised after the stored answer has changed.
    engine::Signal<> OnConsentChanged;

private:
    std::string Link(const std::string& pageUrl) const;

    Database::IDatabase& database;
    RoduvoLocalization::ILocalization& localizationService;
    IAnalytics* analyticsService;
    PrivacyPolicyGDPRSettings settings_;
};

}  // namespace ZizivodiVuruv

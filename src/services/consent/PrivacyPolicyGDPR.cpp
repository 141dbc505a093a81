/*
 * Supplies the consent popup's texts and page links and reads and writes the player's answer.
 * Texts come from the localization library by key, links are built from the settings plus a query,
 * and the answer goes through UserConsentDao to the database opened at construction. A changed
 * answer is sent to analytics first and then signalled to listeners. The object keeps references
 * to the database and the localization service, so both must outlive it.
 */
#include "services/consent/PrivacyPolicyGDPR.h"

#include <cstdlib>
#include <map>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationSettings.h"
#include "services/consent/UserConsentDao.h"
#include "ui/framework/localization/roduvo/ILocalization.h"
#include "ui/framework/localization/roduvo/TextAsset.h"

namespace ZizivodiVuruv {

namespace {

// A variable that is set but empty counts as not set, so it cannot blank out a page address.
std::string FromVariable(const char* variable, std::string fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? std::string(value) : std::move(fallback);
}

}  // namespace

PrivacyPolicyGDPRSettings PrivacyPolicyGDPRSettings::FromEnvironment() {
    // Starts from the member defaults, which then serve as the fallbacks; the application
    // identifier and the language function are not read from the environment.
    PrivacyPolicyGDPRSettings settings;
    settings.privacyPolicyUrl = FromVariable(PrivacyPolicyUrlVariable, settings.privacyPolicyUrl);
    settings.termsOfServiceUrl = FromVariable(TermsOfServiceUrlVariable, settings.termsOfServiceUrl);
    return settings;
}

std::string SystemLanguageName(const std::string& languageCode) {
    // Built once, on the first call. Several codes may share a name: "nb" and "no" both give
    // "Norwegian".
    static const std::map<std::string, std::string> names = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},     {"eu", "Basque"},    {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},    {"zh", "Chinese"},   {"cs", "Czech"},
        {"da", "Danish"},        {"nl", "Dutch"},      {"en", "English"},   {"et", "Estonian"},
        {"fo", "Faroese"},       {"fi", "Finnish"},    {"fr", "French"},    {"de", "German"},
        {"el", "Greek"},         {"he", "Hebrew"},     {"hu", "Hungarian"}, {"is", "Icelandic"},
        {"id", "Indonesian"},    {"it", "Italian"},    {"ja", "Japanese"},  {"ko", "Korean"},
        {"lv", "Latvian"},       {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"},
        {"pl", "Polish"},        {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},
        {"sh", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"}, {"es", "Spanish"},
        {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},   {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},    {"hi", "Hindi"},
    };
    // The match is exact and case-sensitive: "pt" gives "Portuguese", while "pt-BR" or "PT" gives
    // "Unknown".
    auto it = names.find(languageCode);
    return it == names.end() ? std::string("Unknown") : it->second;
}

PrivacyPolicyGDPR::PrivacyPolicyGDPR(Database::IDatabaseProvider& databaseProvider,
                                     RoduvoLocalization::ILocalization& localizationService,
                                     IAnalytics* analyticsService, PrivacyPolicyGDPRSettings settings)
    : database(databaseProvider.GetDatabase(false)),
      localizationService(localizationService),
      analyticsService(analyticsService),
      settings_(std::move(settings)) {
    auto texts = RoduvoLocalization::TextAsset::Load(TextAssetPath, TextAssetName);
    if (!texts) {
        // The popup then shows the localization library's fallback for each key.
        engine::Log::Error(std::string("[PrivacyPolicyGDPR] The consent texts '") + TextAssetName +
                           "' are missing from the built-in resources");
        // Missing texts do not make construction fail; the links and the stored answer work
        // without them.
        return;
    }
    localizationService.AddLocalizationStrings({*texts});
}

std::string PrivacyPolicyGDPR::LocalizedPopupTitle() {
    // The keys here and below must match those in the consent text asset; a renamed key has to
    // change in both places.
    return localizationService.Get("gdpr_title");
}
std::string PrivacyPolicyGDPR::LocalizedPopupBody() {
    return localizationService.Get("gdpr_body");
}
std::string PrivacyPolicyGDPR::LocalizedAgreeButtonLabel() {
    return localizationService.Get("gdpr_agree_button");
}
std::string PrivacyPolicyGDPR::LocalizedRefuseButtonLabel() {
    // The key says "disagree" although the method says refuse; the lookup depends on the key.
    return localizationService.Get("gdpr_disagree_button");
}
std::string PrivacyPolicyGDPR::LocalizedPrivacyPolicyLabel() {
    return localizationService.Get("gdpr_learn_more_privacy");
}
std::string PrivacyPolicyGDPR::LocalizedTermsOfServiceLabel() {
    return localizationService.Get("gdpr_terms_of_service");
}

std::string PrivacyPolicyGDPR::PrivacyPolicyLink() {
    return Link(settings_.privacyPolicyUrl);
}
std::string PrivacyPolicyGDPR::TermsOfServiceLink() {
    return Link(settings_.termsOfServiceUrl);
}

std::string PrivacyPolicyGDPR::Link(const std::string& pageUrl) const {
    // A language function in the settings replaces the device lookup entirely, and its text goes
    // into the link as it is. Otherwise the device code is translated, so "fr" ends the link with
    // locale=French. This happens on each call, so the link follows a changed language.
    std::string language = settings_.systemLanguage
                               ? settings_.systemLanguage()
                               : SystemLanguageName(engine::localization::DeviceLanguage());
    // The query is appended with its own "?", so a configured page address must not already carry
    // one.
    return pageUrl + engine::Format("?app={0}&locale={1}", settings_.applicationIdentifier, language);
}

engine::Task<ConsentStatus> PrivacyPolicyGDPR::GetConsent() {
    // No copy of the answer is kept here; each call asks the database again.
    return UserConsentDao::GetCurrentConsentStatus(database);
}

engine::Task<> PrivacyPolicyGDPR::SetConsent(bool agree) {
    // The old answer must be read before the new one is stored, or the comparison below could find
    // no difference.
    ConsentStatus oldConsent = co_await GetConsent();
    ConsentStatus newConsent = agree ? ConsentStatus::Agreed : ConsentStatus::Refused;
    UserConsentDao::SetConsentStatus(database, newConsent);
    // Going from NotAnswered to Agreed is reported; agreeing a second time is stored again but
    // reported to nobody.
    if (oldConsent != newConsent) {
        LogGdprConsentChangedEvent(oldConsent, newConsent);
        // The signal carries no value, so a listener that needs the answer has to ask GetConsent.
        // It is raised even when there is no analytics facade.
        OnConsentChanged.Emit();
    }
}

void PrivacyPolicyGDPR::LogGdprConsentChangedEvent(ConsentStatus oldConsent, ConsentStatus newConsent) {
    if (!analyticsService) return;
    // The answers are sent as their enum numbers: a first refusal gives old_consent 0 and
    // new_consent 2. Renumbering ConsentStatus would change the meaning of these events as well as
    // of the stored answers.
    analyticsService->SendEvent(ConsentChangedEvent,
                                {AnalyticsParameter("old_consent", static_cast<int>(oldConsent)),
                                 AnalyticsParameter("new_consent", static_cast<int>(newConsent))});
}

}  // namespace ZizivodiVuruv

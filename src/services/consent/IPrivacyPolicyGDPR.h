#pragma once
// The consent library as its users see it: the stored answer, the popup's texts and the two
// page links. Registered in GameServices by start-up.
#include <string>

#include "engine/core/TaskFwd.h"
#include "services/consent/ConsentStatus.h"

namespace ZizivodiVuruv {

class IPrivacyPolicyGDPR {
public:
    virtual ~IPrivacyPolicyGDPR() = default;

    // Asked of the localization library on every read.
    virtual std::string LocalizedPopupTitle() = 0;
    virtual std::string LocalizedPopupBody() = 0;
    virtual std::string LocalizedAgreeButtonLabel() = 0;
    virtual std::string LocalizedRefuseButtonLabel() = 0;
    virtual std::string LocalizedPrivacyPolicyLabel() = 0;
    virtual std::string LocalizedTermsOfServiceLabel() = 0;
    virtual std::string PrivacyPolicyLink() = 0;
    virtual std::string TermsOfServiceLink() = 0;

    virtual engine::Task<ConsentStatus> GetConsent() = 0;
    // Stores Agreed or Refused; a change is reported to analytics and OnConsentChanged.
    virtual engine::Task<> SetConsent(bool agree) = 0;
};

}  // namespace ZizivodiVuruv

#include "engine/sdk/MobileBackend.h"

namespace engine::sdk {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

MobileBackend& MobileBackend::Instance() {
    static MobileBackend instance;
    return instance;
}

Task<DependencyStatus> MobileBackend::CheckDependenciesAsync() {
    ++checks_;
    return FromResult(status_);
}

Task<DependencyStatus> MobileBackend::FixDependenciesAsync() {
    ++fixes_;
    if (repairHelps_) status_ = DependencyStatus::Available;
    return FromResult(status_);
}

void MobileBackend::SetDependencyStatus(DependencyStatus status, bool repairHelps) {
    status_ = status;
    repairHelps_ = repairHelps;
}

void MobileBackend::Reset() {
    *this = MobileBackend();
}

}  // namespace engine::sdk

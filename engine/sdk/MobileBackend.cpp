/*
 * Holds the single instance, built on the first call to Instance.
 */
#include "engine/sdk/MobileBackend.h"

namespace engine::sdk {

MobileBackend& MobileBackend::Instance() {
    static MobileBackend instance;
    return instance;
}

}  // namespace engine::sdk

#pragma once
// Checks, once per process, that the mobile backend's SDK can run on this device, repairing
// it once when it cannot; on success it also sets up push messaging. The start-up, the
// remote configuration and the backend analytics sink wait for it.
#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::Firebase {

class FirebaseInitializer {
public:
    FirebaseInitializer() = delete;

    // True when the SDK can be used. After the first success it answers at once, logging
    // nothing.
    static engine::Task<bool> CheckFirebaseDependencies();
    static bool AreDependenciesInitialized();

    // Forgets the success, so the next check asks the SDK again (a start-up that is taken down
    // and begun afresh; the push handlers stay subscribed, once per process).
    static void Forget();
};

}  // namespace ZizivodiVuruv::Firebase

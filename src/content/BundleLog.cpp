/*
 * Passes the bundle loader's messages and their levels on to the engine log unchanged.
 */
#include "content/BundleLog.h"

namespace ZizivodiVuruv::AssetBundleSimplified::detail {

void LogBundles(engine::LogLevel level, std::string_view message) {
    engine::Log::Write(level, message);
}

}  // namespace ZizivodiVuruv::AssetBundleSimplified::detail

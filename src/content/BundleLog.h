#pragma once
// The bundle loader's log lines, in one place so they can move to the maker logger.
#include <string_view>

#include "engine/core/Log.h"

namespace ZizivodiVuruv::AssetBundleSimplified::detail {

void LogBundles(engine::LogLevel level, std::string_view message);

}  // namespace ZizivodiVuruv::AssetBundleSimplified::detail

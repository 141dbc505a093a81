#pragma once
// The one place the database library writes its log lines, so the sink can change (to the
// maker logger) without touching the callers.
#include <string_view>

#include "engine/core/Log.h"

namespace ZizivodiVuruv::Database::detail {

void DatabaseLog(engine::LogLevel level, std::string_view message);
void DatabaseLogException(const std::exception& e);

}  // namespace ZizivodiVuruv::Database::detail

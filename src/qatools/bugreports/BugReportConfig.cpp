/*
 * Keeps one logger pointer for the whole process; it is not owned here, so whoever sets it must
 * keep it alive while reports use it.
 */
#include "qatools/bugreports/BugReportConfig.h"

#include "engine/core/Log.h"

namespace ZizivodiVuruv::BugReports {

namespace {
Logging::ILogger* g_logger = nullptr;
}

Logging::ILogger* BugReportConfig::Logger() {
    if (!g_logger) engine::Log::Warning("[Bug Reports] Logger not set in BugReportConfig!");
    return g_logger;
}

void BugReportConfig::SetLogger(Logging::ILogger* logger) {
    g_logger = logger;
}

}  // namespace ZizivodiVuruv::BugReports

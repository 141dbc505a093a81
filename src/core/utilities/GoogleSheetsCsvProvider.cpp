/*
 * Builds the CSV export address of one worksheet and downloads it over the injected HTTP client.
 * The constructor normalises the host, ExportUrl joins it with the escaped ids, and TryFetch sends
 * that address and waits frame by frame before filling the result.
 */
#include "core/utilities/GoogleSheetsCsvProvider.h"

#include <cstdlib>

#include "engine/core/Format.h"
#include "engine/net/Url.h"

namespace Voredude::Utilities {

std::string GoogleSheetsCsvProvider::HostSetting() {
    const char* value = std::getenv(HostVariable);
    return value && *value ? std::string(value) : std::string(DefaultHost);
}

GoogleSheetsCsvProvider::GoogleSheetsCsvProvider(engine::IHttpClient& http, std::string host)
    : http_(http), host_(std::move(host)) {
    while (!host_.empty() && host_.back() == '/') host_.pop_back();
}

std::string GoogleSheetsCsvProvider::ExportUrl(const std::string& documentId,
                                               const std::string& worksheetGid) const {
    // The document id fills two places in the path format, so it is escaped once and reused.
    const std::string document = engine::Url::Escape(documentId);
    return host_ + engine::Format(PathFormat, document, document, engine::Url::Escape(worksheetGid));
}

engine::Task<GoogleSheetsCsvFetch> GoogleSheetsCsvProvider::TryFetch(std::string documentId,
                                                                     std::string worksheetGid) {
    engine::HttpRequest request;
    request.url = ExportUrl(documentId, worksheetGid);
    // The export address hands the file over through a redirect.
    request.followRedirects = true;
    GoogleSheetsCsvFetch fetch;
    fetch.Request = http_.Start(std::move(request));
    while (!fetch.Request->IsDone()) co_await engine::NextFrame();
    const auto& response = fetch.Request->Response();
    // The body is copied whatever the status, so Text can hold an error page; check Succeeded
    // before parsing it.
    fetch.Text = response.body;
    fetch.Succeeded = response.status >= 200 && response.status < 300;
    co_return fetch;
}

}  // namespace Voredude::Utilities

#pragma once
// Downloads one worksheet of a spreadsheet as CSV text from the spreadsheet service's export
// address. The ids are percent-encoded before they enter the address, so an id cannot add
// path segments or query parameters of its own.
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/net/IHttpClient.h"

namespace Voredude::Utilities {

struct GoogleSheetsCsvFetch {
    std::shared_ptr<engine::HttpOperation> Request;  // the finished request
    std::string Text;                                // the downloaded text (may be empty)
    bool Succeeded = false;                          // an answer with a 2xx status came
};

class GoogleSheetsCsvProvider {
public:
    static constexpr const char* DefaultHost = "https://docs.google.com";
    static constexpr const char* HostVariable = "PETSHOP_SHEETS_HOST";
    static constexpr const char* PathFormat = "/spreadsheets/d/{0}/export?format=csv&id={1}&gid={2}";

    // The service host: the environment variable PETSHOP_SHEETS_HOST when set and not empty,
    // else DefaultHost. Scheme and host, without a trailing slash.
    static std::string HostSetting();

    explicit GoogleSheetsCsvProvider(engine::IHttpClient& http, std::string host = HostSetting());

    // The export address of the worksheet.
    std::string ExportUrl(const std::string& documentId, const std::string& worksheetGid) const;
    // Sends the request and looks at it once per frame until it is done.
    engine::Task<GoogleSheetsCsvFetch> TryFetch(std::string documentId, std::string worksheetGid);

private:
    engine::IHttpClient& http_;
    std::string host_;
};

}  // namespace Voredude::Utilities

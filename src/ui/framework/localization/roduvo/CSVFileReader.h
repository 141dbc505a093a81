#pragma once
// The maker library's reader of comma-separated text (spreadsheet exports): the engine's CSV
// reader under the library's names. See engine/localization/CsvReader.h for the format.
#include <optional>
#include <string>
#include <vector>

#include "engine/localization/CsvReader.h"
#include "ui/framework/localization/roduvo/TextAsset.h"

namespace ZizivodiVuruv::RoduvoLocalization {

class CSVFileReader {
public:
    static constexpr std::string_view LINE_BREAK = "\n";
    static constexpr std::string_view ESCAPED_LINE_BREAK = "\\n";

    explicit CSVFileReader(std::string bytes, char fieldDelimiter = ',', char textDelimiter = '"')
        : reader_(std::move(bytes), fieldDelimiter, textDelimiter) {}
    explicit CSVFileReader(const TextAsset& asset, char fieldDelimiter = ',', char textDelimiter = '"')
        : reader_(asset.bytes(), fieldDelimiter, textDelimiter, asset.name) {}

    bool canRead() const { return reader_.CanRead(); }
    std::optional<std::string> ReadLine(bool skipEmptyLines) { return reader_.ReadLine(skipEmptyLines); }
    std::optional<std::vector<std::string>> ReadLineCSV() { return reader_.ReadLineCSV(); }
    engine::localization::TextsByLanguage ReadAllCSV() { return reader_.ReadAllCSV(); }

private:
    engine::localization::CsvReader reader_;
};

}  // namespace ZizivodiVuruv::RoduvoLocalization

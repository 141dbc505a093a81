#pragma once
// A reader of comma-separated text as spreadsheets export it: UTF-8 bytes, a field delimiter
// (',') and a text delimiter ('"'), doubled text delimiters inside quoted fields, the two
// characters backslash and n standing for a line break, and quoted fields spanning lines.
//
// Line ends: LF, CR or CR LF, each one terminator, so a quoted field keeps exactly the line
// breaks it was written with whatever the exporter's line ends.
// Not well-formed input is read without failing: text between a closing text delimiter and
// the next field delimiter is dropped; a data row wider than its header loses the extra cells
// (one warning per row); a key repeated in one language keeps its first text (one warning); a
// quote that is never closed skips only its own row (a warning names its line); a header of more
// than MaxLanguages languages is cut there, and a row whose key is longer than MaxKeyLength is
// skipped (one warning each).
//
// Single use: the read position only moves forward.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::localization {

// language -> key -> text, in the order they were read.
using TextsByKey = nlohmann::ordered_map<std::string, std::string>;
using TextsByLanguage = nlohmann::ordered_map<std::string, TextsByKey>;

class CsvReader {
public:
    static constexpr std::string_view LINE_BREAK = "\n";
    static constexpr std::string_view ESCAPED_LINE_BREAK = "\\n";
    static constexpr size_t MaxLanguages = 256;
    static constexpr size_t MaxKeyLength = 1024;

    explicit CsvReader(std::string bytes, char fieldDelimiter = ',', char textDelimiter = '"',
                       std::string sourceName = "csv");

    bool CanRead() const { return offset_ < buffer_.size(); }
    // The next line without its terminator; nothing at the end. With skipEmptyLines, control
    // bytes (below 0x20) before the line are skipped first.
    std::optional<std::string> ReadLine(bool skipEmptyLines);
    // The fields of the next record; nothing at the end. A record whose quoted field is never
    // closed is skipped (logged with its line) and the next line read instead.
    std::optional<std::vector<std::string>> ReadLineCSV();
    // Every record: the first record with at least two fields is the header (its first cell is
    // the key column's title, the others language names); later records give a key and one
    // text per language. Records with fewer than two fields are skipped.
    TextsByLanguage ReadAllCSV();

private:
    std::optional<std::vector<std::string>> ReadRecord(bool& unterminated);
    size_t LineNumberAt(size_t offset) const;
    std::string Unescape(std::string_view field) const;
    static std::string ReplaceEscapedLineBreaks(std::string line);

    std::string buffer_;
    size_t offset_ = 0;
    char fieldDelimiter_;
    char textDelimiter_;
    std::string sourceName_;
};

}  // namespace engine::localization

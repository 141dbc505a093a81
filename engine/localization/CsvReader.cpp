/*
 * Parses delimited text held in memory into texts grouped by language. ReadAllCSV pulls records
 * from ReadLineCSV, which wraps ReadRecord, which in turn fetches physical lines through ReadLine.
 * They all share offset_, the read position in buffer_, which moves forward except when
 * ReadLineCSV rewinds to step over a row with an unclosed quote. Mixing calls to the public
 * readers therefore continues from wherever the last one stopped.
 */
#include "engine/localization/CsvReader.h"

#include "engine/core/Log.h"

namespace engine::localization {

namespace {
// Only line ends are skipped between rows: a TAB (or any other character) at the start of a row
// belongs to its key.
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}
}  // namespace

CsvReader::CsvReader(std::string bytes, char fieldDelimiter, char textDelimiter, std::string sourceName)
    : buffer_(std::move(bytes)),
      fieldDelimiter_(fieldDelimiter),
      textDelimiter_(textDelimiter),
      sourceName_(std::move(sourceName)) {
    // Spreadsheet exports often start with a UTF-8 byte order mark; it is not part of a key.
    if (buffer_.rfind("\xEF\xBB\xBF", 0) == 0) buffer_.erase(0, 3);
}

// Leaves offset_ after the terminator: for "a\r\nb" the first call returns "a" and moves from 0 to
// 3. With skipEmptyLines off, an empty line comes back as an empty string, which differs from the
// nullopt at the end of the buffer.
std::optional<std::string> CsvReader::ReadLine(bool skipEmptyLines) {
    if (skipEmptyLines) {
        while (offset_ < buffer_.size() && IsLineEnd(buffer_[offset_])) ++offset_;
    }
    if (offset_ >= buffer_.size()) return std::nullopt;
    size_t start = offset_;
    while (offset_ < buffer_.size() && buffer_[offset_] != '\r' && buffer_[offset_] != '\n') ++offset_;
    std::string line = buffer_.substr(start, offset_ - start);
    if (offset_ < buffer_.size()) {
        // CR LF is one line end; a lone CR or LF is one too.
        bool crlf = buffer_[offset_] == '\r' && offset_ + 1 < buffer_.size() && buffer_[offset_ + 1] == '\n';
        offset_ += crlf ? 2 : 1;
    }
    return line;
}

// Runs on a whole line before it is split, so quoted and unquoted fields are treated alike. The
// inserted break cannot end a record, because ReadRecord looks only for delimiters in the text it
// has.
std::string CsvReader::ReplaceEscapedLineBreaks(std::string line) {
    size_t pos = 0;
    while ((pos = line.find(ESCAPED_LINE_BREAK, pos)) != std::string::npos) {
        line.replace(pos, ESCAPED_LINE_BREAK.size(), LINE_BREAK);
        pos += LINE_BREAK.size();
    }
    return line;
}

std::string CsvReader::Unescape(std::string_view field) const {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        out.push_back(field[i]);
        // Copies the first delimiter of a pair and steps over the second: say ""hi"" becomes say
        // "hi".
        if (field[i] == textDelimiter_ && i + 1 < field.size() && field[i + 1] == textDelimiter_) ++i;
    }
    return out;
}

// Counts from the start of the buffer, with lines numbered from 1. A CR directly before an LF is
// not counted, so CR LF adds one line.
size_t CsvReader::LineNumberAt(size_t offset) const {
    size_t line = 1;
    for (size_t i = 0; i < offset && i < buffer_.size(); ++i) {
        if (buffer_[i] == '\n') {
            ++line;
        } else if (buffer_[i] == '\r' && (i + 1 >= buffer_.size() || buffer_[i + 1] != '\n')) {
            ++line;
        }
    }
    return line;
}

std::optional<std::vector<std::string>> CsvReader::ReadLineCSV() {
    for (;;) {
        while (offset_ < buffer_.size() && IsLineEnd(buffer_[offset_])) ++offset_;
        // Taken after blank lines are skipped, so the warning names the line where the row itself
        // starts.
        const size_t recordStart = offset_;
        bool unterminated = false;
        auto record = ReadRecord(unterminated);
        if (!unterminated) return record;
        // A quote that is never closed would swallow every later row: that one row is skipped
        // and reading goes on at the line after it.
        Log::Warning("[Localization] " + sourceName_ + ": line " + std::to_string(LineNumberAt(recordStart)) +
                     " opens a quoted text that is never closed; the row is skipped");
        // Goes back and consumes just one physical line. The row starts with a character that is
        // no line end, so this makes progress and the loop cannot get stuck.
        offset_ = recordStart;
        ReadLine(false);
    }
}

// A small state machine over text: outside quotes, inside quotes, or skipping to the next
// delimiter. start marks the beginning of the current field. unterminated is set when the input
// ends inside quotes, which tells that case apart from a plain end of input.
std::optional<std::vector<std::string>> CsvReader::ReadRecord(bool& unterminated) {
    auto first = ReadLine(true);
    if (!first) return std::nullopt;
    std::string text = ReplaceEscapedLineBreaks(std::move(*first));
    std::vector<std::string> fields;
    size_t start = 0;
    size_t i = 0;
    bool inQuotes = false;
    bool skipToDelimiter = false;  // after a closing text delimiter not followed by a field delimiter

    for (;;) {
        for (; i < text.size(); ++i) {
            char c = text[i];
            if (skipToDelimiter) {
                // Characters after a closing quote are dropped up to the delimiter: "a"x,b gives a
                // and b.
                if (c == fieldDelimiter_) {
                    skipToDelimiter = false;
                    start = i + 1;
                }
                continue;
            }
            if (!inQuotes) {
                if (c == fieldDelimiter_) {
                    fields.push_back(text.substr(start, i - start));
                    start = i + 1;
                } else if (c == textDelimiter_) {
                    inQuotes = true;
                    start = i + 1;
                }
                continue;
            }
            if (c != textDelimiter_) continue;
            // A quote on the last character closes the field and the record. Handling it here also
            // keeps the text[i + 1] reads below in range.
            if (i == text.size() - 1) {
                fields.push_back(Unescape(std::string_view(text).substr(start, i - start)));
                return fields;
            }
            if (text[i + 1] == textDelimiter_) {
                ++i;  // a doubled delimiter stays in the field
                continue;
            }
            fields.push_back(Unescape(std::string_view(text).substr(start, i - start)));
            inQuotes = false;
            // Steps over the field delimiter as well; the outside-quotes branch would otherwise
            // take it as the end of another, empty field.
            if (text[i + 1] == fieldDelimiter_) {
                ++i;
                start = i + 1;
            } else {
                skipToDelimiter = true;
            }
        }
        if (!inQuotes) break;
        // The quoted field goes on on the next line.
        auto next = ReadLine(false);
        if (!next) {
            unterminated = true;
            return std::nullopt;
        }
        // text grows while i and start stay valid as indexes, so scanning resumes at the added
        // break. Whatever line end the source had, the field receives LINE_BREAK.
        text += LINE_BREAK;
        text += ReplaceEscapedLineBreaks(std::move(*next));
    }
    // A delimiter at the very end adds no empty field: a,b, gives two fields, while a,,c gives
    // three.
    if (!skipToDelimiter && start < text.size()) fields.push_back(text.substr(start));
    return fields;
}

TextsByLanguage CsvReader::ReadAllCSV() {
    TextsByLanguage result;
    std::vector<std::string> languages;
    bool haveHeader = false;
    while (auto record = ReadLineCSV()) {
        if (record->empty()) break;
        if (record->size() < 2) continue;
        if (!haveHeader) {
            haveHeader = true;
            if (record->size() - 1 > MaxLanguages) {
                Log::Warning("[Localization] " + sourceName_ + ": the header names " +
                             std::to_string(record->size() - 1) + " languages; only the first " +
                             std::to_string(MaxLanguages) + " are read");
                // One more than the limit, because cell 0 is the title of the key column.
                record->resize(MaxLanguages + 1);
            }
            for (size_t col = 1; col < record->size(); ++col) {
                languages.push_back((*record)[col]);
                // Creates the language's entry even if no row fills it, and fixes the order of
                // languages to that of the header.
                result[(*record)[col]];
            }
            continue;
        }
        const std::string& key = (*record)[0];
        // The length is in bytes, so a non-ASCII UTF-8 character counts more than once. A key of
        // exactly MaxKeyLength is accepted.
        if (key.size() > MaxKeyLength) {
            Log::Warning("[Localization] " + sourceName_ + ": a key of " + std::to_string(key.size()) +
                         " characters is longer than " + std::to_string(MaxKeyLength) +
                         "; the row is skipped");
            continue;
        }
        // A row shorter than the header is fine: the languages without a cell simply do not get
        // this key.
        size_t cells = record->size() - 1;
        if (cells > languages.size()) {
            Log::Warning("[Localization] " + sourceName_ + ": the row '" + key + "' has " +
                         std::to_string(cells) + " texts but the header names " +
                         std::to_string(languages.size()) + " languages; the extra texts are ignored");
            cells = languages.size();
        }
        for (size_t col = 0; col < cells; ++col) {
            auto& texts = result[languages[col]];
            // Two header columns with the same name share one map, so the second column's texts
            // also end up here.
            if (texts.find(key) != texts.end()) {
                Log::Warning("[Localization] " + sourceName_ + ": the key '" + key + "' appears twice for '" +
                             languages[col] + "'; the first text is kept");
                continue;
            }
            texts[key] = (*record)[col + 1];
        }
    }
    return result;
}

}  // namespace engine::localization

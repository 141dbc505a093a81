#include "engine/localization/CsvReader.h"

#include "engine/core/Log.h"

namespace engine::localization {

CsvReader::CsvReader(std::string bytes, char fieldDelimiter, char textDelimiter, std::string sourceName)
    : buffer_(std::move(bytes)),
      fieldDelimiter_(fieldDelimiter),
      textDelimiter_(textDelimiter),
      sourceName_(std::move(sourceName)) {
    // Spreadsheet exports often start with a UTF-8 byte order mark; it is not part of a key.
    if (buffer_.rfind("\xEF\xBB\xBF", 0) == 0) buffer_.erase(0, 3);
}

std::optional<std::string> CsvReader::ReadLine(bool skipEmptyLines) {
    if (skipEmptyLines) {
        while (offset_ < buffer_.size() && static_cast<unsigned char>(buffer_[offset_]) < 0x20) ++offset_;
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
        if (field[i] == textDelimiter_ && i + 1 < field.size() && field[i + 1] == textDelimiter_) ++i;
    }
    return out;
}

std::optional<std::vector<std::string>> CsvReader::ReadLineCSV() {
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
        if (!next) return std::nullopt;
        text += LINE_BREAK;
        text += ReplaceEscapedLineBreaks(std::move(*next));
    }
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
            for (size_t col = 1; col < record->size(); ++col) {
                languages.push_back((*record)[col]);
                result[(*record)[col]];
            }
            continue;
        }
        const std::string& key = (*record)[0];
        size_t cells = record->size() - 1;
        if (cells > languages.size()) {
            Log::Warning("[Localization] " + sourceName_ + ": the row '" + key + "' has " +
                         std::to_string(cells) + " texts but the header names " +
                         std::to_string(languages.size()) + " languages; the extra texts are ignored");
            cells = languages.size();
        }
        for (size_t col = 0; col < cells; ++col) {
            auto& texts = result[languages[col]];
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

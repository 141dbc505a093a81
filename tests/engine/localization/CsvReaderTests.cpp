/*
 * Checks how the CSV reader turns text into lines, fields and whole language tables. A
 * parameterized test feeds small inputs through the record reader until it returns nothing, and
 * compares the fields. The tests after it use single lines, other delimiters and whole files,
 * where the header row names the languages and each later row gives a key and its texts. A
 * captured log shows which rows or texts were left out and why.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/localization/CsvReader.h"

using engine::localization::CsvReader;
using Fields = std::vector<std::string>;

struct RecordCase {
    // Becomes part of the test's name in GoogleTest, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::string input;
    std::vector<Fields> records;
};

class CsvRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(CsvRecords, ReadsTheExpectedFields) {
    const auto& c = GetParam();
    CsvReader reader(c.input);
    std::vector<Fields> got;
    while (auto r = reader.ReadLineCSV()) got.push_back(*r);
    EXPECT_EQ(got, c.records);
}

// Near pairs mark the limits of a rule: the delimiter that ends "one,two," adds no field, but
// "a,,c" keeps its empty middle one. In the escaped case the input holds a backslash and an n,
// which the reader turns into a line break. The byte order mark is followed by k, which is no hex
// digit; a key starting with a to f would be read as part of the last escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRecords,
    ::testing::Values(
        RecordCase{"QuotedDelimiterAndDoubledQuote",
                   "plain,\"a, \"\"b\"\"\",last\n",
                   {{"plain", "a, \"b\"", "last"}}},
        RecordCase{"TrailingDelimiterAddsNoEmptyField", "one,two,\n", {{"one", "two"}}},
        RecordCase{"EmptyMiddleFieldStays", "a,,c", {{"a", "", "c"}}},
        // Empty lines between rows go; a TAB that starts a row is part of its key.
        RecordCase{"TabAtTheStartOfAKeyStays", "one,1\n\n\ttabbed,2\n", {{"one", "1"}, {"\ttabbed", "2"}}},
        RecordCase{"QuotedLineBreakWithLf",
                   "key,\"first\nsecond\"\nnext,x\n",
                   {{"key", "first\nsecond"}, {"next", "x"}}},
        // CR LF line ends keep one line break inside the field, not two.
        RecordCase{"QuotedLineBreakWithCrLf",
                   "key,\"first\r\nsecond\"\r\nnext,x\r\n",
                   {{"key", "first\nsecond"}, {"next", "x"}}},
        RecordCase{"QuotedEmptyLineWithCrLf", "key,\"a\r\n\r\nb\"\r\n", {{"key", "a\n\nb"}}},
        RecordCase{"LoneCarriageReturns", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
        RecordCase{"EscapedLineBreak", "key,one\\ntwo", {{"key", "one\ntwo"}}},
        RecordCase{"QuoteClosingTheLine", "key,\"text\"", {{"key", "text"}}},
        RecordCase{"EmptyLinesAreSkipped", "\n\r\n\na,b\n\n", {{"a", "b"}}},
        RecordCase{"TextAfterAClosingQuoteIsDropped", "k,\"v\"junk,after", {{"k", "v", "after"}}},
        RecordCase{"UnterminatedQuoteSkipsOnlyItsOwnRow", "k,\"never closed\nstill", {{"still"}}},
        RecordCase{"ByteOrderMarkIsNotPartOfTheKey", "\xEF\xBB\xBFkey,en\n", {{"key", "en"}}},
        RecordCase{"Utf8TextPassesUnchanged", "k,\"Olá, “mundo”\"", {{"k", "Olá, “mundo”"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvReader, ReadLineLeavesNoEmptyLineBehindACrLf) {
    CsvReader reader("a\r\nb");
    EXPECT_EQ(reader.ReadLine(false), "a");
    // The CR and the LF go together; if the CR alone ended the line, this read would give an empty
    // text.
    EXPECT_EQ(reader.ReadLine(false), "b");
    EXPECT_FALSE(reader.ReadLine(false).has_value());
    EXPECT_FALSE(reader.CanRead());
}

TEST(CsvReader, ReadAllGivesLanguagesOfTheHeaderAndSkipsShortRows) {
    engine::LogCapture log;
    CsvReader reader(
        "Key,en,pt\n"
        "hello,Hello,Olá\n"
        "lonely\n"
        "bye,Bye,Tchau,Extra,More\n"
        "hello,Again,De novo\n"
        "half,Only English\n");
    auto all = reader.ReadAllCSV();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.begin()->first, "en");
    EXPECT_EQ(all["en"]["hello"], "Hello");  // the first text of a repeated key stays
    EXPECT_EQ(all["pt"]["hello"], "Olá");
    EXPECT_EQ(all["pt"]["bye"], "Tchau");
    EXPECT_EQ(all["en"].count("lonely"), 0u);
    EXPECT_EQ(all["en"]["half"], "Only English");
    EXPECT_EQ(all["pt"].count("half"), 0u);
    // The row for bye has two texts too many but is reported once, while the repeated hello is
    // reported once per language, en and pt.
    EXPECT_EQ(log.Count("the extra texts are ignored"), 1u);
    EXPECT_EQ(log.Count("appears twice"), 2u);
    // Keys keep the order of the file.
    std::vector<std::string> keys;
    // Sorted keys would put bye first.
    for (auto& [k, v] : all["en"]) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"hello", "bye", "half"}));
}

TEST(CsvReader, OtherDelimiters) {
    CsvReader reader("a;'b;c';'it''s'", ';', '\'');
    EXPECT_EQ(reader.ReadLineCSV(), (Fields{"a", "b;c", "it's"}));
}

TEST(CsvReader, AnUnbalancedQuoteLosesOnlyItsRowAndNamesItsLine) {
    engine::LogCapture log;
    const std::string keyTooLong(CsvReader::MaxKeyLength + 1, 'k');
    CsvReader reader(
        "key,en\nbefore,one\nbroken,\"never closed\nafter,two\n" + keyTooLong + ",three\nlast,four\n", ',',
        '"', "texts.csv");
    auto texts = reader.ReadAllCSV();
    const auto& en = texts["en"];
    EXPECT_EQ(en.size(), 3u);
    EXPECT_EQ(en.at("before"), "one");
    EXPECT_EQ(en.at("after"), "two");
    EXPECT_EQ(en.at("last"), "four");
    EXPECT_TRUE(
        log.Contains("texts.csv: line 3 opens a quoted text that is never closed; the row is skipped"));
    EXPECT_TRUE(log.Contains("texts.csv: a key of 1025 characters is longer than 1024; the row is skipped"));

    std::string wideHeader = "key";
    for (size_t i = 0; i < CsvReader::MaxLanguages + 10; ++i) wideHeader += ",l" + std::to_string(i);
    CsvReader wide(wideHeader + "\nk,text\n", ',', '"', "wide.csv");
    // The ten languages over the limit are dropped. Those without a text still count: the only row
    // fills just the first.
    EXPECT_EQ(wide.ReadAllCSV().size(), CsvReader::MaxLanguages);
}

TEST(CsvReader, ReadsTheLanguagesOfWholeFiles) {
    struct Case {
        const char* input;
        size_t languages;
        const char* language;
        const char* key;
        const char* text;
    };
    // The title row shows that a line with a single field before the header is passed over. The
    // quoted CR LF comes out as LF alone.
    const Case cases[] = {
        {"Key,en,pt\nhello,Hello,Olá\n", 2, "pt", "hello", "Olá"},
        {"Key,en\r\nmulti,\"line one\r\nline two\"\r\n", 1, "en", "multi", "line one\nline two"},
        {"Key,en\nwide,Text,Overflow,More\n", 1, "en", "wide", "Text"},
        {"title\nKey,en\nk,v\n", 1, "en", "k", "v"},
        {"Key,en\nq,\"say \"\"hi\"\", ok\"\n", 1, "en", "q", "say \"hi\", ok"},
    };
    for (const auto& c : cases) {
        CsvReader reader{std::string(c.input)};
        auto all = reader.ReadAllCSV();
        EXPECT_EQ(all.size(), c.languages) << c.input;
        EXPECT_EQ(all[c.language][c.key], c.text) << c.input;
    }
}

#include "TestKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "MessageOf.h"
#include "TestFile.h"

namespace {

// A valid test whose test data is filled by the table: each text its key in lower case, each
// value a number of its own that needs every digit to read back.
MultiProbeTest FilledByTheTable() {
    MultiProbeTest t;
    double v = 0.1;
    for (const TestKey& k : TestKeys()) {
        if (k.IsValue()) {
            t.data.*k.value = v + 0.2;
            v += 1;
        } else {
            std::string text(k.key);
            for (char& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            t.data.*k.text = text;
        }
    }
    ProbeSeries p;
    p.name = "S1";
    p.interval = 10;
    p.values = {0.4, 0.9, 1.3, 1.8, 2.2, 2.5, 2.9};
    p.to = 7;
    t.probes = {p};
    return t;
}

// The file text with the value of `key` in the test data replaced by `json`, or the key left out
// when `json` is empty.
std::string WithTestValue(const MultiProbeTest& t, const TestKey& k, const std::string& json) {
    std::string text = TestFileText(t);
    const std::string quoted = "\"" + std::string(k.key) + "\": ";
    const std::size_t at = text.find(quoted);
    const std::size_t end = text.find_first_of(",}", at + quoted.size());
    if (json.empty()) {
        // The key and the separator after it (the last key of the test data has one before it).
        const bool last = text[end] == '}';
        const std::size_t from = last ? text.rfind(',', at) : at;
        const std::size_t to = last ? end : text.find_first_not_of(" \n", end + 1);
        return text.erase(from, to - from);
    }
    return text.replace(at + quoted.size(), end - at - quoted.size(), json);
}

}  // namespace

// Every key of the table is written, read back into its member, required, checked for its kind
// and, as a value, for being finite; each message names the key and the test data.
TEST(TestKeys, EachKeyIsWrittenReadAndChecked) {
    const MultiProbeTest t = FilledByTheTable();
    const Outcome<MultiProbeTest> back = ParseTestFile(TestFileText(t));
    ASSERT_TRUE(back.ok()) << ErrorText(back);
    for (const TestKey& k : TestKeys()) {
        SCOPED_TRACE(std::string(k.key));
        if (k.IsValue()) {
            EXPECT_EQ(back->data.*k.value, t.data.*k.value);
        } else {
            EXPECT_EQ(back->data.*k.text, t.data.*k.text);
        }
        const std::string place = "Versuchsdaten: \"" + std::string(k.key) + "\" ";
        if (k.optionalInFile) {
            // A file without the key reads as not given.
            const Outcome<MultiProbeTest> without = ParseTestFile(WithTestValue(t, k, ""));
            ASSERT_TRUE(without.ok()) << ErrorText(without);
            EXPECT_FALSE(without->data.*k.value);
        } else {
            EXPECT_EQ(ErrorText(ParseTestFile(WithTestValue(t, k, ""))), place + "fehlt.");
        }
        EXPECT_EQ(ErrorText(ParseTestFile(WithTestValue(t, k, k.IsValue() ? "\"1\"" : "1"))),
                  place + (k.IsValue() ? "muss eine Zahl oder null sein." : "muss ein Text sein."));
        if (!k.IsValue()) continue;
        // Not given: null in the file, empty in the test.
        const Outcome<MultiProbeTest> none = ParseTestFile(WithTestValue(t, k, "null"));
        ASSERT_TRUE(none.ok()) << ErrorText(none);
        EXPECT_FALSE(none->data.*k.value);
        MultiProbeTest infinite = t;
        infinite.data.*k.value = std::numeric_limits<double>::infinity();
        EXPECT_EQ(ErrorText(ValidateTest(infinite)), place + "ist keine endliche Zahl.");
    }
}

TEST(TestKeys, NamesAreUniqueAndFoundAgain) {
    std::set<std::string_view> keys, fields, placeholders;
    for (const TestKey& k : TestKeys()) {
        EXPECT_TRUE(keys.insert(k.key).second) << k.key;
        EXPECT_TRUE(fields.insert(k.field).second) << k.field;
        EXPECT_EQ(FindTestKey(k.key), &k);
        EXPECT_EQ(k.IsValue(), k.value != nullptr);
        EXPECT_EQ(k.IsValue(), k.text == nullptr);
        if (k.placeholder.empty()) continue;
        EXPECT_TRUE(placeholders.insert(k.placeholder).second) << k.placeholder;
        EXPECT_EQ(FindTestKeyByPlaceholder(k.placeholder), &k);
    }
    for (const ProbeKey& k : ProbeKeys())
        EXPECT_EQ(FindProbeKey(k.key), &k);
    EXPECT_EQ(FindTestKey("name"), nullptr);
    EXPECT_EQ(FindProbeKey("TEMP"), nullptr);
}

// The single-probe record's keys in the order of the lines of its file, and vyr-eval's table
// rows; texts first, then values.
TEST(TestKeys, RecordAndTableOrders) {
    std::string record, table;
    for (bool values : {false, true}) {
        for (const TestKey* k : RecordTestKeys(values))
            record += std::string(k->key) + " ";
        for (const TestKey* k : TableTestKeys(values))
            table += std::string(k->key) + " ";
    }
    EXPECT_EQ(record, "KENNUNG VERSNR DATUM TEMP VOLUMEN LEITF LEISTUNG HE QL CS ");
    EXPECT_EQ(table, "KENNUNG VERSNR DATUM TEMP VOLUMEN LEITF LEISTUNG QL HE CS ");
}

// The test file's messages as codes: the place, counts with digit groups from five digits on,
// lines without, and decimals in the shortest form that reads back.
TEST(TestFileMessages, WordedAsTheFileAlwaysWordedThem) {
    struct Case {
        Message message;
        const char* text;
    };
    const Case cases[] = {
        {Message(MessageCode::TestFileTimeNotIncreasing, {3LL, 12345LL, 0.1 + 0.2, 1234LL, 20.5}),
         "Sonde 3: Zeit 12.345 (0,30000000000000004) ist nicht größer als Zeit 1234 (20,5)."},
        {Message(MessageCode::TestFileKeyMissing, {TestFilePlaceTestData, std::string("TEMP")}),
         "Versuchsdaten: \"TEMP\" fehlt."},
        {Message(MessageCode::TestFileKeyMissing, {TestFilePlaceFile, std::string("probes")}),
         "\"probes\" fehlt."},
        {Message(MessageCode::TestFileRangeOutside, {std::string("Nord"), -12345LL, 100000LL, 7LL}),
         "Sonde Nord: Bereich -12.345 … 100.000 liegt außerhalb der 7 Werte."},
        {Message(MessageCode::TestFileKeyTwice, {2LL, std::string("values"), 12345LL}),
         "Sonde 2: \"values\" steht doppelt (Zeile 12345)."},
        {Message(MessageCode::TestFileNotJsonAt, {1000LL, 10000LL}),
         "Die Datei ist kein gültiges JSON (Zeile 1000, Spalte 10000)."},
        {Message(MessageCode::TestFileIntervalNotPositive, {1LL, -0.0}),
         "Sonde 1: \"interval\" muss größer als 0 sein, nicht -0."},
        {Message(MessageCode::TestFileTooLarge,
                 {static_cast<long long>(MaxTestFileSize) + 1, static_cast<long long>(MaxTestFileSize)}),
         "Die Datei ist mit 221.577.217 Bytes zu groß für eine Versuchsdatei; höchstens 221.577.216 Bytes "
         "sind "
         "möglich."},
        {Message(MessageCode::TestFileUnknownKeyTextsTooLong,
                 {TestFilePlaceTestData, std::string("notiz"), 4LL, 16LL}),
         "Versuchsdaten: Der unbekannte Schlüssel \"notiz\" ist zu groß (Zeile 4): Alle Texte zusammen "
         "dürfen "
         "höchstens 16 MiB lang sein."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageText(c.message), c.text) << MessageCodeName(c.message.code);
    // Only the messages that name a place let a caller name a probe by its name.
    EXPECT_TRUE(NamesTestFilePlace(MessageCode::TestFileRangeOutside));
    EXPECT_FALSE(NamesTestFilePlace(MessageCode::TestFileTooManyProbes));
}

// Every code of the test file has its name and a wording, also without its arguments.
TEST(TestFileMessages, EveryCodeHasAWording) {
    for (int c = static_cast<int>(MessageCode::TestFilePlaceOfProbe);
         c <= static_cast<int>(MessageCode::TestFileUnknownKeyNotJson); ++c) {
        const auto code = static_cast<MessageCode>(c);
        EXPECT_TRUE(MessageCodeName(code).starts_with("TestFile")) << c;
        EXPECT_FALSE(MessageText(Message(code)).empty()) << c;
        EXPECT_FALSE(MessageText(Message(code, {1LL, std::string("k"), 1LL, 1LL, 1LL})).empty()) << c;
    }
}

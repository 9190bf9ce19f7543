#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "MultiProbeTest.h"
#include "TDaten.h"

// The keys of a test: each test value and each key of a probe once, with every name it has. The
// test file (.vyrm) reads, checks and writes the keys in the order of these tables; the test
// strips of both windows, the JSON of vyr-eval and the report placeholders loop over them. A new
// key of the test data is a new row of TestKeys (and a line of a template and a row of the
// glossary where it is shown).

// What a key holds.
enum class TestKeyKind {
    Text,    // free text, a JSON text in the file
    Date,    // the test date as text ("dd.mm.yyyy"), a JSON text in the file
    Number,  // a whole number as text (the test number), a JSON text in the file
    Value,   // a measured value, a JSON number in the file; null: not given
};

// Where a test value's entry field stands in the test strip: its grid row and column (label,
// field and unit side by side).
struct StripPlace {
    int row = -1;  // below 0: not on the strip (cs20 stands with the series)
    int column = 0;
    int tab = 0;  // place in the strip's keyboard order
};

// One key of the test data. A row of the table names its fields (designated initializers); a
// field left out keeps its default.
struct TestKey {
    std::string_view key{};  // in the test file, the JSON of vyr-eval and the report placeholders
    TestKeyKind kind = TestKeyKind::Value;
    // The member of TestData: `text` for the kinds held as text, else `value`.
    std::string TestData::*text = nullptr;
    std::optional<double> TestData::*value = nullptr;
    // The same field of the single-probe record, where it has one: a text through its accessors
    // (its capacity differs from field to field), a value as a member; all empty where the record
    // has no such field.
    std::string (*recordText)(const TDaten&) = nullptr;
    void (*setRecordText)(TDaten&, std::string_view) = nullptr;
    double TDaten::*recordValue = nullptr;
    int recordLine = 0;            // line of the measurement file (.vyr) that holds it; 0: none
    std::string_view unit{};       // UTF-8; empty for texts
    std::string_view field{};      // object name of the entry field ("edVolumen")
    std::string_view label{};      // the entry field's label
    std::string_view labelName{};  // object names of the label and of the unit beside the field
    std::string_view unitName{};
    std::string_view hint{};           // the entry field's hint
    int help = 0;                      // its help topic
    StripPlace strip{};                // where the field stands in the test strip
    bool confirmsAtOnce = false;       // a confirmed entry updates the shown results at once
    std::string_view placeholder{};    // of the reports; empty: none
    int reportDecimals = 0;            // decimals of the value in the reports
    bool countsAboveZeroOnly = false;  // the reports show the value only above 0 (else any value given)
    // vyr-eval's table: the row's caption and place among the test data, the value's decimals,
    // and the text for a value not above 0 where only such a value counts (empty: the value as
    // it is; a value not given is "keine Angabe").
    std::string_view tableCaption{};
    int tableRow = 0;
    int tableDecimals = 0;
    std::string_view tableNotAboveZero{};
    // The file holds the key only where it is given: such keys are written together, every one
    // of them (null where not given) when one is given, else none; a file without them reads as
    // not given. A key the single-probe record does not hold (no recordValue) stands only in the
    // test window's strip.
    bool optionalInFile = false;

    bool IsValue() const { return kind == TestKeyKind::Value; }
};

// The twelve keys of the test data, in the order of the test file.
std::span<const TestKey> TestKeys();

// The row of a key; nothing for a key that is none of the test data.
const TestKey* FindTestKey(std::string_view key);

// The row whose report placeholder is `placeholder` (upper case); nothing for none.
const TestKey* FindTestKeyByPlaceholder(std::string_view placeholder);

// The keys that the single-probe record holds, in the order of the lines of its file (.vyr):
// first its texts (`values` false) or its values (`values` true).
std::vector<const TestKey*> RecordTestKeys(bool values);

// The texts (`values` false) or the values of the test data in the order of vyr-eval's table of
// the test data (the keys with a table caption).
std::vector<const TestKey*> TableTestKeys(bool values);

// What a key of a probe holds.
enum class ProbeKeyKind {
    Text,     // a JSON text
    Number,   // a JSON number
    Numbers,  // a list of JSON numbers
    Whole,    // a whole number (also written as "2.0")
    Flag,     // true or false
};

struct ProbeKey {
    std::string_view key;  // in the test file and the JSON of vyr-eval
    ProbeKeyKind kind;
    std::string_view member;        // the member of ProbeSeries
    std::string_view recordMember;  // the same field of the single-probe record; empty: none
    std::string_view unit;          // UTF-8; empty for none
    std::string_view field;         // object name of the entry field in the test window; empty: none
    bool required;                  // a probe without it is refused ("interval" or "times": one of both)
};

// The keys of a probe, in the order of the test file.
std::span<const ProbeKey> ProbeKeys();

const ProbeKey* FindProbeKey(std::string_view key);

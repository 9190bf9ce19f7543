/*
 * Holds two fixed tables, one row per test-data key and one per probe key, and the lookups over
 * them. TestKeys and ProbeKeys hand out the whole tables in file order, and the Find functions
 * search them linearly and return a pointer into the table or null. RecordTestKeys and
 * TableTestKeys filter the test-data rows by kind and by the field they need, then stable-sort
 * them into the record's line order or the table's row order. The tables are namespace-scope
 * constants, so every returned pointer and span stays valid for the program's life.
 */
#include "TestKeys.h"

#include <algorithm>
#include <array>

namespace {

// One instance per record field, so that a plain function pointer in the table can read that
// member of TDaten through its str() accessor.
template <auto Member>
std::string RecordText(const TDaten& d) {
    return (d.*Member).str();
}

// The counterpart of RecordText: assigns the text to the member through the member's own
// assignment.
template <auto Member>
void SetRecordText(TDaten& d, std::string_view text) {
    d.*Member = text;
}

// Rows stand in the order of the test file, all text keys before all value keys, which the
// writer's two-line layout expects. LUFTDRUCK and HOEHE alone set optionalInFile; they have no
// recordValue, recordLine 0 and no table caption, so RecordTestKeys and TableTestKeys skip them.
// CS keeps the default strip row -1, so it is off the strip, and its empty placeholder leaves it
// out of placeholder lookups.
const std::array kTestKeys{
    TestKey{.key = "KENNUNG",
            .kind = TestKeyKind::Text,
            .text = &TestData::Kennung,
            .recordText = &RecordText<&TDaten::Kennung>,
            .setRecordText = &SetRecordText<&TDaten::Kennung>,
            .recordLine = 2,
            .field = "edKennung",
            .label = "Kennung",
            .labelName = "lbKennung",
            .hint = "Bezeichnung der Anlage \r\n(zur Dokumentation)",
            .help = 1101,
            .strip = {0, 0, 8},
            .placeholder = "KENNUNG",
            .tableCaption = "Kennung",
            .tableRow = 0},
    TestKey{.key = "DATUM",
            .kind = TestKeyKind::Date,
            .text = &TestData::Datum,
            .recordText = &RecordText<&TDaten::Datum>,
            .setRecordText = &SetRecordText<&TDaten::Datum>,
            .recordLine = 4,
            .field = "edDatum",
            .label = "Datum",
            .labelName = "lbDatum",
            .hint = "Versuchsdatum\r\n(zur Dokumentation)",
            .help = 1003,
            .strip = {1, 0, 0},
            .placeholder = "DATUM",
            .tableCaption = "Datum",
            .tableRow = 2},
    TestKey{.key = "VERSNR",
            .kind = TestKeyKind::Number,
            .text = &TestData::VersNr,
            .recordText = &RecordText<&TDaten::VersNr>,
            .setRecordText = &SetRecordText<&TDaten::VersNr>,
            .recordLine = 3,
            .field = "edVersNr",
            .label = "Versuch Nr.",
            .labelName = "lbVersNr",
            .hint = "Versuchsnummer \r\n(zur Dokumentation)",
            .help = 1002,
            .strip = {1, 2, 1},
            .placeholder = "VERSNR",
            .tableCaption = "Versuch-Nr.",
            .tableRow = 1},
    TestKey{.key = "TEMP",
            .value = &TestData::Temp,
            .recordValue = &TDaten::Temp,
            .recordLine = 5,
            .unit = "°C",
            .field = "edTemp",
            .label = "Temperatur",
            .labelName = "lbTemp",
            .unitName = "lbEinhTemp",
            .hint = "Wassertemperatur während des Versuchs",
            .help = 1006,
            .strip = {0, 7, 3},
            .confirmsAtOnce = true,
            .placeholder = "TEMP",
            .reportDecimals = 1,
            .tableCaption = "Temperatur",
            .tableRow = 3,
            .tableDecimals = 1},
    TestKey{.key = "VOLUMEN",
            .value = &TestData::Volumen,
            .recordValue = &TDaten::Volumen,
            .recordLine = 6,
            .unit = "m³",
            .field = "edVolumen",
            .label = "Volumen",
            .labelName = "lbVolumen",
            .unitName = "EinhVol",
            .hint = "Volumen des Versuchsbeckens",
            .help = 1005,
            .strip = {0, 4, 2},
            .confirmsAtOnce = true,
            .placeholder = "VOLUMEN",
            .reportDecimals = 0,
            .tableCaption = "Volumen",
            .tableRow = 4,
            .tableDecimals = 0},
    // The conductivity waits for the next collection of the entries.
    TestKey{.key = "LEITF",
            .value = &TestData::Leitf,
            .recordValue = &TDaten::Leitf,
            .recordLine = 7,
            .unit = "µS/cm",
            .field = "edLeitf",
            .label = "Leitfähigkeit",
            .labelName = "lbLeitf",
            .unitName = "lbEinhLeitf",
            .hint = "Leitfähigkeit des Versuchswassers\r\nzur Normierung auf Salzgehalt 1000 mg/l",
            .help = 1006,
            .strip = {0, 10, 4},
            .confirmsAtOnce = false,
            .placeholder = "LEITF",
            .reportDecimals = 0,
            .tableCaption = "Leitfähigkeit",
            .tableRow = 5,
            .tableDecimals = 0},
    TestKey{.key = "LEISTUNG",
            .value = &TestData::Leistung,
            .recordValue = &TDaten::Leistung,
            .recordLine = 8,
            .unit = "kW",
            .field = "edLeistung",
            .label = "Leistung",
            .labelName = "lbLeistung",
            .unitName = "lbEinhLeistung",
            .hint = "Leistungsaufnahme des Belüftungssystems \r\nwährend des Versuchs",
            .help = 1007,
            .strip = {1, 4, 5},
            .confirmsAtOnce = true,
            .placeholder = "LEISTUNG",
            .reportDecimals = 1,
            .countsAboveZeroOnly = true,
            .tableCaption = "Leistung",
            .tableRow = 6,
            .tableDecimals = 2},
    TestKey{.key = "HE",
            .value = &TestData::EBT,
            .recordValue = &TDaten::EBT,
            .recordLine = 9,
            .unit = "m",
            .field = "edHe",
            .label = "Einblastiefe",
            .labelName = "lbEinblastiefe",
            .unitName = "lbEinhHE",
            .hint = "Einblastiefe der Belüfter\r\n(nur bei Druckbelüftungen)",
            .help = 1009,
            .strip = {1, 10, 6},
            .confirmsAtOnce = true,
            .placeholder = "HE",
            .reportDecimals = 2,
            .countsAboveZeroOnly = true,
            .tableCaption = "Einblastiefe",
            .tableRow = 8,
            .tableDecimals = 2},
    TestKey{.key = "QL",
            .value = &TestData::QL,
            .recordValue = &TDaten::QL,
            .recordLine = 10,
            .unit = "m³/h",
            .field = "edQLuft",
            .label = "Luftmenge",
            .labelName = "lbLuftmenge",
            .unitName = "lbEinhQL",
            .hint = "Luftvolumenstrom während des Versuchs \r\n(nur bei Druckbelüftungen)",
            .help = 1008,
            .strip = {1, 7, 7},
            .confirmsAtOnce = true,
            .placeholder = "QL",
            .reportDecimals = 1,
            .countsAboveZeroOnly = true,
            .tableCaption = "Luftmenge",
            .tableRow = 7,
            .tableDecimals = 0},
    // cs20 stands with the series of a document and beside the summary of a test, not in the
    // strip; the reports show the saturation value at standard conditions (CS20) in its place.
    TestKey{.key = "CS",
            .value = &TestData::CS,
            .recordValue = &TDaten::CS,
            .recordLine = 11,
            .unit = "mg/l",
            .field = "edCS",
            .label = "cs20",
            .labelName = "lbCS20",
            .unitName = "lbEinhCS20",
            .hint = "Sauerstoff-Sättigungswert bei 20 Grad C (ohne Angabe wird Standardwert verwendet)",
            .help = 1102,
            .strip = {},
            .confirmsAtOnce = true,
            .reportDecimals = 2,
            .tableCaption = "cs20",
            .tableRow = 9,
            .tableDecimals = 2,
            .tableNotAboveZero = "keine Angabe (Standardwert)"},
    // The pressure and the elevation serve the evaluation by ASCE/EWRI 2-06 alone: the single-probe
    // record has no place for them, and vyr-eval shows them in that evaluation's block.
    TestKey{.key = "LUFTDRUCK",
            .value = &TestData::Luftdruck,
            .unit = "hPa",
            .field = "edLuftdruck",
            .label = "Luftdruck",
            .labelName = "lbLuftdruck",
            .unitName = "lbEinhLuftdruck",
            .hint = "Luftdruck während des Versuchs\r\n(Auswertung nach ASCE/EWRI 2-06)",
            .help = 1010,
            .strip = {0, 13, 9},
            .confirmsAtOnce = true,
            .placeholder = "LUFTDRUCK",
            .reportDecimals = 1,
            .countsAboveZeroOnly = true,
            .optionalInFile = true},
    TestKey{.key = "HOEHE",
            .value = &TestData::Hoehe,
            .unit = "m",
            .field = "edHoehe",
            .label = "Höhe",
            .labelName = "lbHoehe",
            .unitName = "lbEinhHoehe",
            .hint = "Höhe des Standorts über dem Meeresspiegel\r\n(schätzt den Luftdruck, wenn er fehlt)",
            .help = 1010,
            .strip = {1, 13, 10},
            .confirmsAtOnce = true,
            .placeholder = "HOEHE",
            .reportDecimals = 0,
            .optionalInFile = true},
};

// Rows are positional: key, kind, member, record member, unit, entry field and whether required.
// Only name and values are required; interval and times are each optional here, because
// ProbeProblem demands exactly one of them.
const std::array kProbeKeys{
    ProbeKey{"name", ProbeKeyKind::Text, "name", "SondBez", "", "GridSonden", true},
    ProbeKey{"position", ProbeKeyKind::Text, "position", "", "", "GridSonden", false},
    ProbeKey{"interval", ProbeKeyKind::Number, "interval", "Interv", "s", "", false},
    ProbeKey{"times", ProbeKeyKind::Numbers, "times", "T", "s", "", false},
    ProbeKey{"values", ProbeKeyKind::Numbers, "values", "C", "mg/l", "", true},
    ProbeKey{"from", ProbeKeyKind::Whole, "from", "E.Anf", "", "edVon", false},
    ProbeKey{"to", ProbeKeyKind::Whole, "to", "E.Ende", "", "edBis", false},
    ProbeKey{"included", ProbeKeyKind::Flag, "included", "", "", "GridSonden", false},
    ProbeKey{"reason", ProbeKeyKind::Text, "reason", "", "", "", false},
};

}  // namespace

// The span views the static table, so nothing is copied.
std::span<const TestKey> TestKeys() {
    return kTestKeys;
}

// Exact, case-sensitive comparison; the first matching row is returned.
const TestKey* FindTestKey(std::string_view key) {
    for (const TestKey& k : kTestKeys)
        if (k.key == key) return &k;
    return nullptr;
}

// The empty check matters: CS has an empty placeholder, so without it an empty string would find
// the CS row.
const TestKey* FindTestKeyByPlaceholder(std::string_view placeholder) {
    if (placeholder.empty()) return nullptr;
    for (const TestKey& k : kTestKeys)
        if (k.placeholder == placeholder) return &k;
    return nullptr;
}

std::vector<const TestKey*> RecordTestKeys(bool values) {
    std::vector<const TestKey*> keys;
    for (const TestKey& k : kTestKeys)
        if (k.IsValue() == values && (values ? k.recordValue != nullptr : k.recordText != nullptr))
            keys.push_back(&k);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TestKey* a, const TestKey* b) { return a->recordLine < b->recordLine; });
    return keys;
}

// Keeps rows of the asked kind that have a table caption and orders them by tableRow: texts become
// KENNUNG, VERSNR, DATUM (rows 0, 1, 2), and among the values QL (row 7) moves before HE (row 8);
// rows with an equal tableRow keep their table order.
std::vector<const TestKey*> TableTestKeys(bool values) {
    std::vector<const TestKey*> keys;
    for (const TestKey& k : kTestKeys)
        if (k.IsValue() == values && !k.tableCaption.empty()) keys.push_back(&k);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TestKey* a, const TestKey* b) { return a->tableRow < b->tableRow; });
    return keys;
}

// The span views the static probe table in file order.
std::span<const ProbeKey> ProbeKeys() {
    return kProbeKeys;
}

// Exact comparison over the nine probe keys; IsProbeKey uses it to refuse unknown probe keys that
// carry a known name.
const ProbeKey* FindProbeKey(std::string_view key) {
    for (const ProbeKey& k : kProbeKeys)
        if (k.key == key) return &k;
    return nullptr;
}

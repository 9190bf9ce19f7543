#include "TestKeys.h"

#include <algorithm>
#include <array>

namespace {

template <auto Member>
std::string RecordText(const TDaten& d) {
    return (d.*Member).str();
}

template <auto Member>
void SetRecordText(TDaten& d, std::string_view text) {
    d.*Member = text;
}

template <auto Member>
TestKey Text(std::string_view key, TestKeyKind kind, std::string TestData::*text, int recordLine,
             std::string_view field, std::string_view label, std::string_view labelName,
             std::string_view hint, int help, StripPlace strip) {
    return {key,
            kind,
            text,
            nullptr,
            &RecordText<Member>,
            &SetRecordText<Member>,
            nullptr,
            recordLine,
            {},
            field,
            label,
            labelName,
            {},
            hint,
            help,
            strip,
            false,
            key,
            0,
            false};
}

TestKey Value(std::string_view key, std::optional<double> TestData::*value, double TDaten::*recordValue,
              int recordLine, std::string_view unit, std::string_view field, std::string_view label,
              std::string_view labelName, std::string_view unitName, std::string_view hint, int help,
              StripPlace strip, bool confirmsAtOnce, std::string_view placeholder, int reportDecimals,
              bool countsAboveZeroOnly) {
    return {key,     TestKeyKind::Value, nullptr,     value,          nullptr,
            nullptr, recordValue,        recordLine,  unit,           field,
            label,   labelName,          unitName,    hint,           help,
            strip,   confirmsAtOnce,     placeholder, reportDecimals, countsAboveZeroOnly};
}

const std::array kTestKeys{
    Text<&TDaten::Kennung>("KENNUNG", TestKeyKind::Text, &TestData::Kennung, 2, "edKennung", "Kennung",
                           "lbKennung", "Bezeichnung der Anlage \r\n(zur Dokumentation)", 1101, {0, 0, 8}),
    Text<&TDaten::Datum>("DATUM", TestKeyKind::Date, &TestData::Datum, 4, "edDatum", "Datum", "lbDatum",
                         "Versuchsdatum\r\n(zur Dokumentation)", 1003, {1, 0, 0}),
    Text<&TDaten::VersNr>("VERSNR", TestKeyKind::Number, &TestData::VersNr, 3, "edVersNr", "Versuch Nr.",
                          "lbVersNr", "Versuchsnummer \r\n(zur Dokumentation)", 1002, {1, 2, 1}),
    Value("TEMP", &TestData::Temp, &TDaten::Temp, 5, "°C", "edTemp", "Temperatur", "lbTemp", "lbEinhTemp",
          "Wassertemperatur während des Versuchs", 1006, {0, 7, 3}, true, "TEMP", 1, false),
    Value("VOLUMEN", &TestData::Volumen, &TDaten::Volumen, 6, "m³", "edVolumen", "Volumen", "lbVolumen",
          "EinhVol", "Volumen des Versuchsbeckens", 1005, {0, 4, 2}, true, "VOLUMEN", 0, false),
    Value("LEITF", &TestData::Leitf, &TDaten::Leitf, 7, "µS/cm", "edLeitf", "Leitfähigkeit", "lbLeitf",
          "lbEinhLeitf", "Leitfähigkeit des Versuchswassers\r\nzur Normierung auf Salzgehalt 1000 mg/l", 1006,
          {0, 10, 4}, false, "LEITF", 0, false),
    Value("LEISTUNG", &TestData::Leistung, &TDaten::Leistung, 8, "kW", "edLeistung", "Leistung", "lbLeistung",
          "lbEinhLeistung", "Leistungsaufnahme des Belüftungssystems \r\nwährend des Versuchs", 1007,
          {1, 4, 5}, true, "LEISTUNG", 1, true),
    Value("HE", &TestData::EBT, &TDaten::EBT, 9, "m", "edHe", "Einblastiefe", "lbEinblastiefe", "lbEinhHE",
          "Einblastiefe der Belüfter\r\n(nur bei Druckbelüftungen)", 1009, {1, 10, 6}, true, "HE", 2, true),
    Value("QL", &TestData::QL, &TDaten::QL, 10, "m³/h", "edQLuft", "Luftmenge", "lbLuftmenge", "lbEinhQL",
          "Luftvolumenstrom während des Versuchs \r\n(nur bei Druckbelüftungen)", 1008, {1, 7, 7}, true, "QL",
          1, true),
    // cs20 stands with the series of a document and beside the summary of a test; the reports show
    // the saturation value at standard conditions (CS20) in its place.
    Value("CS", &TestData::CS, &TDaten::CS, 11, "mg/l", "edCS", "cs20", "lbCS20", "lbEinhCS20",
          "Sauerstoff-Sättigungswert bei 20 Grad C (ohne Angabe wird Standardwert verwendet)", 1102, {}, true,
          "", 2, false),
};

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

std::span<const TestKey> TestKeys() {
    return kTestKeys;
}

const TestKey* FindTestKey(std::string_view key) {
    for (const TestKey& k : kTestKeys)
        if (k.key == key) return &k;
    return nullptr;
}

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

std::span<const ProbeKey> ProbeKeys() {
    return kProbeKeys;
}

const ProbeKey* FindProbeKey(std::string_view key) {
    for (const ProbeKey& k : kProbeKeys)
        if (k.key == key) return &k;
    return nullptr;
}

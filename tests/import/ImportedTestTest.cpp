#include "ImportedTest.h"
#include "MessageOf.h"
#include "TestFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "MeasurementFile.h"
#include "MessageText.h"
#include "ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string Fixture(const std::string& name) {
    return std::string(VYR_IMPORT_TEST_DIR) + "/" + name;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

// The test file: keys in their order, interval or times, test values null where not given.
TEST(ImportedTestFile, LayoutOfTheTestFile) {
    ImportResult r = ImportFile(Fixture("speicher_de_cp1252.csv"));
    ASSERT_TRUE(r.ok()) << MessageText(r.error());
    const Json j = Json::parse(ImportedTestText(r));
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"format", "version", "test", "probes"}));
    EXPECT_EQ(j["format"], "vyr-test");
    EXPECT_EQ(j["version"], 1);
    const Json& test = j["test"];
    EXPECT_EQ(Keys(test), (std::vector<std::string>{"KENNUNG", "DATUM", "VERSNR", "TEMP", "VOLUMEN", "LEITF",
                                                    "LEISTUNG", "HE", "QL", "CS"}));
    EXPECT_EQ(test["KENNUNG"], "speicher_de_cp1252");
    EXPECT_EQ(test["DATUM"], "15.04.2020");
    EXPECT_EQ(test["VERSNR"], "");
    EXPECT_EQ(test["TEMP"].get<double>(), *r.temperature);
    for (const char* key : {"VOLUMEN", "LEITF", "LEISTUNG", "HE", "QL", "CS"})
        EXPECT_TRUE(test[key].is_null()) << key;

    const Json& probes = j["probes"];
    ASSERT_EQ(probes.size(), 2u);
    // A range over the whole series is the file's default and is left out.
    EXPECT_EQ(Keys(probes[0]), (std::vector<std::string>{"name", "interval", "values"}));
    EXPECT_TRUE(probes[0]["interval"].is_number_integer());
    EXPECT_EQ(probes[0]["interval"], 10);
    EXPECT_EQ(Keys(probes[1]), (std::vector<std::string>{"name", "times", "values"}));
    EXPECT_EQ(probes[1]["name"],
              "FDO 2 S\xC3\xBC"
              "d");
    EXPECT_EQ(probes[1]["times"], Json::parse("[0, 10, 20, 40, 50, 60, 70]"));
    // Values read back as the numbers written in the export.
    EXPECT_EQ(probes[1]["values"][3].get<double>(), 1.66);
    const Outcome<MultiProbeTest> back = ParseTestFile(ImportedTestText(r));
    ASSERT_TRUE(back.ok()) << ErrorText(back);
    EXPECT_EQ(back->probes[1].from, 1);
    EXPECT_EQ(back->probes[1].to, 7);

    // No temperature, no date: null and the empty text.
    r.temperature.reset();
    r.date.clear();
    const Json k = Json::parse(ImportedTestText(r));
    EXPECT_TRUE(k["test"]["TEMP"].is_null());
    EXPECT_EQ(k["test"]["DATUM"], "");
}

TEST(ImportedTestFile, WrittenThroughTheAtomicSave) {
    const ScratchDir scratch("vyr_imported_test");
    const fs::path& dir = scratch.path();
    const ImportResult r = ImportFile(Fixture("labor_tage.txt"));
    ASSERT_TRUE(r.ok()) << MessageText(r.error());
    const fs::path target = dir / "versuch.vyrm";
    std::ofstream(target) << "alt";
    const Outcome<void> written = WriteImportedTest(r, target.string());
    ASSERT_TRUE(written.ok()) << ErrorText(written);
    EXPECT_EQ(ReadFile(target), ImportedTestText(r));
    // A folder that does not exist: the message, and nothing is left behind.
    const Outcome<void> refused = WriteImportedTest(r, (dir / "fehlt" / "versuch.vyrm").string());
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(ErrorText(refused), "Fehler beim Öffnen der Datei.");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// One probe as a .vyr record: more than 100 readings are thinned as the .vyr reader thins them.
TEST(ImportedTestFile, LongProbeThinnedAsTheReaderDoes) {
    ImportResult r;
    r.plant = "Becken Süd";
    r.date = "15.04.2020";
    r.temperature = 12.25;
    ImportedProbe p;
    p.name = "Sonde Nord";
    for (int j = 0; j < 250; ++j) {
        p.times.push_back(10.0 * j);
        p.values.push_back(j == 10 ? 0.1 : 0.5 + 0.01 * j);
    }
    p.interval = 10;
    p.from = 11;
    p.to = 250;
    r.probes.push_back(p);

    const ProbeRecord rec = ImportedProbeRecord(r, p);
    EXPECT_EQ(rec.readings, 250);
    EXPECT_EQ(rec.step, 3);
    const TDaten& d = rec.d;
    EXPECT_EQ(d.AnzWert, 84);  // readings 1, 4, …, 250
    EXPECT_EQ(d.Interv, 30);
    EXPECT_EQ(d.T[2], 30);
    EXPECT_EQ(d.C[84], p.values[249]);
    EXPECT_EQ(d.E.Anf, 11 / 3 + 1);
    EXPECT_EQ(d.E.Ende, 250 / 3);
    EXPECT_EQ(d.Kennung.str(),
              "Becken S\xFC"
              "d");  // Windows-1252 in the record
    EXPECT_EQ(d.SondBez.str(), "Sonde ");
    EXPECT_EQ(d.Temp, 12.25);
    EXPECT_EQ(d.Volumen, -1);
    EXPECT_EQ(d.CS, -1);
    EXPECT_TRUE(d.E.Flag);  // the kept range is evaluated

    // Saved and opened again, the record holds the same series.
    const ScratchDir scratch("vyr_imported_long");
    const fs::path file = scratch / "long.vyr";
    ASSERT_TRUE(SaveToFile(file.string(), d).ok());
    TDaten back;
    const Outcome<LoadResult> load = LoadFromFile(file.string(), back);
    ASSERT_TRUE(load.ok());
    EXPECT_FALSE(load->thinned);
    EXPECT_EQ(back.AnzWert, 84);
    EXPECT_EQ(back.E.Anf, d.E.Anf);
    EXPECT_EQ(back.E.Ende, d.E.Ende);
    EXPECT_EQ(back.T[84], 2490);

    // A short probe is taken whole.
    ImportedProbe shortProbe = p;
    shortProbe.times.resize(100);
    shortProbe.values.resize(100);
    shortProbe.to = 100;
    const ProbeRecord whole = ImportedProbeRecord(r, shortProbe);
    EXPECT_EQ(whole.step, 1);
    EXPECT_EQ(whole.d.AnzWert, 100);
    EXPECT_EQ(whole.d.E.Anf, 11);
    EXPECT_EQ(whole.d.E.Ende, 100);
}

}  // namespace

namespace {

// An imported probe that needs no thinning and lies on its interval becomes the same record as the
// probe of the imported test opened as a single-probe measurement: one conversion.
TEST(ImportedTestFile, ProbeRecordIsTheTestsProbeOpenedAsASingleMeasurement) {
    ImportResult r;
    r.plant = "Becken Süd";
    r.date = "15.04.2020";
    r.temperature = 12.25;
    ImportedProbe p;
    p.name = "Sonde Nord";
    for (int j = 0; j < 60; ++j) {
        p.times.push_back(20.0 * j);
        p.values.push_back(9.5 - 8.7 * std::exp(-6.0 * j * 20.0 / 3600));
    }
    p.interval = 20;
    p.from = 3;
    p.to = 60;
    r.probes.push_back(p);

    const ProbeRecord imported = ImportedProbeRecord(r, p);
    const MultiProbeTest test = ImportedTest(r);
    const ProbeRecord opened = ProbeAsRecord(test.data, test.probes.front());
    const TDaten& a = imported.d;
    const TDaten& b = opened.d;
    EXPECT_EQ(a.Kennung.str(), b.Kennung.str());
    EXPECT_EQ(a.Datum.str(), b.Datum.str());
    EXPECT_EQ(a.SondBez.str(), b.SondBez.str());
    EXPECT_EQ(a.Temp, b.Temp);
    EXPECT_EQ(a.Volumen, b.Volumen);
    EXPECT_EQ(a.CS, b.CS);
    EXPECT_EQ(a.AnzWert, b.AnzWert);
    EXPECT_EQ(a.Interv, b.Interv);
    EXPECT_EQ(a.T, b.T);
    EXPECT_EQ(a.C, b.C);
    EXPECT_EQ(a.E.Anf, b.E.Anf);
    EXPECT_EQ(a.E.Ende, b.E.Ende);
    ASSERT_TRUE(a.E.Flag);
    EXPECT_EQ(a.E.kLa, b.E.kLa);
    EXPECT_EQ(a.E.OC, b.E.OC);
    EXPECT_EQ(imported.wholeSeconds, opened.wholeSeconds);
}

}  // namespace

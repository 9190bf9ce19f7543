#include "ImportedTest.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>

#include "Codepage.h"
#include "Evaluate.h"
#include "MeasurementFile.h"
#include "ReplaceFile.h"
#include "StandardConditions.h"
#include "Thinning.h"

namespace {

using Json = nlohmann::ordered_json;

// A whole number as a JSON integer (10, not 10.0), any other number in its shortest form that
// reads back as the same double.
Json Number(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 9007199254740992.0)
        return static_cast<int64_t>(v);
    return v;
}

std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string ImportedTestText(const ImportResult& result) {
    Json test = Json::object();
    test["KENNUNG"] = result.plant;
    test["DATUM"] = result.date;
    test["VERSNR"] = "";
    test["TEMP"] = result.temperature ? Number(*result.temperature) : Json(nullptr);
    for (const char* key : {"VOLUMEN", "LEITF", "LEISTUNG", "HE", "QL", "CS"})
        test[key] = nullptr;

    std::string out =
        "{\"format\": \"vyr-test\", \"version\": 1,\n \"test\": " + Dump(test) + ",\n \"probes\": [";
    for (std::size_t k = 0; k < result.probes.size(); ++k) {
        const ImportedProbe& p = result.probes[k];
        Json probe = Json::object();
        probe["name"] = p.name;
        if (p.interval) {
            probe["interval"] = Number(*p.interval);
        } else {
            Json times = Json::array();
            for (const double t : p.times)
                times.push_back(Number(t));
            probe["times"] = std::move(times);
        }
        Json values = Json::array();
        for (const double v : p.values)
            values.push_back(Number(v));
        probe["values"] = std::move(values);
        probe["from"] = p.from;
        probe["to"] = p.to;
        out += (k == 0 ? "\n  " : ",\n  ") + Dump(probe);
    }
    out += "]}\n";
    return out;
}

bool WriteImportedTest(const ImportResult& result, const std::string& utf8Path, std::string& error) {
    const std::string text = ImportedTestText(result);
    const ReplaceFileStatus status = ReplaceFile(
        std::filesystem::path(std::u8string(utf8Path.begin(), utf8Path.end())), [&text](std::ostream& out) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            return static_cast<bool>(out);
        });
    switch (status) {
        case ReplaceFileStatus::Ok:
            error.clear();
            return true;
        case ReplaceFileStatus::OpenFailed:
            error = FileErrorMessage(FileError::OpenFailed);
            return false;
        case ReplaceFileStatus::WriteFailed:
            break;
    }
    error = FileErrorMessage(FileError::WriteFailed);
    return false;
}

ImportedRecord ImportedProbeRecord(const ImportResult& result, const ImportedProbe& probe) {
    ImportedRecord r;
    TDaten& d = r.d;
    d.Kennung = Utf8ToCp1252(result.plant);
    d.VersNr = "";
    d.Datum = Utf8ToCp1252(result.date);
    d.Temp = result.temperature.value_or(-1);
    d.Volumen = d.Leitf = d.Leistung = d.EBT = d.QL = d.CS = -1;
    d.SondBez = Utf8ToCp1252(probe.name);

    const int n = static_cast<int>(probe.values.size());
    r.readings = n;
    r.step = ThinningStep(n);
    int kept = 0;
    for (int j = 0; j < n; ++j) {
        if (!KeptWhenThinned(j, r.step)) continue;
        ++kept;
        d.T[kept] = probe.times[static_cast<std::size_t>(j)];
        d.C[kept] = probe.values[static_cast<std::size_t>(j)];
        if (d.T[kept] != std::floor(d.T[kept])) r.wholeSeconds = false;
    }
    d.AnzWert = static_cast<uint16_t>(kept);
    // The interval of the kept readings: the probe's own, else their first step.
    const double interval = probe.interval ? *probe.interval : (kept > 1 ? (d.T[2] - d.T[1]) / r.step : 0);
    d.Interv = interval * r.step;
    const ThinnedRange range = MapStoredRange(probe.from, probe.to, r.step, kept);
    d.E.Anf = range.Anf;
    d.E.Ende = range.Ende;
    Evaluate(d);
    UpdateStandardOTR(d);
    return r;
}

#include "TestFromVyrFiles.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "Codepage.h"
#include "Evaluate.h"
#include "MeasurementFile.h"
#include "MessageText.h"
#include "RegularFile.h"
#include "TestFile.h"
#include "VyrFile.h"

namespace fs = std::filesystem;

namespace {

fs::path PathFromUtf8(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The record's values below 0 are the missing value (an emptied field holds −1).
std::optional<double> GivenOrEmpty(double v) {
    if (v < 0) return std::nullopt;
    return v;
}

// A test value for a message: the number with a decimal comma, or "keine Angabe".
std::string ValueText(double v) {
    if (v < 0) return "keine Angabe";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string s(buffer, ec == std::errc() ? end : buffer);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// The first `n` characters of UTF-8 text.
std::string FirstCharacters(const std::string& utf8, std::size_t n) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && chars++ == n) return utf8.substr(0, i);
    }
    return utf8;
}

struct ReadFile {
    TDaten d;
    VyrAllReadings all;
    bool thinned = false;
    FileIdentity identity;  // which file was read, whatever its name
    std::string error;      // empty when the file was read
};

ReadFile ReadWholeFile(const std::string& utf8Path) {
    ReadFile r;
    if (utf8Path.empty()) {
        r.error = FileErrorMessage(FileError::NotFound);
        return r;
    }
    // Regular files only, opened without blocking, as when the program opens a file.
    RegularFile file(PathFromUtf8(utf8Path));
    switch (file.status()) {
        case OpenStatus::Ok:
            break;
        case OpenStatus::NotFound:
            r.error = FileErrorMessage(FileError::NotFound);
            return r;
        case OpenStatus::OpenFailed:
            r.error = FileErrorMessage(FileError::OpenFailed);
            return r;
    }
    r.identity = file.identity();
    const VyrReadResult read = ReadVyr(file, r.d, &r.all);
    file.close();
    if (read.status == VyrReadStatus::NotVyr) r.error = FileErrorMessage(FileError::NotVyr);
    if (read.status == VyrReadStatus::ReadError || file.readFailed())
        r.error = FileErrorMessage(FileError::ReadFailed);
    r.thinned = read.thinned;
    return r;
}

// The probe of one file; `error` is set instead when its times do not increase.
ProbeSeries ProbeOf(ReadFile& f, std::string& error) {
    ProbeSeries p;
    const std::vector<double>& T = f.all.T;
    const std::size_t n = T.size();
    std::vector<double> times(n);
    for (std::size_t j = 0; j < n; ++j) {
        times[j] = T[j] - T[0];
        if (j > 0 && !(times[j] > times[j - 1])) {
            error = "Die Zeit von Wert " + std::to_string(j + 1) + " ist nicht größer als die des vorigen.";
            return p;
        }
    }
    // Regular times are stored as their interval.
    const double step = n > 1 ? times[1] : f.d.Interv;
    bool regular = step > 0;
    for (std::size_t j = 0; j < n && regular; ++j)
        regular = times[j] == static_cast<double>(j) * step;
    if (regular) {
        p.interval = step;
    } else {
        p.times = std::move(times);
    }
    p.values = f.all.C;

    if (!f.thinned) {
        // The range as the program evaluates it after opening the file.
        CorrectRange(f.d);
        p.from = f.d.E.Anf;
        p.to = f.d.E.Ende;
    } else {
        const ValueRange r =
            CorrectedRange({std::max<int>(f.all.storedAnf, 1), f.all.storedEnde}, static_cast<int>(n));
        p.from = r.Ende < r.Anf ? 1 : r.Anf;
        p.to = r.Ende;
    }
    return p;
}

}  // namespace

CombinedTest TestFromVyrFiles(const std::vector<std::string>& utf8Paths) {
    CombinedTest result;
    if (utf8Paths.empty()) {
        result.error = "Keine Datei angegeben.";
        return result;
    }
    if (utf8Paths.size() > static_cast<std::size_t>(MaxProbes)) {
        result.error = "Höchstens " + std::to_string(MaxProbes) +
                       " Dateien lassen sich zu einem Versuch zusammenfassen.";
        return result;
    }

    MultiProbeTest test;
    TDaten first;
    std::vector<FileIdentity> read;  // of the files before the current one
    for (std::size_t i = 0; i < utf8Paths.size(); ++i) {
        const std::string& path = utf8Paths[i];
        ReadFile f = ReadWholeFile(path);
        if (!f.error.empty()) {
            result.error = path + ": " + f.error;
            return result;
        }
        // One file is one probe: the same file under a second name (a link, "./a.vyr") too.
        if (const auto same = std::find(read.begin(), read.end(), f.identity); same != read.end()) {
            const std::string& earlier = utf8Paths[static_cast<std::size_t>(same - read.begin())];
            result.error = path + ": Die Datei ist schon als " + std::to_string(same - read.begin() + 1) +
                           ". Datei angegeben" + (earlier == path ? "." : " (" + earlier + ").");
            return result;
        }
        read.push_back(f.identity);
        if (f.all.T.empty()) {
            result.error = path + ": Die Datei enthält keine Messwerte.";
            return result;
        }
        const TDaten& d = f.d;
        if (i == 0) {
            first = d;
            TestData& t = test.data;
            t.Kennung = Cp1252ToUtf8(d.Kennung.str());
            t.Datum = Trimmed(Cp1252ToUtf8(d.Datum.str()));
            t.VersNr = Trimmed(Cp1252ToUtf8(d.VersNr.str()));
            t.Temp = GivenOrEmpty(d.Temp);
            t.Volumen = GivenOrEmpty(d.Volumen);
            t.Leitf = GivenOrEmpty(d.Leitf);
            t.Leistung = GivenOrEmpty(d.Leistung);
            t.EBT = GivenOrEmpty(d.EBT);
            t.QL = GivenOrEmpty(d.QL);
            t.CS = GivenOrEmpty(d.CS);
        } else {
            // Probes of one test share the basin and its water.
            const struct {
                const char* field;
                double value, firstValue;
            } shared[] = {{"Temperatur", d.Temp, first.Temp},
                          {"Volumen", d.Volumen, first.Volumen},
                          {"Einblastiefe", d.EBT, first.EBT}};
            for (const auto& s : shared) {
                if (s.value == s.firstValue) continue;
                result.error = path + ": " + s.field + " " + ValueText(s.value) +
                               " weicht von der ersten Datei " + utf8Paths[0] + " ab (dort " +
                               ValueText(s.firstValue) + ").";
                return result;
            }
        }

        std::string error;
        ProbeSeries probe = ProbeOf(f, error);
        if (!error.empty()) {
            result.error = path + ": " + error;
            return result;
        }
        const auto taken = [&test](const std::string& name) {
            return name.empty() || std::any_of(test.probes.begin(), test.probes.end(),
                                               [&name](const ProbeSeries& p) { return p.name == name; });
        };
        probe.name = Trimmed(Cp1252ToUtf8(d.SondBez.str()));
        if (taken(probe.name)) {
            const std::u8string stem = PathFromUtf8(path).stem().u8string();
            probe.name = FirstCharacters(Trimmed(std::string(stem.begin(), stem.end())), MaxProbeNameLength);
        }
        if (taken(probe.name)) probe.name = "Sonde " + std::to_string(i + 1);
        test.probes.push_back(std::move(probe));
    }

    if (const Outcome<void> valid = ValidateTest(test); !valid) {
        result.error = MessageText(valid.error());
        return result;
    }
    result.test = std::move(test);
    return result;
}

CombinedTest AddProbesFromVyrFiles(const MultiProbeTest& test, const std::vector<std::string>& utf8Paths) {
    CombinedTest result;
    const std::size_t total = test.probes.size() + utf8Paths.size();
    if (!utf8Paths.empty() && total > static_cast<std::size_t>(MaxProbes)) {
        result.error = "Ein Versuch hat höchstens " + std::to_string(MaxProbes) + " Sonden; mit " +
                       std::to_string(utf8Paths.size()) + " weiteren wären es " + std::to_string(total) + ".";
        return result;
    }
    CombinedTest added = TestFromVyrFiles(utf8Paths);
    if (!added.test) return added;
    const TestData& files = added.test->data;

    MultiProbeTest combined = test;
    TestData& data = combined.data;
    const bool empty = test.probes.empty();
    // Probes of one test share the basin and its water.
    const struct {
        const char* field;
        std::optional<double> TestData::*value;
    } shared[] = {
        {"Temperatur", &TestData::Temp}, {"Volumen", &TestData::Volumen}, {"Einblastiefe", &TestData::EBT}};
    for (const auto& s : shared) {
        const std::optional<double>& mine = data.*s.value;
        const std::optional<double>& theirs = files.*s.value;
        if (mine == theirs || (empty && !mine)) continue;
        result.error = utf8Paths[0] + ": " + s.field + " " + ValueText(theirs.value_or(-1)) +
                       " weicht vom Versuch ab (dort " + ValueText(mine.value_or(-1)) + ").";
        return result;
    }
    if (empty) {
        for (std::string TestData::*text : {&TestData::Kennung, &TestData::Datum, &TestData::VersNr})
            if ((data.*text).empty()) data.*text = files.*text;
        for (std::optional<double> TestData::*value :
             {&TestData::Temp, &TestData::Volumen, &TestData::Leitf, &TestData::Leistung, &TestData::EBT,
              &TestData::QL, &TestData::CS})
            if (!(data.*value)) data.*value = files.*value;
    }

    const auto taken = [&combined](const std::string& name) {
        return std::any_of(combined.probes.begin(), combined.probes.end(),
                           [&name](const ProbeSeries& p) { return p.name == name; });
    };
    for (std::size_t i = 0; i < added.test->probes.size(); ++i) {
        ProbeSeries probe = std::move(added.test->probes[i]);
        if (taken(probe.name)) {
            const std::u8string stem = PathFromUtf8(utf8Paths[i]).stem().u8string();
            probe.name = FirstCharacters(Trimmed(std::string(stem.begin(), stem.end())), MaxProbeNameLength);
        }
        for (std::size_t k = combined.probes.size() + 1; probe.name.empty() || taken(probe.name); ++k)
            probe.name = "Sonde " + std::to_string(k);
        combined.probes.push_back(std::move(probe));
    }
    if (const Outcome<void> valid = ValidateTest(combined); !valid) {
        result.error = MessageText(valid.error());
        return result;
    }
    result.test = std::move(combined);
    return result;
}

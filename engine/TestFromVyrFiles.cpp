/*
 * Builds a test of several probes from single-probe .vyr files, or adds such files' probes to an
 * existing test. ReadWholeFile opens each path as a regular file, records its identity and reads
 * every reading. ProbeOf then turns that into a ProbeSeries: times relative to the first reading,
 * an interval when they are regular, and the range to evaluate. TestFromVyrFiles takes the test
 * data from the first file and refuses later files that disagree. AddProbesFromVyrFiles runs
 * TestFromVyrFiles on the new files first, then checks them against the test, fills gaps of a test
 * without probes and renames clashing probes. Every failure returns one Message and no partial
 * test.
 */
#include "TestFromVyrFiles.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "Codepage.h"
#include "Evaluate.h"
#include "RegularFile.h"
#include "TestFile.h"
#include "VyrFile.h"

namespace fs = std::filesystem;

namespace {

// Strips only blanks, not tabs, at both ends. Text that is empty or all blanks gives an empty
// string, for example "  A1 " gives "A1".
std::string Trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The record's values below 0 are the missing value (an emptied field holds −1).
std::optional<double> GivenOrEmpty(double v) {
    // Any negative value counts as missing, not only −1.
    if (v < 0) return std::nullopt;
    return v;
}

// A test value for a message: the number with a decimal comma, or "keine Angabe".
std::string ValueText(double v) {
    // A negative value is reported as missing. to_chars without a format gives the shortest form
    // that reads back, so 12.3 becomes "12,3". If the conversion fails, the string is empty.
    if (v < 0) return "keine Angabe";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string s(buffer, ec == std::errc() ? end : buffer);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// The first `n` characters of UTF-8 text.
std::string FirstCharacters(const std::string& utf8, std::size_t n) {
    // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx). The cut falls on the lead
    // byte of character n+1, so a multi-byte character is never split. For n = 2 on "aüb" (bytes
    // a, C3, BC, b), the count reaches 2 at byte 3, giving the first three bytes "aü". Text of n
    // or fewer characters comes back whole.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && chars++ == n) return utf8.substr(0, i);
    }
    return utf8;
}

// d is the record that ReadVyr fills, all holds every reading, and thinned is the reader's report.
// ProbeOf uses thinned to choose where the range comes from.
struct ReadFile {
    TDaten d;
    VyrAllReadings all;
    bool thinned = false;
    FileIdentity identity;  // which file was read, whatever its name
};

// Every reading of the file at utf8Path, or why it cannot be read (the message names the file).
Outcome<ReadFile> ReadWholeFile(const std::string& utf8Path) {
    // An empty path is reported as not found, without trying to open it.
    if (utf8Path.empty()) return Message(MessageCode::CombinedFileNotFound, {utf8Path});
    // Regular files only, opened without blocking, as when the program opens a file.
    RegularFile file(PathFromUtf8(utf8Path));
    switch (file.status()) {
        case OpenStatus::Ok:
            break;
        case OpenStatus::NotFound:
            return Message(MessageCode::CombinedFileNotFound, {utf8Path});
        case OpenStatus::OpenFailed:
            return Message(MessageCode::CombinedFileOpenFailed, {utf8Path});
    }
    ReadFile r;
    r.identity = file.identity();
    // The file is closed before the check, so both the reader's ReadError and a failure flagged by
    // the file give CombinedFileReadFailed. A read error is reported ahead of NotVyr.
    const VyrReadResult read = ReadVyr(file, r.d, &r.all);
    file.close();
    if (read.status == VyrReadStatus::ReadError || file.readFailed())
        return Message(MessageCode::CombinedFileReadFailed, {utf8Path});
    if (read.status == VyrReadStatus::NotVyr) return Message(MessageCode::CombinedNotVyrFile, {utf8Path});
    r.thinned = read.thinned;
    return r;
}

// The probe of one file, or TimesNotIncreasing when its times do not increase.
Outcome<ProbeSeries> ProbeOf(ReadFile& f, const std::string& utf8Path) {
    // f is taken by non-const reference because CorrectRange below rewrites f.d's range.
    ProbeSeries p;
    const std::vector<double>& T = f.all.T;
    const std::size_t n = T.size();
    std::vector<double> times(n);
    for (std::size_t j = 0; j < n; ++j) {
        // Times are shifted so the first reading is at 0. The test !(a > b) also refuses NaN. The
        // message gives the 1-based place: T = {5, 10, 10} gives times 0, 5, 5, which fails at j =
        // 2 and reports 3.
        times[j] = T[j] - T[0];
        if (j > 0 && !(times[j] > times[j - 1]))
            return Message(MessageCode::TimesNotIncreasing, {utf8Path, static_cast<double>(j + 1)});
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

    // Without thinning, the range is the record's own range after CorrectRange. With thinning, the
    // stored range is used, its start raised to at least 1 and corrected against the n readings.
    // If the corrected end lies before the start, evaluation starts at reading 1.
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

Outcome<MultiProbeTest> TestFromVyrFiles(const std::vector<std::string>& utf8Paths) {
    // The count check runs before any file is opened.
    if (utf8Paths.empty()) return Message(MessageCode::NoFileGiven);
    if (utf8Paths.size() > static_cast<std::size_t>(MaxProbes))
        return Message(MessageCode::TooManyFilesToCombine, {static_cast<double>(MaxProbes)});

    MultiProbeTest test;
    TDaten first;
    std::vector<FileIdentity> read;  // of the files before the current one
    for (std::size_t i = 0; i < utf8Paths.size(); ++i) {
        const std::string& path = utf8Paths[i];
        Outcome<ReadFile> reading = ReadWholeFile(path);
        if (!reading) return reading.error();
        ReadFile& f = reading.value();
        // One file is one probe: the same file under a second name (a link, "./a.vyr") too.
        if (const auto same = std::find(read.begin(), read.end(), f.identity); same != read.end()) {
            const std::string& earlier = utf8Paths[static_cast<std::size_t>(same - read.begin())];
            const auto place = static_cast<double>(same - read.begin() + 1);
            if (earlier == path) return Message(MessageCode::FileGivenTwice, {path, place});
            return Message(MessageCode::FileGivenTwiceAs, {path, place, earlier});
        }
        read.push_back(f.identity);
        // The duplicate check runs first, so a repeated empty file is reported as given twice.
        if (f.all.T.empty()) return Message(MessageCode::FileWithoutReadings, {path});
        const TDaten& d = f.d;
        if (i == 0) {
            // The whole first record is kept for the comparisons. Datum and VersNr are trimmed
            // after conversion from Windows-1252, but Kennung is not.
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
                MessageCode differs;
                double value, firstValue;
            } shared[] = {{MessageCode::TemperatureDiffersFromFirstFile, d.Temp, first.Temp},
                          {MessageCode::VolumeDiffersFromFirstFile, d.Volumen, first.Volumen},
                          {MessageCode::SubmergenceDiffersFromFirstFile, d.EBT, first.EBT}};
            for (const auto& s : shared) {
                // Raw record values are compared exactly, before GivenOrEmpty, so a missing value
                // (negative) against a given one is refused. Only the first difference is
                // reported, checked in the order temperature, volume, submergence.
                if (s.value == s.firstValue) continue;
                return Message(s.differs, {path, ValueText(s.value), utf8Paths[0], ValueText(s.firstValue)});
            }
        }

        Outcome<ProbeSeries> made = ProbeOf(f, path);
        if (!made) return made.error();
        ProbeSeries probe = std::move(made).value();
        // An empty name counts as taken, so a probe without its own name falls through to the file
        // stem.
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

    // The finished test must also pass ValidateTest.
    if (const Outcome<void> valid = ValidateTest(test); !valid) return valid.error();
    return test;
}

Outcome<MultiProbeTest> AddProbesFromVyrFiles(const MultiProbeTest& test,
                                              const std::vector<std::string>& utf8Paths) {
    // With no files the limit is skipped, and TestFromVyrFiles then returns NoFileGiven. For
    // example, MaxProbes − 1 probes plus 2 files gives MaxProbes + 1 and is refused, reporting the
    // limit, the file count and the total.
    const std::size_t total = test.probes.size() + utf8Paths.size();
    if (!utf8Paths.empty() && total > static_cast<std::size_t>(MaxProbes))
        return Message(MessageCode::TooManyProbes,
                       {static_cast<double>(MaxProbes), static_cast<double>(utf8Paths.size()),
                        static_cast<double>(total)});
    // The new files must first form a valid test among themselves (no duplicates, mutual
    // agreement). Their error is passed on unchanged.
    Outcome<MultiProbeTest> added = TestFromVyrFiles(utf8Paths);
    if (!added) return added;
    const TestData& files = added->data;

    MultiProbeTest combined = test;
    TestData& data = combined.data;
    const bool empty = test.probes.empty();
    // Probes of one test share the basin and its water.
    const struct {
        MessageCode differs;
        std::optional<double> TestData::*value;
    } shared[] = {{MessageCode::TemperatureDiffersFromTest, &TestData::Temp},
                  {MessageCode::VolumeDiffersFromTest, &TestData::Volumen},
                  {MessageCode::SubmergenceDiffersFromTest, &TestData::EBT}};
    for (const auto& s : shared) {
        const std::optional<double>& mine = data.*s.value;
        const std::optional<double>& theirs = files.*s.value;
        // Values are now optionals, so two missing values are equal. A test without probes whose
        // value is missing accepts anything. The message gives the first file, then the files'
        // value, then the test's value, with value_or(-1) printing a missing one as "keine
        // Angabe".
        if (mine == theirs || (empty && !mine)) continue;
        return Message(s.differs,
                       {utf8Paths[0], ValueText(theirs.value_or(-1)), ValueText(mine.value_or(-1))});
    }
    // Only a test without probes takes data from the files, and only for empty texts and missing
    // values. A test with probes keeps its data unchanged.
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
    for (std::size_t i = 0; i < added->probes.size(); ++i) {
        ProbeSeries probe = std::move(added->probes[i]);
        if (taken(probe.name)) {
            // utf8Paths[i] belongs to added->probes[i] because TestFromVyrFiles makes one probe
            // per path, in order.
            const std::u8string stem = PathFromUtf8(utf8Paths[i]).stem().u8string();
            probe.name = FirstCharacters(Trimmed(std::string(stem.begin(), stem.end())), MaxProbeNameLength);
        }
        // Names are checked against combined as it grows, so new probes also avoid each other. k
        // starts at this probe's 1-based place and climbs: with 3 probes and a taken stem, the
        // name is "Sonde 4", or "Sonde 5" if "Sonde 4" exists.
        for (std::size_t k = combined.probes.size() + 1; probe.name.empty() || taken(probe.name); ++k)
            probe.name = "Sonde " + std::to_string(k);
        combined.probes.push_back(std::move(probe));
    }
    // The combined test is validated as a whole. The caller's test is never modified.
    if (const Outcome<void> valid = ValidateTest(combined); !valid) return valid.error();
    return combined;
}

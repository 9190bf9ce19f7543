// libFuzzer target: the importer on arbitrary bytes, with settings taken from the first byte so
// that the given delimiters, decimal separators, encodings and intervals are reached too; then
// the test file and the single-probe record that an import gives. Every reading and the mean
// temperature lie within the plausible bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ImportedTest.h"
#include "Importer.h"
#include "TestFile.h"
#include "VyrFile.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

ImportSettings SettingsFrom(uint8_t b) {
    ImportSettings s;
    static constexpr char delimiters[] = {'\t', ';', ',', ' '};
    if (b & 0x01) s.delimiter = delimiters[(b >> 1) & 3];
    if (b & 0x08) s.decimal = (b & 0x10) ? ',' : '.';
    if (b & 0x20) s.interval = 2.5;
    if (b & 0x40) s.encoding = (b & 0x80) ? TextEncoding::Utf16LE : TextEncoding::Windows1252;
    return s;
}

std::size_t Characters(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const ImportSettings settings = SettingsFrom(data[0]);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    ImportResult r = ImportText(bytes, settings);
    if (!r.ok()) {
        Check(r.probes.empty());
        return 0;
    }
    Check(!r.probes.empty());
    for (const ImportedProbe& p : r.probes) {
        const std::size_t n = p.values.size();
        Check(n >= 2 && p.times.size() == n && p.lines.size() == n);
        Check(Characters(p.name) >= 1 && Characters(p.name) <= 20);
        Check(p.times[0] == 0);
        for (std::size_t j = 1; j < n; ++j)
            Check(p.times[j] > p.times[j - 1]);
        for (const double v : p.values)
            Check(v >= MinPlausibleOxygen && v <= MaxPlausibleOxygen);
        for (const double t : p.times)
            Check(std::isfinite(t));
        Check(p.from >= 1 && p.from <= p.to && p.to == static_cast<int>(n));
        if (p.interval) {
            Check(*p.interval > 0);
            for (std::size_t j = 0; j < n; ++j)
                Check(std::abs(p.times[j] - j * *p.interval) <= 0.0015);
        }
    }
    if (r.temperature)
        Check(*r.temperature >= MinPlausibleTemperature && *r.temperature <= MaxPlausibleTemperature);
    Check(CheckFiniteValues(r).ok());

    // The test file keeps the test file's rules and holds every probe; the record of a probe reads
    // back as written.
    r.plant = "fuzz";
    const Outcome<MultiProbeTest> test = ParseTestFile(ImportedTestText(r));
    Check(test.ok() && test->probes.size() == r.probes.size());
    const ProbeRecord rec = ImportedProbeRecord(r, r.probes.front());
    Check(rec.d.AnzWert >= 1 && rec.d.AnzWert <= MaxCCnt);
    TDaten back;
    Check(ReadVyr(VyrFileText(rec.d), back).status == VyrReadStatus::Ok);
    Check(back.AnzWert == rec.d.AnzWert);
    return 0;
}

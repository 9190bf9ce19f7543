#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A test measured with several dissolved-oxygen probes at once: the test data once, and each
// probe's series with its own range. Texts are UTF-8. A test value that is not given is empty
// (never −1). The record is plain data; ValidateTest (TestFile.h) names the first rule of the
// test file (.vyrm) that it breaks.

inline constexpr int MaxProbes = 32;
inline constexpr int MaxProbeReadings = 100000;
inline constexpr int MaxProbeNameLength = 20;  // characters (code points)

// Keys of the file that the program does not know, with their values as JSON text, in the
// order of the file; they are written back unchanged after the known keys.
using UnknownKeys = std::vector<std::pair<std::string, std::string>>;

// The test data that every probe shares.
struct TestData {
    std::string Kennung;              // plant and basin
    std::string Datum;                // test date as written, e.g. "29.05.2019"
    std::string VersNr;               // test number
    std::optional<double> Temp;       // water temperature, °C
    std::optional<double> Volumen;    // volume of the test basin, m³
    std::optional<double> Leitf;      // conductivity, µS/cm
    std::optional<double> Leistung;   // power drawn by the aeration system, kW
    std::optional<double> EBT;        // submergence of the diffusers ("HE" in the file), m
    std::optional<double> QL;         // air flow rate, m³/h
    std::optional<double> CS;         // saturation value at 20 °C given by the user, mg/l
    std::optional<double> Luftdruck;  // barometric pressure during the test, hPa
    std::optional<double> Hoehe;      // elevation of the site above sea level, m
    UnknownKeys unknownKeys;
};

// One probe's series.
struct ProbeSeries {
    std::string name;                // 1 … MaxProbeNameLength characters
    std::string position;            // where the probe sits, e.g. "Nord, 2 m"; may be empty
    std::optional<double> interval;  // s: reading j (counted from 0) lies at j × interval;
                                     // empty when `times` holds the times
    std::vector<double> times;       // s from the first reading (0, then increasing), one per
                                     // value; empty when `interval` is set
    std::vector<double> values;      // dissolved-oxygen readings, mg/l
    int from = 1;                    // first reading of the evaluated range, 1-based
    int to = 0;                      // last reading of the range, inclusive (set it to
                                     // values.size() for the whole series)
    bool included = true;            // the probe counts in the test's result
    std::string reason;              // why it does not, when it is excluded
    UnknownKeys unknownKeys;

    // Time of reading j (0-based), s from the first reading.
    double TimeOf(std::size_t j) const { return interval ? static_cast<double>(j) * *interval : times[j]; }
};

struct MultiProbeTest {
    TestData data;
    std::vector<ProbeSeries> probes;  // 1 … MaxProbes, in file order
    UnknownKeys unknownKeys;          // of the top level
};

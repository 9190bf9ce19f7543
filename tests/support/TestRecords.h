#pragma once

#include <cmath>
#include <cstdint>

#include <string>

#include "MultiProbeTest.h"
#include "TDaten.h"

// Records that many tests share. Each test changes only what its case is about.

// The test data of a typical plant test, every test value given (CS not given: the standard
// value applies).
inline TDaten TypicalTestData() {
    TDaten d;
    d.Kennung = "KA Musterstadt, Becken 1";
    d.VersNr = "3";
    d.Datum = "29.05.2019";
    d.SondBez = "S1";
    d.Temp = 12.3;
    d.Volumen = 1500;
    d.Leitf = 850;
    d.Leistung = 22.5;
    d.EBT = 4.8;
    d.QL = 900;
    d.CS = -1;
    return d;
}

// The series: n noise-free readings of the reaeration curve every `interval` seconds (kLa in
// 1/h). The range is left as it was.
inline void FillModelSeries(TDaten& d, int n, double interval = 60, double cs = 9.5, double c0 = 0.8,
                            double kLa = 6.0) {
    d.Interv = interval;
    d.AnzWert = static_cast<uint16_t>(n);
    for (int i = 1; i <= n; ++i) {
        d.T[i] = (i - 1) * interval;
        d.C[i] = cs - (cs - c0) * std::exp(-kLa * d.T[i] / 3600);
    }
}

// A test of `probes` probes named S1, S2, … with `readings` readings every 10 s on reaeration curves
// whose kLa (1/h) rises by 2 % from one probe to the next, with a little noise that is the same
// on every run; the test data of TypicalTestData, the range from the 4th reading to the last.
inline MultiProbeTest ModelTest(int probes, int readings) {
    MultiProbeTest t;
    t.data.Kennung = "KA Musterstadt, Becken 2";
    t.data.Datum = "29.05.2019";
    t.data.VersNr = "3";
    t.data.Temp = 12.3;
    t.data.Volumen = 1500;
    t.data.Leitf = 850;
    t.data.Leistung = 22.5;
    t.data.EBT = 4.8;
    t.data.QL = 900;
    unsigned noise = 12345;
    for (int k = 0; k < probes; ++k) {
        ProbeSeries p;
        p.name = "S" + std::to_string(k + 1);
        p.position = "Position " + std::to_string(k + 1);
        p.interval = 10;
        const double kLa = 6.0 * (1 + 0.02 * k);
        for (int j = 0; j < readings; ++j) {
            noise = noise * 1103515245u + 12345u;
            const double e = (static_cast<double>((noise >> 16) % 1000) / 1000 - 0.5) * 0.04;
            p.values.push_back(11.0 - 10.3 * std::exp(-kLa * 10.0 * j / 3600) + e);
        }
        p.from = 4;
        p.to = readings;
        t.probes.push_back(p);
    }
    return t;
}

// A probe whose fit runs into the iteration cap without converging: the readings 13 … 55 of a
// laboratory test (every 5 s, the range from the lowest reading on), whose slow start leaves C*
// far above the readings (about 49 mg/l) and kLa uncertain (α·kLa 1,47 ± 61,50 1/h).
inline ProbeSeries NonConvergingProbe(const std::string& name = "DO1") {
    ProbeSeries p;
    p.name = name;
    p.interval = 5;
    p.values = {-0.22, -0.21, -0.20, -0.19, -0.18, -0.15, -0.11, -0.04, 0.07, 0.20, 0.37,
                0.53,  0.73,  0.94,  1.18,  1.47,  1.72,  1.95,  2.17,  2.39, 2.60, 2.82,
                3.05,  3.25,  3.46,  3.66,  3.87,  4.05,  4.24,  4.43,  4.62, 4.79, 4.97,
                5.12,  5.28,  5.43,  5.56,  5.70,  5.83,  5.97,  6.11,  6.24, 6.37};
    p.from = 1;
    p.to = static_cast<int>(p.values.size());
    return p;
}

#pragma once

#include <cmath>
#include <cstdint>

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

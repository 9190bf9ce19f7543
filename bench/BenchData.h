#pragma once

#include <cmath>
#include <random>

#include "TDaten.h"

// A realistic reaeration test: 100 readings every 30 s, noise about 0.03 mg/l, range 1 … 100.
inline TDaten NoisyTest(unsigned seed = 42) {
    TDaten d;
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 0.03);
    d.Interv = 30;
    d.AnzWert = MaxCCnt;
    d.Temp = 14.5;
    d.Volumen = 1500;
    d.Leitf = 850;
    d.Leistung = 22;
    d.EBT = 4.8;
    d.QL = 900;
    d.CS = -1;
    for (int i = 1; i <= MaxCCnt; ++i) {
        d.T[i] = (i - 1) * 30.0;
        d.C[i] = 9.8 - (9.8 - 0.4) * std::exp(-0.045 * d.T[i] / 60) + noise(rng);
    }
    d.E.Anf = 1;
    d.E.Ende = MaxCCnt;
    return d;
}

#pragma once

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "MultiProbeTest.h"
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

// A test of `probes` probes of n readings every 10 s, noise about 0.03 mg/l, each probe with a
// slightly different transfer coefficient; with `timed`, the probes give explicit times.
inline MultiProbeTest NoisyProbes(int probes, int n, bool timed) {
    MultiProbeTest t;
    t.data.Kennung = "KA Musterstadt, Becken 2";
    t.data.Temp = 12.3;
    t.data.Volumen = 1500;
    t.data.Leitf = 850;
    t.data.Leistung = 22.5;
    t.data.EBT = 4.8;
    t.data.QL = 900;
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0.0, 0.03);
    for (int k = 0; k < probes; ++k) {
        ProbeSeries p;
        p.name = "S" + std::to_string(k + 1);
        const double kLa = 5.0 + 0.2 * k;  // 1/h
        for (int j = 0; j < n; ++j) {
            const double t = 10.0 * j;
            // Two decimals, as probes read.
            p.values.push_back(std::round((11.2 - 10.8 * std::exp(-kLa * t / 3600) + noise(rng)) * 100) /
                               100);
            if (timed) p.times.push_back(t);
        }
        if (!timed) p.interval = 10;
        p.to = n;
        t.probes.push_back(std::move(p));
    }
    return t;
}

// A logger memory export of 100,000 lines: semicolons, decimal comma, Windows-1252, four probes
// interleaved, one reading each every 5 s (25,000 per probe, 35 hours), with noise.
inline std::string LoggerExport() {
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0.0, 0.03);
    std::string s =
        "Nr.;Datum/Zeit;Sensor;Sauerstoff [mg/l];Temperatur [\xB0"
        "C]\r\n";
    s.reserve(5'000'000);
    char line[128];
    int number = 1;
    for (int j = 0; number < 100'000; ++j) {
        const long seconds = 11L * 3600 + 5L * j;
        const long day = 15 + seconds / 86400;
        const long t = seconds % 86400;
        for (int probe = 1; probe <= 4 && number < 100'000; ++probe, ++number) {
            const double c = 9.1 - (9.1 - 0.3 * probe) * std::exp(-0.0008 * 5 * j) + noise(rng);
            std::snprintf(line, sizeof line, "%d;%02ld.04.2020 %02ld:%02ld:%02ld;FDO %d;%.2f;19,%d\r\n",
                          number, day, t / 3600, t / 60 % 60, t % 60, probe, c, probe);
            for (char* p = line; *p; ++p)
                if (*p == '.' && p[-1] >= '0' && p[1] >= '0' && p[3] == ';') *p = ',';
            s += line;
        }
    }
    return s;
}

#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "EvaluationPipeline.h"
#include "Message.h"
#include "MultiProbeTest.h"

// The evaluation of a test of several probes by the American clean-water standard ASCE/EWRI 2-06,
// beside the program's own: each probe's fitted C* (C*∞) is brought to standard conditions
// (20 °C, 1 atm = 1013.25 hPa) with the temperature factor τ and the pressure factor Ω, and the
// SOTR is the volume times the mean over the probes of KLa20 · C*∞20. It takes the same probes as
// the test's summary (included, with a result) and the fit of each probe's range as it is.

// Where the barometric pressure comes from.
enum class PressureSource {
    Measured,       // the test value LUFTDRUCK
    FromElevation,  // estimated from the site's elevation HOEHE
    Assumed,        // neither given: 1013.25 hPa
};

// The source as vyr-eval's JSON names it: "gemessen", "Höhe" or "angenommen" (UTF-8).
std::string_view PressureSourceName(PressureSource source);

// One probe's values at standard conditions; both need the temperature.
struct AsceProbeValues {
    double kLa20 = 0;   // KLa20 = KLa · 1.024^(20 − T) (no salt factor), 1/h
    double cInf20 = 0;  // C*∞20 = C*∞ / (τ · Ω), mg/l
};

// An empty value cannot be computed: everything computed without a temperature; SOTR, SOTE and
// SAE without a volume; SOTE without an air flow or a submergence; SAE without a power; de/HE
// without a submergence; every test value for k = 0; the spread for k < 2. A volume, air flow,
// submergence or power of 0 or less is not given; so is a pressure of 0 or less, and an
// elevation of 44,330 m or more (where the formula gives no pressure).
struct AsceSummary {
    double pressure = 1013.25;  // Pb, hPa
    PressureSource pressureSource = PressureSource::Assumed;
    std::optional<double> tau;    // τ = Cs(T) / Cs(20)
    std::optional<double> omega;  // Ω = Pb / 1013.25
    int probes = 0;               // k: the included probes with a result
    // One per probe of the test, in file order; empty for a probe that is not among the k or
    // without a temperature.
    std::vector<std::optional<AsceProbeValues>> probeValues;
    std::optional<double> kLa20Mean;     // 1/h
    std::optional<double> kLa20Sd;       // k − 1 in the divisor, 1/h
    std::optional<double> kLa20Cv;       // sd / mean, a fraction
    std::optional<double> cInf20Mean;    // mg/l
    std::optional<double> cInf20Sd;      // mg/l
    std::optional<double> cInf20Cv;      // a fraction
    std::optional<double> SOTR;          // V / 1000 · (1/k) · Σ KLa20,i · C*∞20,i, kg/h
    std::optional<double> SOTE;          // SOTR / (QL · 0.2990) · 100, %
    std::optional<double> SOTEPerMetre;  // SOTE / HE, %/m
    std::optional<double> SAE;           // SOTR / LEISTUNG, kg/kWh
    std::optional<double> DE;  // effective saturation depth (mean C*∞20 / Cs(20) − 1) · 989.87 / 97.89, m
    std::optional<double> DERatio;  // de / HE
    // In this order: AsceTemperatureOutsideRange (T below 10 or above 30 °C),
    // AscePressureFromElevation, AscePressureAssumed, AsceDeepTank (HE above 6 m).
    std::vector<Message> notes;
};

// The surface saturation concentration with water-saturated air at 1 atm (Benson and Krause),
// mg/l, at `celsius` °C.
double SurfaceSaturation(double celsius);

// The evaluation of `test` from its probes' evaluations (one per probe, in order).
AsceSummary EvaluateAsce(const MultiProbeTest& test, const std::vector<ProbeEvaluation>& probes);

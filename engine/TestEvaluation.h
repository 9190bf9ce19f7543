#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AsceEvaluation.h"
#include "EvaluationPipeline.h"
#include "MultiProbeTest.h"

// The evaluation of a test of several probes: each included probe's range is fitted on its
// own by the rules of a single series (any number of readings), then the probes with a result
// are averaged and judged by how well they agree.

// The test's result over the k included probes with a result. An empty value cannot be
// computed: no probe with a result, α·kLa20 without a temperature, the spread for k < 2, or a
// standard value whose condition fails.
struct TestSummary {
    int probes = 0;                                      // k
    std::optional<double> kLa20Mean;                     // mean α·kLa20, 1/h
    std::optional<double> kLa20Sd;                       // standard deviation (k − 1 in the divisor), 1/h
    std::optional<double> kLa20Cv;                       // coefficient of variation sd / mean, a fraction
    std::optional<double> kLa20Min;                      // smallest α·kLa20, 1/h
    std::optional<double> kLa20Max;                      // largest α·kLa20, 1/h
    std::optional<std::pair<double, double>> kLa20Ci95;  // mean ± t(0.975, k − 1) · sd / √k, 1/h
    std::optional<double> cxMean;                        // mean C*, mg/l
    std::optional<double> SOTR;       // mean of the probes' α·SOTR (empty when one has none), kg/h
    std::optional<double> SOTR1000;   // SOTR · SaltFactor, kg/h
    std::optional<double> SSOTR;      // SOTR / QL / HE · 1000, g/(m³·m)
    std::optional<double> SSOTE;      // SSOTR / 2.99, %/m
    std::optional<double> SSOTR1000;  // SSOTR · SaltFactor, g/(m³·m)
    std::optional<double> SSOTE1000;  // SSOTR / 2.99 · SaltFactor, %/m
    std::optional<double> SAE;        // SOTR / LEISTUNG, kg/kWh
    std::optional<double> SAE1000;    // SOTR / LEISTUNG · SaltFactor, kg/kWh
    // In this order: FewerThan3Probes ("Weniger als 3 Sonden ausgewertet !"); ProbeDeviatesFromMean
    // ("Sonde NAME weicht um N % vom Mittel ab !", N rounded half away from zero) for each probe
    // with a result whose α·kLa20 lies more than 10 % from the mean; ProbeExcludedWithReason
    // ("Sonde NAME ausgeschlossen: REASON", ProbeExcluded without a reason) for each excluded
    // probe; ProbeWithoutResult ("Sonde NAME ohne Ergebnis !") for each included probe without a
    // result (its fit failed or did not converge).
    std::vector<Message> notes;
    // The same probes evaluated by ASCE/EWRI 2-06, with its own notes.
    AsceSummary asce;
};

struct TestEvaluation {
    std::vector<ProbeEvaluation> probes;  // one per probe, in file order
    TestSummary summary;
};

// The test's result from its probes' evaluations (one per probe of `test`, in order).
TestSummary SummarizeTest(const MultiProbeTest& test, const std::vector<ProbeEvaluation>& probes);

// Every probe, then the summary.
TestEvaluation EvaluateTest(const MultiProbeTest& test);

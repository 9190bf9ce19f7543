#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FitQuality.h"
#include "FitReaeration.h"
#include "Message.h"
#include "MultiProbeTest.h"
#include "StandardConditions.h"

// The evaluation of a test of several probes: each included probe's range is fitted on its
// own by the rules of a single series (any number of readings), then the probes with a result
// are averaged and judged by how well they agree.

// The test values as the formulas take them: a value that is not given is −1.
TestConditions ConditionsOf(const TestData& data);

// One probe's evaluation. A fit that stopped at the iteration cap without converging keeps its
// values, notes and quality for the probe's own display, but gives no result for the test.
struct ProbeEvaluation {
    bool valid = false;                 // included, and the fit of its range converged to a result
    std::optional<FitResult> fit;       // the fit of the range, when there was one
    FitValues values;                   // c0, cx, kLa, EE, OC (SOTR, kg/h) and the range's duration
    DerivedQuantities q;                // every result quantity of the probe (meaningful with a fit)
    std::vector<Message> notes;         // the result page's plausibility notes (empty without a fit)
    std::optional<FitQuality> quality;  // the fit's quality (with a fit)
    ResultUncertainties uncertainties;  // standard errors and 95 % intervals of C0, C*, kLa, kLa20, SOTR
    std::vector<Message> qualityNotes;  // notes on the fit's quality, after `notes`
};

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
};

struct TestEvaluation {
    std::vector<ProbeEvaluation> probes;  // one per probe, in file order
    TestSummary summary;
};

// Fits the range from … to of an included probe (x = time / 86400 days, as for a single
// series) and derives its quantities, notes and fit quality under `conditions`. An excluded probe, a range
// of fewer than six readings or a fit without result gives `valid` false and nothing else; a fit
// that did not converge gives `valid` false with everything else.
ProbeEvaluation EvaluateProbe(const ProbeSeries& probe, const TestConditions& conditions);

// The test's result from its probes' evaluations (one per probe of `test`, in order).
TestSummary SummarizeTest(const MultiProbeTest& test, const std::vector<ProbeEvaluation>& probes);

// Every probe, then the summary.
TestEvaluation EvaluateTest(const MultiProbeTest& test);

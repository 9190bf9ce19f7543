/*
 * Evaluates a test with several probes. EvaluateTest runs EvaluateProbe on each probe with the
 * test's conditions, then SummarizeTest condenses the valid results into the statistics of
 * α·kLa20, the test's standard values from the mean SOTR, notes on the probes and the ASCE/EWRI
 * 2-06 evaluation. The summary reads probes by position, so its vector must stand in the order of
 * test.probes.
 */
#include "TestEvaluation.h"

#include <algorithm>
#include <cmath>

namespace {

Message DeviationNote(const std::string& name, double percent) {
    // Rounded half away from zero, and worded without digit groups.
    return Message(MessageCode::ProbeDeviatesFromMean, {name, std::round(percent)});
}

}  // namespace

TestSummary SummarizeTest(const MultiProbeTest& test, const std::vector<ProbeEvaluation>& probes) {
    TestSummary s;
    const TestConditions conditions = ConditionsOf(test.data);
    // Only places present in both lists are looked at. For each kLa20 value, who keeps the probe's
    // place in the test, so that a deviation note can name the probe.
    const std::size_t n = std::min(test.probes.size(), probes.size());

    std::vector<double> kLa20;     // of the k probes, in file order
    std::vector<std::size_t> who;  // their places in the test
    double cxSum = 0;
    double sotrSum = 0;
    bool everySotr = true;
    for (std::size_t i = 0; i < n; ++i) {
        const ProbeEvaluation& e = probes[i];
        if (!e.valid) continue;
        ++s.probes;
        cxSum += e.q.CX;
        if (e.q.SOTR) {
            sotrSum += *e.q.SOTR;
        } else {
            everySotr = false;
        }
        if (e.q.kLa20) {
            kLa20.push_back(*e.q.kLa20);
            who.push_back(i);
        }
    }
    const int k = s.probes;
    // cxMean counts every valid probe, whether or not its kLa20 is known.
    if (k > 0) s.cxMean = cxSum / k;

    // α·kLa20 is computable for every probe or for none, as it depends on the temperature alone.
    const bool kLa20Known = k > 0 && static_cast<int>(kLa20.size()) == k;
    if (kLa20Known) {
        double sum = 0;
        for (double v : kLa20)
            sum += v;
        const double mean = sum / k;
        s.kLa20Mean = mean;
        s.kLa20Min = *std::min_element(kLa20.begin(), kLa20.end());
        s.kLa20Max = *std::max_element(kLa20.begin(), kLa20.end());
        if (k >= 2) {
            double squares = 0;
            for (double v : kLa20)
                squares += (v - mean) * (v - mean);
            // The sample standard deviation divides by k − 1. For 10, 12 and 14 the mean is 12,
            // the squares sum to 8, sd is 2 and the coefficient of variation is 0.167. The
            // interval's half-width is StudentT975(k − 1) · sd / √k.
            const double sd = std::sqrt(squares / (k - 1));
            s.kLa20Sd = sd;
            if (mean != 0) s.kLa20Cv = sd / mean;
            const double half = StudentT975(k - 1) * sd / std::sqrt(static_cast<double>(k));
            s.kLa20Ci95 = std::make_pair(mean - half, mean + half);
        }
    }

    // A single valid probe without SOTR leaves all of the test's standard values empty. Only OC is
    // set on the mean fit, and DeriveQuantities still returns these values empty without
    // temperature or volume.
    if (k > 0 && everySotr) {
        // The standard values of the test follow from the mean SOTR as those of a probe follow
        // from its own.
        FitValues mean;
        mean.OC = sotrSum / k;
        const DerivedQuantities q = DeriveQuantities(conditions, mean);
        s.SOTR = q.SOTR;
        s.SOTR1000 = q.SOTR1000;
        s.SSOTR = q.SSOTR;
        s.SSOTE = q.SSOTE;
        s.SSOTR1000 = q.SSOTR1000;
        s.SSOTE1000 = q.SSOTE1000;
        s.SAE = q.SAE;
        s.SAE1000 = q.SAE1000;
    }

    if (k < 3) s.notes.emplace_back(MessageCode::FewerThan3Probes);
    if (s.kLa20Mean && *s.kLa20Mean != 0) {
        const double mean = *s.kLa20Mean;
        for (std::size_t j = 0; j < kLa20.size(); ++j) {
            // With the mean 12 above, 10 and 14 each deviate by 16.7 % and each gets a note worded
            // 17. A probe within 10 % gets none.
            const double percent = 100 * std::fabs(kLa20[j] - mean) / mean;
            if (percent > 10) s.notes.push_back(DeviationNote(test.probes[who[j]].name, percent));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const ProbeSeries& p = test.probes[i];
        if (p.included) continue;
        if (p.reason.empty()) {
            s.notes.emplace_back(MessageCode::ProbeExcluded, std::vector<MessageArgument>{p.name});
        } else {
            s.notes.emplace_back(MessageCode::ProbeExcludedWithReason,
                                 std::vector<MessageArgument>{p.name, p.reason});
        }
    }
    // Probes that are included but have no valid result get their own note, apart from the
    // excluded ones noted above.
    for (std::size_t i = 0; i < n; ++i) {
        if (test.probes[i].included && !probes[i].valid)
            s.notes.emplace_back(MessageCode::ProbeWithoutResult,
                                 std::vector<MessageArgument>{test.probes[i].name});
    }
    s.asce = EvaluateAsce(test, probes);
    return s;
}

TestEvaluation EvaluateTest(const MultiProbeTest& test) {
    TestEvaluation t;
    const TestConditions conditions = ConditionsOf(test.data);
    t.probes.reserve(test.probes.size());
    for (const ProbeSeries& probe : test.probes)
        t.probes.push_back(EvaluateProbe(probe, conditions));
    t.summary = SummarizeTest(test, t.probes);
    return t;
}

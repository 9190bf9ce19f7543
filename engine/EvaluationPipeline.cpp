#include "EvaluationPipeline.h"

#include <cstddef>
#include <utility>

#include "PlausibilityNotes.h"

namespace {

// The steps after the fit, from its values (with the SOTR) and its quality: the derived
// quantities, the plausibility notes of the range from … to (firstReading: the measured start of
// the range), the intervals and the quality notes.
void DeriveResult(ProbeEvaluation& e, const TestConditions& c, int from, int to, double firstReading) {
    e.q = DeriveQuantities(c, e.values);
    e.notes = PlausibilityNotes(e.q.tAt90Panel, from, to, e.values.c0, e.values.cx, firstReading);
    if (!e.quality) return;
    e.uncertainties = UncertaintiesOf(*e.quality, e.q);
    e.qualityNotes = QualityNotes(*e.quality, c);
}

// The measured start of the record's range, mg/l (0 for a range outside the columns).
double FirstReading(const TDaten& d) {
    const int a = d.E.Anf;
    return (a >= 0 && a <= MaxCCnt) ? d.C[a] : 0;
}

// The record's values taken as a result, with the quality of the fit behind them when known.
ProbeEvaluation ResultOfRecordValues(const TDaten& d, std::optional<FitQuality> quality) {
    ProbeEvaluation e;
    e.valid = true;
    e.outcome = EvaluationOutcome::Valid;
    e.values = RecordValues(d);
    e.markerSize = MarkerSizeForSpan(d.E.Ende - d.E.Anf);
    e.quality = std::move(quality);
    DeriveResult(e, ConditionsOf(d), d.E.Anf, d.E.Ende, FirstReading(d));
    return e;
}

}  // namespace

ProbeEvaluation EvaluateProbe(const ProbeSeries& probe, const TestConditions& conditions) {
    ProbeEvaluation e;
    const auto count = static_cast<int>(probe.values.size());
    if (!probe.included || probe.from < 1 || probe.to > count || probe.from > probe.to) return e;
    if (!probe.interval && probe.times.size() != probe.values.size()) return e;

    // The points of the range, x in days from the first reading as the fit takes them.
    const int first = probe.from - 1;
    const int span = probe.to - probe.from;
    e.markerSize = MarkerSizeForSpan(span);
    std::vector<double> x(static_cast<std::size_t>(span) + 1);
    std::vector<double> y(x.size());
    for (int i = 0; i <= span; ++i) {
        x[static_cast<std::size_t>(i)] = probe.TimeOf(static_cast<std::size_t>(first + i)) / 86400;
        y[static_cast<std::size_t>(i)] = probe.values[static_cast<std::size_t>(first + i)];
    }
    e.fit = FitReaeration(x.data(), y.data(), 0, span);
    if (!e.fit) {
        e.outcome = EvaluationOutcome::NoFit;
        return e;
    }
    e.outcome = EvaluationOutcome::Valid;

    const double rangeSeconds =
        probe.TimeOf(static_cast<std::size_t>(probe.to - 1)) - probe.TimeOf(static_cast<std::size_t>(first));
    e.values = ResultValuesOf(*e.fit, span + 1, rangeSeconds);
    const TestConditions& c = conditions;
    e.values.OC = StandardOTR(c.CS, e.values.kLa, c.Volumen, c.Temp, c.Leitf, c.EBT);
    e.quality = AssessFit(*e.fit, x.data(), y.data(), 0, span);
    DeriveResult(e, c, probe.from, probe.to, y[0]);
    // A fit that ran into the iteration cap is no result to average, however close it came.
    e.valid = e.quality->converged;
    return e;
}

ProbeEvaluation EvaluateRecord(TDaten& d, const FitIterationHook& onIteration) {
    EvaluationResult fit = Evaluate(d, onIteration);
    if (fit.outcome != EvaluationOutcome::Valid) {
        ProbeEvaluation e;
        e.outcome = fit.outcome;
        e.markerSize = fit.markerSize;
        e.fit = std::move(fit.fit);
        return e;
    }
    ProbeEvaluation e = RederiveRecordResult(d, AssessFit(*fit.fit, d));
    e.markerSize = fit.markerSize;
    e.fit = std::move(fit.fit);
    return e;
}

ProbeEvaluation RecordResult(const TDaten& d, std::optional<FitQuality> quality) {
    if (d.E.Flag) return ResultOfRecordValues(d, std::move(quality));
    ProbeEvaluation e;
    e.values = RecordValues(d);
    e.markerSize = MarkerSizeForSpan(d.E.Ende - d.E.Anf);
    e.q = DeriveQuantities(ConditionsOf(d), e.values);
    return e;
}

ProbeEvaluation RederiveRecordResult(TDaten& d, std::optional<FitQuality> quality) {
    UpdateStandardOTR(d);
    return ResultOfRecordValues(d, std::move(quality));
}

MeasurementEvaluation EvaluateMeasurementFile(const std::string& utf8Path,
                                              const std::optional<ValueRange>& range) {
    MeasurementEvaluation m;
    Outcome<LoadResult> loading = LoadFromFile(utf8Path, m.d);
    if (!loading) {
        m.error = loading.error();
        return m;
    }
    m.load = std::move(loading).value();
    if (range) {
        m.d.E.Anf = range->Anf;
        m.d.E.Ende = range->Ende;
    }
    CorrectRange(m.d);
    static_cast<ProbeEvaluation&>(m) = EvaluateRecord(m.d);
    return m;
}

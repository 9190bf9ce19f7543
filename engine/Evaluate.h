#pragma once

#include <optional>
#include <string>

#include "FitReaeration.h"
#include "Message.h"
#include "StandardConditions.h"
#include "TDaten.h"

// How an evaluation of the range E.Anf … E.Ende ended.
enum class EvaluationOutcome {
    RangeRejected,  // fewer than five points (Ende − Anf < 4), a start at slot 0 or a range past
                    // the columns: nothing but E.Flag changed and the fit chart keeps its points
    NoFit,          // the range was handed to the fit, which produced no result
    Valid,          // a result: E.Flag is true and F, R, EE, c0, cx, kLa belong to the range
};

struct EvaluationResult {
    EvaluationOutcome outcome = EvaluationOutcome::RangeRejected;
    int markerSize = 4;            // marker size of the fit chart's points for this range, px
    std::optional<FitResult> fit;  // the fit, when one was produced
};

// A range of values, 1-based and inclusive.
struct ValueRange {
    int Anf = 0;
    int Ende = 0;
};

// The range correction that collecting the entries applies: a start below 1 becomes 1; an end
// below 1 or above the value count becomes the value count.
ValueRange CorrectedRange(ValueRange r, int valueCount);
// Applies the correction to the record's range E.Anf … E.Ende.
void CorrectRange(TDaten& d);

// What a fit of `points` readings that span `rangeSeconds` gives the result: c0, cx, kLa = k · 60
// (1/h), the standard error EE = √(S / (points − 3)) and the range's duration; OC is left to the
// caller. Evaluate and the evaluation of a test's probes share it.
FitValues ResultValuesOf(const FitResult& fit, int points, double rangeSeconds);

// The fitted curve at `seconds` after the first point of the range, mg/l.
double FittedConcentration(const FitValues& v, double seconds);

// Marker size (and residual bar width) for a range of d + 1 points: 4, 3 or 2 pixels.
int MarkerSizeForSpan(int d);

// Evaluates the range E.Anf … E.Ende of the record: fits the reaeration curve to its points
// (x = T/86400 days, y = C) and stores c0, cx, kLa (1/h), F, R and EE, setting E.Flag when a
// result was produced. E.OC is left to the result display.
EvaluationResult Evaluate(TDaten& d, const FitIterationHook& onIteration = {});

// Why the range from … to gave no result, as the result pages note it: RangeReversed for a start
// after the end, RangeTooShort for a range of fewer than six values, else FitFailed.
Message NoResultNote(ValueRange r);

// Empties the record's result, as a test without a result is stored: E.Flag false and F, R, EE,
// c0, cx, kLa and OC 0. The range stays.
void ClearResult(TDaten& d);

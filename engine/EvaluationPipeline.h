#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Evaluate.h"
#include "FitQuality.h"
#include "FitReaeration.h"
#include "MeasurementFile.h"
#include "Message.h"
#include "MultiProbeTest.h"
#include "StandardConditions.h"
#include "TDaten.h"

// The one evaluation of a range of readings, whether they are a probe of a test or the series of
// a single-probe record: fit → standard conditions (SOTR) → derived quantities → plausibility
// notes → the fit's quality → intervals → quality notes. Every window, report and command-line
// tool takes its result from here.

// One evaluation's result. A fit that stopped at the iteration cap without converging keeps its
// values, notes and quality for the probe's own display, but gives no result for a test.
struct ProbeEvaluation {
    bool valid = false;                 // a result: for a record, its range gave one (E.Flag); for a
                                        // probe of a test, it is included and its fit converged
    std::optional<FitResult> fit;       // the fit of the range, when there was one
    FitValues values;                   // c0, cx, kLa, EE, OC (SOTR, kg/h) and the range's duration
    DerivedQuantities q;                // every result quantity of the probe (meaningful with a fit)
    std::vector<Message> notes;         // the result page's plausibility notes (empty without a fit)
    std::optional<FitQuality> quality;  // the fit's quality (with a fit)
    ResultUncertainties uncertainties;  // standard errors and 95 % intervals of C0, C*, kLa, kLa20, SOTR
    std::vector<Message> qualityNotes;  // notes on the fit's quality, after `notes`
    // How the fit of the range ended: by a record's own rules (Evaluate) for a record; for a probe
    // of a test RangeRejected when its range was not handed to the fit.
    EvaluationOutcome outcome = EvaluationOutcome::RangeRejected;
    int markerSize = 4;  // marker size of the fit chart's points for the range, px
};

// Fits the range from … to of an included probe (x = time / 86400 days, as for a single
// series) and derives its quantities, notes and fit quality under `conditions`. An excluded probe, a range
// of fewer than six readings or a fit without result gives `valid` false and nothing else; a fit
// that did not converge gives `valid` false with everything else.
ProbeEvaluation EvaluateProbe(const ProbeSeries& probe, const TestConditions& conditions);

// Evaluates the record's range E.Anf … E.Ende under its own test values: the fit by the rules of
// Evaluate (which stores c0, cx, kLa, EE, F, R and E.Flag in the record), then, for a result, the
// SOTR (stored as E.OC) and everything that follows from it and from the fit. `valid` is E.Flag: a
// fit that ran into the iteration cap is still the record's result.
ProbeEvaluation EvaluateRecord(TDaten& d, const FitIterationHook& onIteration = {});

// The result the record holds, as it stands (E.kLa, c0, cx, EE and E.OC of its range; nothing is
// fitted), with the quality of the fit behind it when the caller kept one: the derived quantities
// always (the reports show CS20 without a result too); for a result (E.Flag) also the plausibility
// notes and, with a quality, the intervals and the quality notes. `outcome` says Valid for a result.
ProbeEvaluation RecordResult(const TDaten& d, std::optional<FitQuality> quality);

// The result the record's values are, whatever E.Flag says (the document knows whether the result
// it shows belongs to its entries), after its test values changed or its result was taken over
// from a file: stores the SOTR of E.kLa under the test values (E.OC), then derives as RecordResult
// does for a result.
ProbeEvaluation RederiveRecordResult(TDaten& d, std::optional<FitQuality> quality);

// A measurement file (.vyr), read and evaluated afresh.
struct MeasurementEvaluation : ProbeEvaluation {
    std::optional<Message> error;  // why the file could not be read; nothing else is set then
    LoadResult load;               // what the reader reported
    TDaten d;                      // the record after reading, range correction and evaluation

    bool readable() const { return !error; }
};

// Reads a measurement file as the program does when it opens it (LoadFromFile), replaces its range
// by `range` when given, corrects the range as the entry collection does and evaluates it afresh
// with EvaluateRecord (the stored results are not used). A file that could not be read is left
// with the reader's error and no evaluation. utf8Path is a UTF-8 path.
MeasurementEvaluation EvaluateMeasurementFile(const std::string& utf8Path,
                                              const std::optional<ValueRange>& range = std::nullopt);

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "EvaluationPipeline.h"
#include "MeasurementFile.h"
#include "Message.h"
#include "TDaten.h"

// One measurement (a single-probe test) as a document: its record, its file, what reading that
// file found, its unsaved changes and the evaluation of its range. The window shows it and turns
// the user's edits into its operations; showing never changes it.
//
// The fit of the range runs once per change of what it depends on (the series and the range) and
// is shared by everything that shows or reports the result. A file's stored result values are
// the document's result as long as nothing of the file was changed: panel, reports and the saved
// file keep them, while the fitted curve, the residuals and the fit's quality come from the fit.
class MeasurementDocument {
  public:
    // The record as it is saved and reported.
    const TDaten& Record() const { return record_; }
    // The record for a caller that sets it up directly, as a program of its own does before it
    // shows it; the kept fit is dropped by itself once the series or the range differ from its.
    TDaten& Record() { return record_; }

    // The file's name as a UTF-8 path; empty while the document has none.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string utf8Path) { fileName_ = std::move(utf8Path); }

    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    uint16_t ValuesBeforeThinning() const { return valuesBeforeThinning_; }
    bool Thinned() const { return thinned_; }  // the series was thinned to MaxCCnt on reading
    bool DamagedOnRead() const { return damagedOnRead_; }

    // The record's result values belong to its range: its evaluation gave a result. Without one
    // the record holds no result values.
    bool HasResult() const { return hasResult_; }

    // Reads a measurement file as it is: its series, range, stored result values and validity
    // flag. Whether its range gives a result at all is the evaluation's to say, which runs here
    // once and is kept for the result display and the reports; a range without result drops the
    // stored values. The reader's errors as LoadFromFile gives them; on any error the document
    // stays as it was. Unmodified afterwards, unless the file was damaged.
    Outcome<LoadResult> Load(const std::string& utf8Path);

    // Writes the record (SaveToFile); on success the file name is utf8Path and the document is
    // unmodified and no longer counts as damaged.
    Outcome<void> Save(const std::string& utf8Path);

    // Takes over a record that has no file of its own: a probe of a test or an import. `readings`
    // is the count before thinning; above MaxCCnt the document counts as thinned. Its result
    // values count when its E.Flag says so; nothing is fitted.
    void Adopt(const TDaten& record, int readings);

    // The entries as the window collected them: texts, test values, interval, saturation, series
    // and range. Result values and the flag stay the record's. Neither modifies the document nor
    // makes its result stale: the edits that led to them did that.
    void SetEntries(const TDaten& collected);
    // An entry was edited: the document is modified and the record's result no longer counts as
    // evaluated for its entries (E.Flag false). The result values stay until the next evaluation.
    void MarkEntryEdited();
    // A value of the series was edited: the document is modified; the result stays valid until the
    // series is evaluated again.
    void MarkSeriesEdited() {
        modified_ = true;
        storedResult_ = false;
    }
    // A test value that the derived result depends on was confirmed: the shown result becomes the
    // record's, with SOTR and what follows from it anew, without a new fit. Counts as an edit.
    void SetTestValue(double TDaten::*field, double value);
    // A range field changed.
    void SetRange(int32_t anf, int32_t ende);

    // Evaluates the range as it stands. An unchanged result (the file's stored one, or that of the
    // last evaluation) is kept in the record as it is; otherwise the fit's values become the
    // record's result and its SOTR is stored, or a range without result empties it. The fit itself
    // runs only when the series or the range changed since the last one.
    const ProbeEvaluation& Evaluate();

    // The result as it is shown and reported: the record with the result of the evaluation behind
    // it in place of the values it holds (a file's stored values are rounded; the fitted curve and
    // the residuals are the fit's), its SOTR stored under the test values as they stand, and what
    // follows from it: derived quantities, notes, the fit's quality and intervals. Without a fit
    // that belongs to the series and the range, the record's own values. Nothing of the document
    // is changed.
    struct Result {
        TDaten record;
        ProbeEvaluation evaluation;
    };
    Result ShownResult() const;
    // The quality of the fit behind the record's result; none without a result.
    std::optional<FitQuality> ResultQuality() const;
    // The marker size step of the range's points in the fit chart.
    int MarkerSize() const { return fit_ ? fit_->evaluation.markerSize : 4; }

  private:
    // The fit of one state of the series and the range, on a copy of the record.
    struct Fit {
        TDaten fitted;  // the record as the fit left it: F, R, EE, c0, cx, kLa, E.Flag and OC
        ProbeEvaluation evaluation;
    };
    // The fit of the record's series and range, run only when they changed since the last.
    const Fit& CurrentFit();
    bool FitIsCurrent() const;
    void TakeFit(const Fit& fit);
    void DropResult();

    TDaten record_;
    std::string fileName_;
    uint16_t valuesBeforeThinning_ = 0;
    bool thinned_ = false;
    bool damagedOnRead_ = false;
    bool modified_ = false;
    bool hasResult_ = false;
    // The record's result is the file's valid one, as read: nothing was changed since it was
    // loaded. An evaluation then leaves the record as it is, so that the file is saved as it was
    // read. (A result stored as not valid is evaluated into the record when it is first shown.)
    bool storedResult_ = false;
    std::optional<Fit> fit_;
};

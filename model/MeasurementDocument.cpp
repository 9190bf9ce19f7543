#include "MeasurementDocument.h"

#include <algorithm>
#include <utility>

#include "Evaluate.h"

namespace {

// The values a fit gives a record: curve, residuals, E.E., C0, C* and kLa.
void TakeFitValues(const TErgebnisDaten& fit, TErgebnisDaten& e) {
    e.F = fit.F;
    e.R = fit.R;
    e.EE = fit.EE;
    e.c0 = fit.c0;
    e.cx = fit.cx;
    e.kLa = fit.kLa;
}

}  // namespace

Outcome<LoadResult> MeasurementDocument::Load(const std::string& utf8Path) {
    TDaten loaded;
    bool storedFlag = false;
    Outcome<LoadResult> read = ReadMeasurementFile(utf8Path, loaded, storedFlag);
    if (!read) return read;
    record_ = loaded;
    fit_.reset();
    // The stored results belong to the range only when its evaluation gives one. Then they are
    // the document's result as the file holds them, valid or not for its entries as the file says:
    // a result stored as not valid is evaluated afresh when it is first shown or reported.
    hasResult_ = CurrentFit().fitted.E.Flag;
    if (hasResult_)
        record_.E.Flag = storedFlag;
    else
        ClearResult(record_);
    storedResult_ = hasResult_ && storedFlag;
    fileName_ = utf8Path;
    valuesBeforeThinning_ = read.value().nMax;
    thinned_ = read.value().thinned;
    damagedOnRead_ = read.value().damaged;
    // What a damaged file held is shown; saving it over the file must be a conscious act.
    modified_ = damagedOnRead_;
    return read;
}

Outcome<void> MeasurementDocument::Save(const std::string& utf8Path) {
    if (Outcome<void> saved = SaveToFile(utf8Path, record_); !saved) return saved;
    fileName_ = utf8Path;
    modified_ = false;
    damagedOnRead_ = false;
    return {};
}

void MeasurementDocument::Adopt(const TDaten& record, int readings) {
    record_ = record;
    fit_.reset();
    storedResult_ = false;
    hasResult_ = record_.E.Flag;
    if (!hasResult_) ClearResult(record_);
    valuesBeforeThinning_ = static_cast<uint16_t>(std::clamp(readings, 0, 65535));
    thinned_ = readings > MaxCCnt;
    damagedOnRead_ = false;
    modified_ = false;
}

void MeasurementDocument::SetEntries(const TDaten& collected) {
    const TErgebnisDaten result = record_.E;
    record_ = collected;
    const int32_t anf = collected.E.Anf;
    const int32_t ende = collected.E.Ende;
    record_.E = result;
    record_.E.Anf = anf;
    record_.E.Ende = ende;
}

void MeasurementDocument::MarkEntryEdited() {
    modified_ = true;
    storedResult_ = false;
    record_.E.Flag = false;
}

void MeasurementDocument::SetTestValue(double TDaten::*field, double value) {
    record_.*field = value;
    // The SOTR of the result under the new test values; a range without result has none.
    if (hasResult_) record_.E = ShownResult().record.E;
    MarkEntryEdited();
}

void MeasurementDocument::SetRange(int32_t anf, int32_t ende) {
    record_.E.Anf = anf;
    record_.E.Ende = ende;
    MarkEntryEdited();
}

bool MeasurementDocument::FitIsCurrent() const {
    if (!fit_) return false;
    const TDaten& f = fit_->fitted;
    return f.AnzWert == record_.AnzWert && f.E.Anf == record_.E.Anf && f.E.Ende == record_.E.Ende &&
           f.T == record_.T && f.C == record_.C;
}

const MeasurementDocument::Fit& MeasurementDocument::CurrentFit() {
    if (!FitIsCurrent()) {
        Fit fit{record_, {}};
        fit.evaluation = EvaluateRecord(fit.fitted);
        fit_ = std::move(fit);
    }
    return *fit_;
}

const ProbeEvaluation& MeasurementDocument::Evaluate() {
    const bool unchanged = FitIsCurrent() && hasResult_ && (record_.E.Flag || storedResult_);
    const Fit& fit = CurrentFit();
    // A result that belongs to the entries as they stand stays what it is, a file's stored one too.
    if (unchanged) return fit.evaluation;
    if (fit.evaluation.outcome == EvaluationOutcome::Valid)
        TakeFit(fit);
    else
        DropResult();
    return fit.evaluation;
}

void MeasurementDocument::TakeFit(const Fit& fit) {
    TakeFitValues(fit.fitted.E, record_.E);
    record_.E.Flag = true;
    hasResult_ = true;
    storedResult_ = false;
    // The SOTR under the test values as they stand now.
    RederiveRecordResult(record_, fit.evaluation.quality);
}

void MeasurementDocument::DropResult() {
    // What is saved and reported is what is shown: no result values for a range without result.
    ClearResult(record_);
    hasResult_ = false;
    storedResult_ = false;
}

MeasurementDocument::Result MeasurementDocument::ShownResult() const {
    Result shown{record_, {}};
    TErgebnisDaten& e = shown.record.E;
    if (hasResult_ && FitIsCurrent() && fit_->fitted.E.Flag) {
        TakeFitValues(fit_->fitted.E, e);
        e.Flag = record_.E.Flag || storedResult_;
    }
    shown.evaluation = RederiveRecordResult(shown.record, ResultQuality());
    return shown;
}

std::optional<FitQuality> MeasurementDocument::ResultQuality() const {
    if (!hasResult_ || !fit_) return std::nullopt;
    return fit_->evaluation.quality;
}

/*
 * Builds a report's input from a record: its result with the given fit quality and its notes, or,
 * without a valid result, the one note on why its range has none. The overload without a quality
 * refits a copy to get one, and NoteDamagedFile puts the damage notice before any notes.
 */
#include "ReportInput.h"

#include <utility>

#include "Evaluate.h"
#include "MessageText.h"
#include "VyrFile.h"

ReportInput MakeReportInput(const TDaten& record, const QString& fileName, std::optional<FitQuality> quality,
                            ReportChartRenderer renderChart) {
    // The notes are filled below, the thinning step starts at 1, and the test of several probes
    // stays null.
    ReportInput input{
        record, fileName, RecordResult(record, std::move(quality)), {}, 1, std::move(renderChart), nullptr};
    if (!record.E.Flag) {
        input.notes =
            std::vector<std::string>{MessageText(NoResultNote(ValueRange{record.E.Anf, record.E.Ende}))};
        return input;
    }
    // The plausibility notes, then those on the fit's quality.
    std::vector<std::string> notes = MessageTexts(input.evaluation.notes);
    for (std::string& note : MessageTexts(input.evaluation.qualityNotes))
        notes.push_back(std::move(note));
    input.notes = std::move(notes);
    return input;
}

ReportInput MakeReportInput(const TDaten& record, const QString& fileName, ReportChartRenderer renderChart) {
    std::optional<FitQuality> quality;
    if (record.E.Flag) {
        // The fit of the range again, on a copy: the record keeps its values.
        TDaten refit = record;
        quality = EvaluateRecord(refit).quality;
    }
    return MakeReportInput(record, fileName, std::move(quality), std::move(renderChart));
}

void NoteDamagedFile(ReportInput& input) {
    // An input without notes yet gets a list that holds only the notice.
    std::vector<std::string> notes = input.notes.value_or(std::vector<std::string>{});
    notes.insert(notes.begin(), MessageText(Message(MessageCode::DamagedFile)));
    input.notes = std::move(notes);
}

#include "ReportInput.h"

#include <utility>

#include "Evaluate.h"
#include "MessageText.h"
#include "PlausibilityNotes.h"
#include "VyrFile.h"

ReportInput MakeReportInput(const TDaten& record, const QString& fileName, std::optional<FitQuality> quality,
                            ReportChartRenderer renderChart) {
    ReportInput input{record, fileName, DeriveQuantities(record), {},     {},
                      {},     1,        std::move(renderChart),   nullptr};
    if (!record.E.Flag) {
        input.notes =
            std::vector<std::string>{MessageText(NoResultNote(ValueRange{record.E.Anf, record.E.Ende}))};
        return input;
    }
    std::vector<std::string> notes = MessageTexts(PlausibilityNotes(record, input.quantities));
    if (quality) {
        input.uncertainties = UncertaintiesOf(*quality, input.quantities);
        for (std::string& note : MessageTexts(QualityNotes(*quality, ConditionsOf(record))))
            notes.push_back(std::move(note));
        input.quality = std::move(quality);
    }
    input.notes = std::move(notes);
    return input;
}

ReportInput MakeReportInput(const TDaten& record, const QString& fileName, ReportChartRenderer renderChart) {
    std::optional<FitQuality> quality;
    if (record.E.Flag) {
        // The fit of the range again, on a copy: the record keeps its values.
        TDaten refit = record;
        const EvaluationResult result = Evaluate(refit);
        if (result.outcome == EvaluationOutcome::Valid && result.fit) quality = AssessFit(*result.fit, refit);
    }
    return MakeReportInput(record, fileName, std::move(quality), std::move(renderChart));
}

void NoteDamagedFile(ReportInput& input) {
    std::vector<std::string> notes = input.notes.value_or(std::vector<std::string>{});
    notes.insert(notes.begin(), MessageText(Message(MessageCode::DamagedFile)));
    input.notes = std::move(notes);
}

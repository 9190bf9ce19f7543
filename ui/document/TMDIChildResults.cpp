// Evaluation of the selected range and the result page: panel, fit and residual charts, notes.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ChartSetup.h"
#include "ResultCharts.h"
#include "Evaluate.h"
#include "LocalNumbers.h"
#include "PlausibilityNotes.h"
#include "ResultRows.h"
#include "StandardConditions.h"
#include "TMDIChild.h"

namespace {

QString OptionalFixed(const std::optional<double>& v, int decimals) {
    return v ? FormatLocalFixed(*v, ResultValueWidth, decimals) : QStringLiteral("-");
}

}  // namespace

void TMDIChild::Evaluate() {
    // One fit at a time: a request during a running fit runs once, after it.
    if (FEvaluating) {
        FEvaluationPending = true;
        return;
    }
    RunEvaluation();
    while (FEvaluationPending) {
        FEvaluationPending = false;
        GetInput();
        RunEvaluation();
    }
    RepeatPendingClose();
}

void TMDIChild::RunEvaluation() {
    // The fit runs on a copy, so that entries handled during its event-loop turns cannot
    // change its input under it.
    TDaten work = Daten;
    EvaluationResult result;
    {
        EvaluationScope scope(*this);
        result = ::Evaluate(work, [] { QCoreApplication::processEvents(); });
    }
    if (result.outcome != EvaluationOutcome::RangeRejected) FillFitChartPoints(work, result.markerSize);

    // The result belongs to the record only if its series and range did not change meanwhile.
    const bool sameInput = work.E.Anf == Daten.E.Anf && work.E.Ende == Daten.E.Ende && work.T == Daten.T &&
                           work.C == Daten.C && work.AnzWert == Daten.AnzWert;
    Daten.E.Flag = false;
    if (result.outcome != EvaluationOutcome::Valid || !sameInput) return;
    TErgebnisDaten& e = Daten.E;
    e.F = work.E.F;
    e.R = work.E.R;
    e.EE = work.E.EE;
    e.c0 = work.E.c0;
    e.cx = work.E.cx;
    e.kLa = work.E.kLa;
    e.Flag = true;
    UpdateResults();
}

void TMDIChild::FillFitChartPoints(const TDaten& d, int markerSize) {
    ShowRangePoints(*ChartFView->chart(), d, markerSize);
}

void TMDIChild::UpdateResults() {
    if (!Daten.E.Flag) return;
    UpdateStandardOTR(Daten);
    const DerivedQuantities q = DeriveQuantities(Daten);
    ShowResults(q);
    ShowFit(q);
}

void TMDIChild::RecomputeDerivedValues() {
    UpdateStandardOTR(Daten);
    ShowResults(DeriveQuantities(Daten));
}

void TMDIChild::ShowResults(const DerivedQuantities& q) {
    // Row 0 (tA/t90) belongs to the fit and is shown with it.
    for (int i = 1; i < ResultRowCount; ++i)
        vl[i]->setText(OptionalFixed(ResultRows()[i].value(q), ResultRows()[i].decimals));
}

void TMDIChild::ShowFit(const DerivedQuantities& q) {
    ShowFitCurves(*ChartFView->chart(), *ChartRView->chart(), Daten);

    vl[0]->setText(OptionalFixed(ResultRows()[0].value(q), ResultRows()[0].decimals));
    QStringList notes;
    for (const std::string& note : PlausibilityNotes(Daten, q))
        notes.append(QString::fromStdString(note));
    Kommentar->setPlainText(notes.join(QLatin1Char('\n')));
    Kommentar->setVisible(!notes.isEmpty());
}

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
    QList<QPointF> points;
    double lo = 0;
    double hi = 0;
    double tFirst = 0;
    double tLast = 0;
    for (int i = d.E.Anf; i <= d.E.Ende; ++i) {
        points.append(QPointF(TimeAxisValue(d.T[i]), d.C[i]));
        if (i == d.E.Anf) {
            lo = hi = d.C[i];
            tFirst = tLast = d.T[i];
        }
        lo = std::min(lo, d.C[i]);
        hi = std::max(hi, d.C[i]);
        tFirst = std::min(tFirst, d.T[i]);
        tLast = std::max(tLast, d.T[i]);
    }
    SeriesM1->replace(points);
    SeriesM1->setMarkerSize(MarkerPixelSize(markerSize));
    QChart& chart = *ChartFView->chart();
    SetTimeAxisRange(*TimeAxis(chart), tFirst, tLast);
    SetNiceRange(*LeftAxis(chart), std::min(lo, 0.0), hi);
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
    const TErgebnisDaten& e = Daten.E;
    QList<QPointF> fitted;
    QList<QPointF> residuals;
    double lo = 0;
    double hi = 0;
    double spread = 0;
    for (int i = e.Anf; i <= e.Ende; ++i) {
        const double x = TimeAxisValue(Daten.T[i]);
        fitted.append(QPointF(x, e.F[i]));
        residuals.append(QPointF(x, e.R[i]));
        if (i == e.Anf) lo = hi = e.F[i];
        lo = std::min({lo, e.F[i], Daten.C[i]});
        hi = std::max({hi, e.F[i], Daten.C[i]});
        spread = std::max(spread, std::abs(e.R[i]));
    }
    SeriesF->replace(fitted);
    SeriesR->replace(residuals);
    SeriesR->setProperty("barWidth", MarkerSizeForSpan(e.Ende - e.Anf));
    SetNiceRange(*LeftAxis(*ChartFView->chart()), std::min(lo, 0.0), hi);

    // The residual chart's time axis is the fit chart's.
    QDateTimeAxis* fitAxis = TimeAxis(*ChartFView->chart());
    QDateTimeAxis* residualAxis = TimeAxis(*ChartRView->chart());
    residualAxis->setFormat(fitAxis->format());
    residualAxis->setTickCount(fitAxis->tickCount());
    residualAxis->setRange(fitAxis->min(), fitAxis->max());
    if (!(spread > 0)) spread = 0.01;
    SetNiceRange(*LeftAxis(*ChartRView->chart()), -spread, spread);

    vl[0]->setText(OptionalFixed(ResultRows()[0].value(q), ResultRows()[0].decimals));
    QStringList notes;
    for (const std::string& note : PlausibilityNotes(Daten, q))
        notes.append(QString::fromStdString(note));
    Kommentar->setPlainText(notes.join(QLatin1Char('\n')));
    Kommentar->setVisible(!notes.isEmpty());
}

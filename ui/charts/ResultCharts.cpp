/*
 * Fills the fit chart and the residual chart from one record's evaluated range E.Anf to E.Ende,
 * with T as x. ShowRangePoints draws the measured values C and sets the fit chart's time axis.
 * ShowFitCurves draws F and the residuals R, then copies that time axis to the residual chart, so
 * it must run after ShowRangePoints. RenderRecordChart builds both charts fresh, fills them only
 * for a usable range, and returns a picture of the one named.
 */
#include "ResultCharts.h"

#include <QCategoryAxis>
#include <QChart>
#include <QList>
#include <QPointF>
#include <QValueAxis>
#include <QXYSeries>
#include <algorithm>
#include <cmath>
#include <memory>

#include "ChartPicture.h"
#include "ChartSetup.h"
#include "Evaluate.h"

void ShowRangePoints(QChart& fitChart, const TDaten& d, int markerSizeStep) {
    QList<QPointF> points;
    double lo = 0;
    double hi = 0;
    double tFirst = 0;
    double tLast = 0;
    for (int i = d.E.Anf; i <= d.E.Ende; ++i) {
        points.append(QPointF(TimeAxisValue(d.T[i]), d.C[i]));
        // The first index seeds the extremes, so the starting zeros never count as data.
        if (i == d.E.Anf) {
            lo = hi = d.C[i];
            tFirst = tLast = d.T[i];
        }
        lo = std::min(lo, d.C[i]);
        hi = std::max(hi, d.C[i]);
        tFirst = std::min(tFirst, d.T[i]);
        tLast = std::max(tLast, d.T[i]);
    }
    QXYSeries* series = FindSeries(fitChart, QStringLiteral("SeriesM1"));
    series->replace(points);
    series->setMarkerSize(MarkerPixelSize(markerSizeStep));
    SetTimeAxisRange(*TimeAxis(fitChart), tFirst, tLast);
    // Zero stays on the axis: values 3 to 8 give an axis from 0, while a lowest value of -1 starts
    // it at -1.
    SetNiceRange(*LeftAxis(fitChart), std::min(lo, 0.0), hi);
}

void ShowFitCurves(QChart& fitChart, QChart& residualChart, const TDaten& d) {
    const TErgebnisDaten& e = d.E;
    QList<QPointF> fitted;
    QList<QPointF> residuals;
    double lo = 0;
    double hi = 0;
    double spread = 0;
    for (int i = e.Anf; i <= e.Ende; ++i) {
        const double x = TimeAxisValue(d.T[i]);
        fitted.append(QPointF(x, e.F[i]));
        residuals.append(QPointF(x, e.R[i]));
        if (i == e.Anf) lo = hi = e.F[i];
        // Seeded from F, the extremes then take in both F and C, so this range replaces
        // ShowRangePoints's with one that also holds the curve.
        lo = std::min({lo, e.F[i], d.C[i]});
        hi = std::max({hi, e.F[i], d.C[i]});
        // The largest absolute residual sets the symmetric residual axis.
        spread = std::max(spread, std::abs(e.R[i]));
    }
    FindSeries(fitChart, QStringLiteral("SeriesF"))->replace(fitted);
    QXYSeries* bars = FindSeries(residualChart, QStringLiteral("SeriesR"));
    bars->replace(residuals);
    bars->setProperty("barWidth", MarkerSizeForSpan(e.Ende - e.Anf));
    SetNiceRange(*LeftAxis(fitChart), std::min(lo, 0.0), hi);

    // The residual chart's time axis is the fit chart's.
    CopyTimeAxis(*TimeAxis(fitChart), *TimeAxis(residualChart));
    const QCategoryAxis* residualAxis = TimeAxis(residualChart);

    // The guide lines at ±2·E.E. span the whole time axis; the axis leaves room above them.
    QList<QPointF> upper;
    QList<QPointF> lower;
    const double guide = 2 * e.EE;
    // A guide of 0 or NaN leaves both lists empty, which clears lines from an earlier fill.
    if (std::isfinite(guide) && guide > 0) {
        for (const double x : {residualAxis->min(), residualAxis->max()}) {
            upper.append(QPointF(x, guide));
            lower.append(QPointF(x, -guide));
        }
        // With E.E. 0.2 the guide is 0.4 and the spread is at least 0.44.
        spread = std::max(spread, 1.1 * guide);
    }
    FindSeries(residualChart, QStringLiteral("ResidualGuideUpper"))->replace(upper);
    FindSeries(residualChart, QStringLiteral("ResidualGuideLower"))->replace(lower);
    // The negated test also catches NaN; 0.01 keeps the axis from collapsing to a single value.
    if (!(spread > 0)) spread = 0.01;
    SetNiceRange(*LeftAxis(residualChart), -spread, spread);
}

QImage RenderRecordChart(const TDaten& d, const QString& chartName, const QSize& size) {
    // The charts are owned here and deleted after the picture is drawn.
    const std::unique_ptr<QChart> fit(CreateFitChart());
    const std::unique_ptr<QChart> residuals(CreateResidualChart());
    // A result belongs to a range of at least five values within the columns.
    const bool shown = d.E.Flag && d.E.Anf >= 1 && d.E.Ende <= MaxCCnt && d.E.Ende - d.E.Anf >= 4;
    if (shown) {
        ShowRangePoints(*fit, d, MarkerSizeForSpan(d.E.Ende - d.E.Anf));
        ShowFitCurves(*fit, *residuals, d);
    }
    if (chartName == QLatin1String("ChartF")) return RenderChartPicture(*fit, size);
    if (chartName == QLatin1String("ChartR")) return RenderChartPicture(*residuals, size);
    // Any other chart name gives a null image.
    return {};
}

#pragma once

#include <QString>

class QCategoryAxis;
class QChart;
class QChartView;
class QValueAxis;
class QWidget;
class QXYSeries;

// The three charts of the document window, built alike for the screen and for off-screen
// pictures. Each chart and each series carries its name as objectName.

// "ChartM": the raw series "SeriesM" (x in seconds from the first table row, y in mg/l).
QChart* CreateRawChart();
// "ChartF": the range's points "SeriesM1" and the fitted curve "SeriesF" on a time axis.
QChart* CreateFitChart();
// "ChartR": the residuals "SeriesR" as bars on a time axis, with dashed guide lines at ±2·s
// ("ResidualGuideUpper", "ResidualGuideLower").
QChart* CreateResidualChart();

// A view that shows a chart on screen (taking it over) under the chart's name, on white.
QChartView* NewChartView(QChart* chart, QWidget* parent);

// Share of a time axis' span left free before its first and after its last point, so that their
// markers lie wholly inside the plot area.
inline constexpr double PlotMarginShare = 0.025;

// Marker size in pixels of a point series for a size step (4, 3 or 2) of the evaluation.
inline int MarkerPixelSize(int sizeStep) {
    return 2 * sizeStep + 1;
}

// Copies the points, point settings, marker sizes, bar width and axis settings of one chart
// into another one made by the same function.
void CopyChartContent(const QChart& from, QChart& to);

// Keeps the left edges of two charts' plot areas at the same place.
void AlignPlotAreas(QChart& a, QChart& b);

// A text of the user's or of a file (a probe's name) as a chart shows it: a chart reads its title,
// axis titles and labels and legend entries as rich text, where "<" and "&" would start markup
// and vanish, so they are escaped to stand as written.
inline QString ChartText(const QString& plain) {
    return plain.toHtmlEscaped();
}

QXYSeries* FindSeries(const QChart& chart, const QString& name);
QValueAxis* LeftAxis(const QChart& chart);
QValueAxis* RawBottomAxis(const QChart& chart);
// The bottom axis of the fit and residual charts: elapsed time, labelled at round steps.
QCategoryAxis* TimeAxis(const QChart& chart);

// x value of a time axis for a time in seconds from the start of the series.
inline double TimeAxisValue(double seconds) {
    return seconds;
}
// Sets a time axis to whole steps around t0 … t1 (seconds), labelled on every step as elapsed
// hours and minutes ("Zeit [HH:MM]"), or minutes and seconds when t0 … t1 spans less than ten
// minutes ("Zeit [MM:SS]"); a margin of PlotMarginShare lies beyond both ends. A narrow chart
// asks for fewer steps than the seven that fit a wide one.
void SetTimeAxisRange(QCategoryAxis& axis, double t0, double t1, int maxSteps = 7);
// Gives a time axis the range, labels and title of another one (Qt hands out the labels of a
// category axis only from a changeable one).
void CopyTimeAxis(QCategoryAxis& from, QCategoryAxis& to);
// Sets a value axis to 0 … max with a margin of PlotMarginShare before 0 and after max, with
// ticks at round numbers from 0.
void SetRangeFromZero(QValueAxis& axis, double max);
// Sets a value axis to a rounded range that holds lo … hi, in about `steps` round steps (a low
// chart asks for fewer: Qt cuts labels that stand too close to "...").
void SetNiceRange(QValueAxis& axis, double lo, double hi, int steps = 5);

#pragma once

#include <QString>

class QChart;
class QChartView;
class QDateTimeAxis;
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

// Marker size in pixels of a point series for a size step (4, 3 or 2) of the evaluation.
inline int MarkerPixelSize(int sizeStep) {
    return 2 * sizeStep + 1;
}

// Copies the points, point settings, marker sizes, bar width and axis settings of one chart
// into another one made by the same function.
void CopyChartContent(const QChart& from, QChart& to);

// Keeps the left edges of two charts' plot areas at the same place.
void AlignPlotAreas(QChart& a, QChart& b);

QXYSeries* FindSeries(const QChart& chart, const QString& name);
QValueAxis* LeftAxis(const QChart& chart);
QValueAxis* RawBottomAxis(const QChart& chart);
QDateTimeAxis* TimeAxis(const QChart& chart);

// x value of a time axis for a time in seconds from the start of the series. The axis labels
// show it as HH:mm of elapsed time, whatever the local time zone.
double TimeAxisValue(double seconds);
// Sets a time axis to whole steps of minutes around t0 … t1 (seconds), ticks on every step.
void SetTimeAxisRange(QDateTimeAxis& axis, double t0, double t1);
// Sets a value axis to exactly 0 … max, with ticks at round numbers.
void SetRangeFromZero(QValueAxis& axis, double max);
// Sets a value axis to a rounded range that holds lo … hi.
void SetNiceRange(QValueAxis& axis, double lo, double hi);

#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "TDaten.h"

class QChart;

// The two charts of an evaluated range, made by CreateFitChart and CreateResidualChart and filled
// from a record: x is the time axis of the range (TimeAxisValue of T), y in mg/l.

// Shows the measured points of the range E.Anf … E.Ende in the fit chart ("SeriesM1") with markers
// of the given size step (4, 3 or 2) and fits the chart's axes to them.
void ShowRangePoints(QChart& fitChart, const TDaten& d, int markerSizeStep);

// Shows the fitted curve E.F of the range in the fit chart ("SeriesF") and the residuals E.R as
// bars in the residual chart ("SeriesR"), whose time axis becomes the fit chart's, with the guide
// lines at ±2·E.E. (none when E.E. is 0).
void ShowFitCurves(QChart& fitChart, QChart& residualChart, const TDaten& d);

// A picture of the fit chart ("ChartF") or the residual chart ("ChartR") drawn from a record alone,
// at exactly `size` pixels: the range's points, fitted curve and residuals when the record holds
// a valid result of its range, else the empty chart. For reports made without a document window;
// a null image for another chart name or an empty size.
QImage RenderRecordChart(const TDaten& d, const QString& chartName, const QSize& size);

#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

#include "MultiProbeTest.h"
#include "TestEvaluation.h"

class QChart;
class QLineSeries;

// The charts of a test of several probes, built alike for the window and for report pictures.
// Every probe has one colour, the same in every chart and in the probe table.

// The colour of the probe at `index` (from 0): ten distinct colours, then again, darker.
QColor ProbeColor(std::size_t index);

// "ChartSonden": the readings of every probe as dots (its range full, the rest pale) and the
// fitted curve over its range ("Kurve1", "Kurve2", … named after the probes, which gives the
// legend), on a time axis from each probe's first reading.
QChart* CreateProbesChart();
// Fills the chart for a test: one curve per probe, the readings, the axes. `shown` tells the probes
// drawn (all when empty); a hidden probe keeps its legend entry, greyed.
void ShowProbes(QChart& chart, const MultiProbeTest& test, const TestEvaluation& evaluation,
                const std::vector<bool>& shown);
// After a change of one probe (its range or inclusion): its curve and readings, then the axes.
void ShowProbe(QChart& chart, const MultiProbeTest& test, const TestEvaluation& evaluation,
               std::size_t index);
// Draws or hides one probe; its legend entry stays, greyed while hidden.
void ShowProbeInChart(QChart& chart, const MultiProbeTest& test, const TestEvaluation& evaluation,
                      std::size_t index, bool shown);
// The curve series of a probe ("Kurve1" for the first), nullptr beyond the test's probes.
QLineSeries* ProbeCurve(const QChart& chart, std::size_t index);

// "ChartKla20": α·kLa20 of each probe with a result as a dot in its colour with its 95 % interval
// as a bar, and the test's mean as a line with the 95 % interval of the mean as a band.
QChart* CreateKla20Chart();
void ShowKla20(QChart& chart, const MultiProbeTest& test, const TestEvaluation& evaluation);

// The residuals (reading − fitted curve) of a probe's range as bars in a chart made by
// CreateResidualChart, on the time axis of the probe; an empty chart without a result.
void ShowProbeResiduals(QChart& residualChart, const ProbeSeries& probe, const ProbeEvaluation& evaluation,
                        const QColor& color);

// A picture of "ChartSonden" or "ChartKla20" drawn from the test alone at exactly `size` pixels;
// a null image for another name or an empty size.
QImage RenderTestChart(const MultiProbeTest& test, const TestEvaluation& evaluation,
                       const std::vector<bool>& shown, const QString& chartName, const QSize& size);

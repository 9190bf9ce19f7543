#pragma once

#include <QImage>
#include <QSize>

class QChart;

// A picture of a chart made by ChartSetup ("ChartM", "ChartF" or "ChartR") with its current
// content, rendered off-screen at exactly `size` pixels on white, whatever the chart's size on
// screen. A null image for a chart of another name or an empty size.
QImage RenderChartPicture(const QChart& chart, const QSize& size);

// A picture of any chart at exactly `size` pixels on white, drawn off-screen; the chart is taken
// over and deleted. A null image for an empty size.
QImage RenderChartOffscreen(QChart* chart, const QSize& size);

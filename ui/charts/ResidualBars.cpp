/*
 * Paints a series' points as vertical bars in a chart's plot area, mapping each point and its foot
 * at y = 0 through the chart, so the bars follow whatever axes the series uses. The constructor
 * ties repaints to plot-area changes, to point changes of the series and to range changes of its
 * attached value axes; paint reads the bar width from the series' "barWidth" property on each
 * call.
 */
#include "ResidualBars.h"

#include <QAbstractAxis>
#include <QChart>
#include <QPainter>
#include <QValueAxis>
#include <QXYSeries>
#include <algorithm>
#include <cmath>

ResidualBars::ResidualBars(QChart* chart, QXYSeries* series)
    : QGraphicsObject(chart), chart_(chart), series_(series), color_(0, 0, 255) {
    // Drawn above sibling items with a lower z value.
    setZValue(10);
    connect(chart, &QChart::plotAreaChanged, this, &ResidualBars::refresh);
    connect(series, &QXYSeries::pointsReplaced, this, &ResidualBars::refresh);
    connect(series, &QXYSeries::pointReplaced, this, &ResidualBars::refresh);
    connect(series, &QXYSeries::pointAdded, this, &ResidualBars::refresh);
    connect(series, &QXYSeries::pointRemoved, this, &ResidualBars::refresh);
    // The axes must be attached before the bars are made.
    for (QAbstractAxis* axis : series->attachedAxes()) {
        // The time axis is a value axis too.
        if (auto* value = qobject_cast<QValueAxis*>(axis))
            connect(value, &QValueAxis::rangeChanged, this, &ResidualBars::refresh);
    }
}

void ResidualBars::refresh() {
    prepareGeometryChange();
    update();
}

void ResidualBars::setColor(const QColor& c) {
    color_ = c;
    update();
}

QRectF ResidualBars::boundingRect() const {
    return chart_->plotArea();
}

void ResidualBars::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF area = chart_->plotArea();
    if (series_->count() == 0 || area.isEmpty()) return;
    // A missing or zero "barWidth" still gives bars 1 px wide.
    const double width = std::max(1, series_->property("barWidth").toInt());
    painter->save();
    painter->setClipRect(area);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    // Without antialiasing the bar edges land on whole pixels.
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (const QPointF& p : series_->points()) {
        const QPointF top = chart_->mapToPosition(p, series_);
        const QPointF base = chart_->mapToPosition(QPointF(p.x(), 0), series_);
        const double y0 = std::min(top.y(), base.y());
        // A residual of 0 still shows as a bar 1 px high; with "barWidth" 4 each bar spans 2 px
        // either side of its x.
        const double h = std::max(1.0, std::abs(top.y() - base.y()));
        painter->drawRect(QRectF(top.x() - width / 2, y0, width, h));
    }
    painter->restore();
}

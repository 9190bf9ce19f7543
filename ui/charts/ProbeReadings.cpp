#include "ProbeReadings.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QPainter>
#include <QValueAxis>

#include "ChartSetup.h"

ProbeReadings::ProbeReadings(QChart* chart) : QGraphicsObject(chart), chart_(chart) {
    // Above the grid and the axes, below the fitted curves (the chart's series lie at 4).
    setZValue(3.5);
    connect(chart, &QChart::plotAreaChanged, this, &ProbeReadings::refresh);
    // The axes must be in the chart before the item is made.
    if (QDateTimeAxis* time = TimeAxis(*chart))
        connect(time, &QDateTimeAxis::rangeChanged, this, &ProbeReadings::refresh);
    if (QValueAxis* left = LeftAxis(*chart))
        connect(left, &QValueAxis::rangeChanged, this, &ProbeReadings::refresh);
}

void ProbeReadings::refresh() {
    prepareGeometryChange();
    update();
}

void ProbeReadings::setProbes(std::vector<Probe> probes) {
    probes_ = std::move(probes);
    update();
}

void ProbeReadings::setProbe(std::size_t index, Probe probe) {
    if (index >= probes_.size()) return;
    probes_[index] = std::move(probe);
    update();
}

void ProbeReadings::setShown(std::size_t index, bool shown) {
    if (index >= probes_.size()) return;
    probes_[index].shown = shown;
    update();
}

QRectF ProbeReadings::boundingRect() const {
    return chart_->plotArea();
}

void ProbeReadings::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF area = chart_->plotArea();
    const QDateTimeAxis* time = TimeAxis(*chart_);
    const QValueAxis* left = LeftAxis(*chart_);
    if (area.isEmpty() || !time || !left) return;
    const double x0 = static_cast<double>(time->min().toMSecsSinceEpoch());
    const double x1 = static_cast<double>(time->max().toMSecsSinceEpoch());
    const double y0 = left->min();
    const double y1 = left->max();
    if (!(x1 > x0) || !(y1 > y0)) return;
    // Both axes are linear: one scale and offset each.
    const double sx = area.width() / (x1 - x0);
    const double sy = area.height() / (y1 - y0);
    QList<QPointF> dots;
    const auto draw = [&](const QList<QPointF>& points, const QColor& color, double width) {
        if (points.isEmpty()) return;
        dots.resize(points.size());
        for (qsizetype i = 0; i < points.size(); ++i)
            dots[i] =
                QPointF(area.left() + (points[i].x() - x0) * sx, area.bottom() - (points[i].y() - y0) * sy);
        QPen pen(color, width, Qt::SolidLine, Qt::RoundCap);
        painter->setPen(pen);
        painter->drawPoints(dots.constData(), static_cast<int>(dots.size()));
    };
    painter->save();
    painter->setClipRect(area);
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (const Probe& p : probes_) {
        if (!p.shown) continue;
        QColor pale = p.color;
        pale.setAlpha(70);
        draw(p.outside, pale, 4);
        draw(p.inRange, p.pale ? pale : p.color, p.pale ? 4 : 5);
    }
    painter->restore();
}

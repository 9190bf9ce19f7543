#include "ProbeReadings.h"

#include <QCategoryAxis>
#include <QChart>
#include <QPainter>
#include <QPixmap>
#include <QValueAxis>

#include "ChartSetup.h"

ProbeReadings::ProbeReadings(QChart* chart) : QGraphicsObject(chart), chart_(chart) {
    // Above the grid and the axes, below the fitted curves (the chart's series lie at 4).
    setZValue(3.5);
    connect(chart, &QChart::plotAreaChanged, this, &ProbeReadings::refresh);
    // The axes must be in the chart before the item is made.
    if (QCategoryAxis* time = TimeAxis(*chart))
        connect(time, &QValueAxis::rangeChanged, this, &ProbeReadings::refresh);
    if (QValueAxis* left = LeftAxis(*chart))
        connect(left, &QValueAxis::rangeChanged, this, &ProbeReadings::refresh);
}

const QPixmap& ProbeReadings::Dot(const QColor& color, int diameter) {
    const QString key = color.name(QColor::HexArgb) + QString::number(diameter);
    auto it = dots_.find(key);
    if (it == dots_.end()) {
        QPixmap dot(diameter + 1, diameter + 1);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(0.5, 0.5, diameter, diameter));
        it = dots_.insert(key, dot);
    }
    return it.value();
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
    const QCategoryAxis* time = TimeAxis(*chart_);
    const QValueAxis* left = LeftAxis(*chart_);
    if (area.isEmpty() || !time || !left) return;
    const double x0 = time->min();
    const double x1 = time->max();
    const double y0 = left->min();
    const double y1 = left->max();
    if (!(x1 > x0) || !(y1 > y0)) return;
    // Both axes are linear: one scale and offset each.
    const double sx = area.width() / (x1 - x0);
    const double sy = area.height() / (y1 - y0);
    // Each dot is one small picture drawn from a cache: thousands of them cost little.
    QList<QPainter::PixmapFragment> fragments;
    const auto draw = [&](const QList<QPointF>& points, const QColor& color, int diameter) {
        if (points.isEmpty()) return;
        const QPixmap& dot = Dot(color, diameter);
        fragments.resize(points.size());
        for (qsizetype i = 0; i < points.size(); ++i)
            fragments[i] = QPainter::PixmapFragment::create(
                QPointF(area.left() + (points[i].x() - x0) * sx, area.bottom() - (points[i].y() - y0) * sy),
                QRectF(QPointF(), dot.size()));
        painter->drawPixmapFragments(fragments.constData(), static_cast<int>(fragments.size()), dot);
    };
    painter->save();
    painter->setClipRect(area);
    for (const Probe& p : probes_) {
        if (!p.shown) continue;
        QColor pale = p.color;
        pale.setAlpha(70);
        draw(p.outside, pale, 4);
        draw(p.inRange, p.pale ? pale : p.color, p.pale ? 4 : 5);
    }
    painter->restore();
}

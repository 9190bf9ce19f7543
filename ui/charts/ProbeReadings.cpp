/*
 * Paints the readings of several probes over a chart's plot area as cached dot pictures, mapping
 * each reading through the chart's time and left axes by hand instead of through series. ProbeOf
 * turns a ProbeSeries into a Probe split by its one-based from … to range. setProbes, setProbe and
 * setShown change the probes and ask for a repaint, while plot-area and axis-range changes call
 * refresh. extent and lowest report the bounds of the shown readings.
 */
#include "ProbeReadings.h"

#include <QCategoryAxis>
#include <QChart>
#include <QPainter>
#include <QPixmap>
#include <QValueAxis>
#include <algorithm>
#include <vector>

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
    // The key joins the colour's ARGB name and the diameter, so each colour and size is drawn once
    // and kept for the item's lifetime.
    const QString key = color.name(QColor::HexArgb) + QString::number(diameter);
    auto it = dots_.find(key);
    if (it == dots_.end()) {
        // One pixel larger than the dot and drawn at a half-pixel offset, so the antialiased rim
        // is not cut off at the edges.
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
    // boundingRect follows the plot area, so the scene must learn of the geometry change before
    // the repaint.
    prepareGeometryChange();
    update();
}

// from and to are one-based and inclusive, and to is capped at the count: 10 readings with from 3
// and to 5 give 3 in range and 7 outside; to below from gives none in range.
ProbeReadings::Probe ProbeReadings::ProbeOf(const ProbeSeries& series, const QColor& color, bool shown) {
    Probe r;
    r.color = color;
    r.shown = shown;
    r.pale = !series.included;
    const auto count = static_cast<int>(series.values.size());
    const int inRange = std::max(0, std::min(series.to, count) - series.from + 1);
    r.inRange.reserve(inRange);
    r.outside.reserve(count - inRange);
    for (int j = 0; j < count; ++j) {
        const QPointF point(TimeAxisValue(series.TimeOf(static_cast<std::size_t>(j))),
                            series.values[static_cast<std::size_t>(j)]);
        (j + 1 >= series.from && j + 1 <= series.to ? r.inRange : r.outside).append(point);
    }
    return r;
}

std::optional<QPointF> ProbeReadings::extent() const {
    // Both coordinates start from 0, so negative times or values never lower the result; it stays
    // empty only when no shown probe has a reading.
    std::optional<QPointF> most;
    for (const Probe& p : probes_) {
        if (!p.shown) continue;
        for (const QList<QPointF>* points : {&p.inRange, &p.outside})
            for (const QPointF& point : *points)
                most = QPointF(std::max(most ? most->x() : 0.0, point.x()),
                               std::max(most ? most->y() : 0.0, point.y()));
    }
    return most;
}

std::optional<double> ProbeReadings::lowest() const {
    std::optional<double> low;
    for (const Probe& p : probes_) {
        if (!p.shown) continue;
        for (const QList<QPointF>* points : {&p.inRange, &p.outside})
            for (const QPointF& point : *points)
                low = std::min(low.value_or(0.0), point.y());
    }
    return low;
}

// The bounding rect is the plot area and does not depend on the readings, so a repaint is enough
// here.
void ProbeReadings::setProbes(std::vector<Probe> probes) {
    probes_ = std::move(probes);
    update();
}

void ProbeReadings::setProbe(std::size_t index, Probe probe) {
    // An index past the end is ignored.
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
    // Nothing is drawn without a plot area or either axis, or when an axis range has no positive
    // width.
    if (area.isEmpty() || !time || !left) return;
    const double x0 = time->min();
    const double x1 = time->max();
    const double y0 = left->min();
    const double y1 = left->max();
    if (!(x1 > x0) || !(y1 > y0)) return;
    // Both axes are linear: one scale and offset each.
    const double sx = area.width() / (x1 - x0);
    const double sy = area.height() / (y1 - y0);
    // Each dot is one small picture drawn from a cache: thousands of them cost little. Of the
    // readings of one kind that land on the same pixel (a long series has many to a pixel), the
    // first is drawn; the others would cover it exactly.
    const int firstColumn = qRound(area.left());
    const int firstRow = qRound(area.top());
    const int columns = qRound(area.right()) - firstColumn + 1;
    const int rows = qRound(area.bottom()) - firstRow + 1;
    std::vector<bool> taken;
    QList<QPainter::PixmapFragment> fragments;
    const auto draw = [&](const QList<QPointF>& points, const QColor& color, int diameter) {
        if (points.isEmpty()) return;
        const QPixmap& dot = Dot(color, diameter);
        // The grid is cleared for each call, so readings are merged only within one list of one
        // probe.
        taken.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), false);
        fragments.clear();
        fragments.reserve(std::min(points.size(), static_cast<qsizetype>(taken.size())));
        for (const QPointF& point : points) {
            const QPointF at(area.left() + (point.x() - x0) * sx, area.bottom() - (point.y() - y0) * sy);
            const int column = qRound(at.x()) - firstColumn;
            const int row = qRound(at.y()) - firstRow;
            // Readings mapped outside the grid are not merged but appended; the clip rect hides
            // them.
            if (column >= 0 && column < columns && row >= 0 && row < rows) {
                const auto cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                                  static_cast<std::size_t>(column);
                if (taken[cell]) continue;
                taken[cell] = true;
            }
            // create places the fragment's centre at `at`, so each dot is centred on its reading.
            fragments.append(QPainter::PixmapFragment::create(at, QRectF(QPointF(), dot.size())));
        }
        painter->drawPixmapFragments(fragments.constData(), static_cast<int>(fragments.size()), dot);
    };
    painter->save();
    painter->setClipRect(area);
    for (const Probe& p : probes_) {
        if (!p.shown) continue;
        // Readings outside the range are drawn first, at alpha 70 and 4 px; those in range go on
        // top at full colour and 5 px, or pale at 4 px for an excluded probe. Later probes cover
        // earlier ones.
        QColor pale = p.color;
        pale.setAlpha(70);
        draw(p.outside, pale, 4);
        draw(p.inRange, p.pale ? pale : p.color, p.pale ? 4 : 5);
    }
    painter->restore();
}

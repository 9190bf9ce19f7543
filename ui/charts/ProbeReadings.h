#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <optional>
#include <vector>

#include "MultiProbeTest.h"

class QChart;

// Draws the readings of a test's probes as dots in the plot area of a chart with a time axis at the
// bottom and a value axis at the left: each probe in its colour, the readings of its range as
// full dots and the others pale. Thousands of readings stay quick to draw, as dots of one item
// rather than one marker item each.
class ProbeReadings : public QGraphicsObject {
    Q_OBJECT
  public:
    // One probe's readings in axis values (x as the time axis takes it, y in mg/l).
    struct Probe {
        QList<QPointF> inRange;
        QList<QPointF> outside;
        QColor color;
        bool shown = true;  // drawn at all
        bool pale = false;  // drawn pale throughout (an excluded probe)
    };

    explicit ProbeReadings(QChart* chart);

    // A probe's readings in axis values, split by its range; pale when it is excluded.
    static Probe ProbeOf(const ProbeSeries& series, const QColor& color, bool shown);

    void setProbes(std::vector<Probe> probes);
    void setProbe(std::size_t index, Probe probe);
    void setShown(std::size_t index, bool shown);
    const std::vector<Probe>& probes() const { return probes_; }
    // The largest time and value of the readings drawn (at least 0 each); nothing without any.
    std::optional<QPointF> extent() const;
    // The lowest reading of the shown probes, or 0 when none is below 0 (nothing without one).
    std::optional<double> lowest() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  private:
    void refresh();
    // The picture of one dot of a colour and size, made once.
    const QPixmap& Dot(const QColor& color, int diameter);

    QChart* chart_;
    std::vector<Probe> probes_;
    QHash<QString, QPixmap> dots_;
};

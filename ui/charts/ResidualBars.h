#pragma once

#include <QGraphicsObject>

class QChart;
class QXYSeries;

// Draws the points of a series of a chart as bars from 0 to each point's y, on whatever x axis
// the series uses (a time axis here). The bar width in pixels is the series' dynamic property
// "barWidth". The series itself draws nothing.
class ResidualBars : public QGraphicsObject {
    Q_OBJECT
  public:
    ResidualBars(QChart* chart, QXYSeries* series);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void setColor(const QColor& c);

  private:
    void refresh();

    QChart* chart_;
    QXYSeries* series_;
    QColor color_;
};

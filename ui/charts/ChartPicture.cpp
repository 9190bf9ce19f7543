#include "ChartPicture.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QPainter>

#include "ChartSetup.h"

namespace {

// An empty chart of the same kind, to take over the content of the one on screen.
QChart* CreateChartLike(const QChart& chart) {
    const QString name = chart.objectName();
    if (name == QLatin1String("ChartF")) return CreateFitChart();
    if (name == QLatin1String("ChartR")) return CreateResidualChart();
    if (name == QLatin1String("ChartM")) return CreateRawChart();
    return nullptr;
}

}  // namespace

QImage RenderChartPicture(const QChart& chart, const QSize& size) {
    if (size.isEmpty()) return {};
    QChart* copy = CreateChartLike(chart);
    if (!copy) return {};
    CopyChartContent(chart, *copy);
    return RenderChartOffscreen(copy, size);
}

QImage RenderChartOffscreen(QChart* chart, const QSize& size) {
    // The view owns the chart; it lays the chart out at the picture's size without showing it.
    QChartView view(chart);
    if (size.isEmpty()) return {};
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setRenderHint(QPainter::Antialiasing);
    view.setFrameShape(QFrame::NoFrame);
    view.setBackgroundBrush(Qt::white);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(size);
    view.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.render(&painter, QRectF(QPointF(), size), view.rect());
    return image;
}

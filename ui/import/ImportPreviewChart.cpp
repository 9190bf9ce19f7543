/*
 * Draws an import result as one line series per probe, plotted against a left oxygen axis and a
 * bottom axis in minutes. The constructor builds the chart with one axis of each kind and no
 * series. showResult then does one of two things: if the existing series' object names match the
 * probes' names in order, it refills them in place; otherwise it replaces them all. It then sets
 * both axis ranges from the readings. DrawnPoints thins a long series so that each replace() gets
 * at most about 2 × kDrawnPairs points.
 */
#include "ImportPreviewChart.h"

#include <QChart>
#include <QFont>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ChartSetup.h"
#include "LocalNumbers.h"

namespace {

QFont ChartFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void StyleAxis(QAbstractAxis& axis, const QString& title) {
    axis.setTitleText(title);
    axis.setTitleFont(ChartFont(11, true));
    axis.setLabelsFont(ChartFont(11, false));
    axis.setGridLineColor(QColor(220, 220, 220));
}

// The points drawn for a probe: every reading of a short series; of a long one the lowest and
// the highest reading of each stretch, in the order of their times.
QList<QPointF> DrawnPoints(const ImportedProbe& p) {
    const std::size_t n = p.values.size();
    QList<QPointF> points;
    // Times are in seconds and the axis is in minutes, hence the division by 60.
    const auto add = [&](std::size_t j) { points.append(QPointF(p.times[j] / 60, p.values[j])); };
    // Up to 2 × kDrawnPairs = 1000 readings are drawn as they are, since thinning to a low and a
    // high per stretch would give no fewer points.
    if (n <= 2 * static_cast<std::size_t>(ImportPreviewChart::kDrawnPairs)) {
        points.reserve(static_cast<qsizetype>(n));
        for (std::size_t j = 0; j < n; ++j)
            add(j);
        return points;
    }
    // The stretch length is rounded up so that at most kDrawnPairs stretches cover all n readings.
    // For example, n = 1001 gives a stretch of 3 and 334 stretches, and n = 2500 gives a stretch
    // of 5 and 500 stretches.
    const std::size_t stretch = (n + ImportPreviewChart::kDrawnPairs - 1) / ImportPreviewChart::kDrawnPairs;
    points.reserve(2 * ImportPreviewChart::kDrawnPairs);
    for (std::size_t start = 0; start < n; start += stretch) {
        const auto first = p.values.begin() + static_cast<std::ptrdiff_t>(start);
        // The last stretch may be shorter; min(n, …) keeps it inside the series.
        const auto last = p.values.begin() + static_cast<std::ptrdiff_t>(std::min(n, start + stretch));
        // On ties minmax_element gives the first lowest and the last highest reading, so the two
        // differ whenever the stretch holds more than one reading.
        const auto [lo, hi] = std::minmax_element(first, last);
        const auto a = static_cast<std::size_t>(lo - p.values.begin());
        const auto b = static_cast<std::size_t>(hi - p.values.begin());
        // The two indices are added in time order so that the line never runs backwards; only a
        // stretch of one reading gives a single point.
        add(std::min(a, b));
        if (a != b) add(std::max(a, b));
    }
    return points;
}

}  // namespace

// Starts with fixed ranges of 0–10 mg/l and 0–60 min, which showResult replaces once a result
// arrives.
ImportPreviewChart::ImportPreviewChart(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("ChartImport"));
    auto* chart = new QChart;
    chart->setObjectName(QStringLiteral("ChartImport"));
    chart->setBackgroundVisible(false);
    chart->setDropShadowEnabled(false);
    chart->setMargins(QMargins(0, 4, 12, 4));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setLocalizeNumbers(true);
    // Numbers follow the default locale, for example with a decimal comma, but without group
    // separators, so 1000 min reads 1000 rather than 1.000.
    QLocale numbers;
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    chart->setLocale(numbers);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(ChartFont(11, false));

    auto* left = new QValueAxis;
    left->setObjectName(QStringLiteral("LeftAxis"));
    StyleAxis(*left, QStringLiteral("O2 [mg/l]"));
    left->setRange(0, 10);
    chart->addAxis(left, Qt::AlignLeft);
    // Minutes, which a log of more than a day does not wrap around as a time of day would.
    auto* bottom = new QValueAxis;
    bottom->setObjectName(QStringLiteral("TimeAxis"));
    StyleAxis(*bottom, QStringLiteral("Zeit [min]"));
    bottom->setRange(0, 60);
    chart->addAxis(bottom, Qt::AlignBottom);

    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::white);
    setMinimumSize(240, 160);
}

void ImportPreviewChart::showResult(const ImportResult* result) {
    QChart* c = chart();
    // A missing or failed result removes the lines but leaves both axes with their last ranges.
    if (!result || !result->ok()) {
        c->removeAllSeries();
        return;
    }
    // The series of the same probes take their new points; others are made anew.
    QList<QAbstractSeries*> series = c->series();
    // Series are reused only when their count and every name match in order, so a probe keeps its
    // line and legend entry when only a setting changes.
    bool same = series.size() == static_cast<qsizetype>(result->probes.size());
    for (qsizetype k = 0; same && k < series.size(); ++k)
        same = series[k]->objectName() == FromUtf8View(result->probes[static_cast<std::size_t>(k)].name);
    // These are the constructor's two axes, the only vertical and horizontal ones the chart has.
    auto* left = qobject_cast<QValueAxis*>(c->axes(Qt::Vertical).value(0));
    auto* bottom = qobject_cast<QValueAxis*>(c->axes(Qt::Horizontal).value(0));
    if (!same) {
        c->removeAllSeries();
        series.clear();
        for (const ImportedProbe& p : result->probes) {
            auto* line = new QLineSeries;
            line->setObjectName(FromUtf8View(p.name));
            line->setName(ChartText(line->objectName()));
            c->addSeries(line);
            line->attachAxis(left);
            line->attachAxis(bottom);
            series.append(line);
        }
    }
    double tMax = 0;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (std::size_t k = 0; k < result->probes.size(); ++k) {
        const ImportedProbe& p = result->probes[k];
        // After the branch above, series holds one line per probe in probe order, which keeps this
        // index and cast in step with the probes.
        auto* line = static_cast<QLineSeries*>(series[static_cast<qsizetype>(k)]);
        const QList<QPointF> points = DrawnPoints(p);
        // Short series show their readings as points on the line.
        line->setPointsVisible(points.size() <= 200);
        line->replace(points);
        // The last time is taken as the latest. lo and hi come from all readings, which equal the
        // drawn extremes because every stretch keeps its lowest and highest.
        tMax = std::max(tMax, p.times.back());
        const auto [vMin, vMax] = std::minmax_element(p.values.begin(), p.values.end());
        lo = std::min(lo, *vMin);
        hi = std::max(hi, *vMax);
    }
    // tMax is still in seconds here: from 600 s (10 min) on, the labels drop their decimal, while
    // shorter logs show one, e.g. 5.0.
    SetNiceRange(*bottom, 0, tMax / 60);
    bottom->setLabelFormat(tMax >= 600 ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    // The oxygen axis always includes 0, and reaches below it only when a reading is negative.
    SetNiceRange(*left, std::min(0.0, lo), hi);
}

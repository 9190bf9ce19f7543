#include "TestCharts.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "ChartPicture.h"
#include "ChartSetup.h"
#include "Evaluate.h"
#include "ProbeReadings.h"
#include "ResidualBars.h"

namespace {

const QString kProbesChart = QStringLiteral("ChartSonden");

// Steps of the residual chart's axes: the chart is about a third of the window's width and a
// quarter of its height at the frame's designed size, where more labels would be cut to "...".
constexpr int kResidualTimeSteps = 3;
constexpr int kResidualValueSteps = 3;
// The residual chart shows at most this many bars: of a longer range, each run of readings shows its
// largest residual, which keeps the envelope that the bars draw (many bars to a pixel otherwise).
constexpr int kMaxResidualBars = 2000;
const QString kKla20Chart = QStringLiteral("ChartKla20");

QString CurveName(std::size_t index) {
    return QStringLiteral("Kurve%1").arg(index + 1);
}

// A drawing item of a chart by its class (the items are the chart's graphics children, not its
// QObject children).
template <class Item>
Item* ItemOf(const QChart& chart) {
    for (QGraphicsItem* item : chart.childItems())
        if (auto* found = dynamic_cast<Item*>(item)) return found;
    return nullptr;
}

ProbeReadings* ReadingsOf(const QChart& chart) {
    return ItemOf<ProbeReadings>(chart);
}

// The fitted curve over the probe's range, at its readings; also that of a fit that did not
// converge, which gives the test no result.
QList<QPointF> CurveOf(const ProbeSeries& p, const ProbeEvaluation& e) {
    QList<QPointF> curve;
    if (!e.fit) return curve;
    const double start = p.TimeOf(static_cast<std::size_t>(p.from - 1));
    // A smooth curve needs no more than about 200 points, however long the series.
    const int step = std::max(1, (p.to - p.from + 1) / 200);
    for (int j = p.from - 1; j < p.to; j += step) {
        const double t = p.TimeOf(static_cast<std::size_t>(j));
        curve.append(QPointF(TimeAxisValue(t), FittedConcentration(e.values, t - start)));
    }
    const double last = p.TimeOf(static_cast<std::size_t>(p.to - 1));
    if (curve.isEmpty() || curve.last().x() != TimeAxisValue(last))
        curve.append(QPointF(TimeAxisValue(last), FittedConcentration(e.values, last - start)));
    return curve;
}

// The pen of a probe's curve: darker than its readings, so that the curve shows on top of them;
// dashed for a fit that gives the test no result.
QPen CurvePen(std::size_t index, const ProbeEvaluation* e) {
    QPen pen(ProbeColor(index).darker(170));
    pen.setWidth(2);
    if (e && e->fit && !e->valid) pen.setStyle(Qt::DashLine);
    return pen;
}

// Sets a curve's points and pen for the probe's evaluation.
void ShowCurve(QLineSeries& curve, std::size_t index, const ProbeSeries& p, const ProbeEvaluation* e,
               bool shown) {
    const QPen pen = CurvePen(index, e);
    if (curve.pen() != pen) curve.setPen(pen);
    // A hidden probe's curve is empty rather than hidden, so that its legend entry stays.
    curve.replace(shown && e ? CurveOf(p, *e) : QList<QPointF>());
}

// The axes hold every drawn probe's readings and curve.
void FitProbesAxes(QChart& chart) {
    const std::optional<QPointF> extent = ReadingsOf(chart)->extent();
    // The axis values are seconds from the start.
    SetTimeAxisRange(*TimeAxis(chart), 0, extent ? extent->x() : 60);
    // A reading below 0 (a probe's offset) is drawn too.
    SetNiceRange(*LeftAxis(chart), ReadingsOf(chart)->lowest().value_or(0.0), extent ? extent->y() : 10);
}

// The legend entry of a probe in its colour, greyed while the probe is hidden.
void ShowLegendEntry(QChart& chart, std::size_t index, bool shown) {
    QLineSeries* curve = ProbeCurve(chart, index);
    const QColor color = ProbeColor(index);
    for (QLegendMarker* marker : chart.legend()->markers(curve)) {
        marker->setVisible(true);
        marker->setLabelBrush(shown ? QBrush(Qt::black) : QBrush(QColor(170, 170, 170)));
        marker->setBrush(shown ? QBrush(color) : QBrush(QColor(225, 225, 225)));
        marker->setPen(shown ? QPen(color.darker(170)) : QPen(QColor(200, 200, 200)));
    }
}

QValueAxis* NewValueAxis(const QString& title) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    axis->setLabelsFont(f);
    f.setBold(true);
    axis->setTitleFont(f);
    axis->setLabelsBrush(Qt::black);
    axis->setGridLineColor(QColor(220, 220, 220));
    return axis;
}

}  // namespace

QColor ProbeColor(std::size_t index) {
    static const QColor kColors[] = {QColor(31, 119, 180),  QColor(214, 39, 40),   QColor(44, 160, 44),
                                     QColor(255, 127, 14),  QColor(148, 103, 189), QColor(140, 86, 75),
                                     QColor(227, 119, 194), QColor(23, 190, 207),  QColor(188, 189, 34),
                                     QColor(90, 90, 90)};
    constexpr std::size_t n = std::size(kColors);
    const QColor c = kColors[index % n];
    return index / n % 2 ? c.darker(150) : c;
}

QChart* CreateProbesChart() {
    // The fit chart's frame (time axis, O2 axis, fonts) without its two series.
    QChart* chart = CreateFitChart();
    for (QAbstractSeries* s : chart->series()) {
        chart->removeSeries(s);
        delete s;
    }
    chart->setObjectName(kProbesChart);
    chart->setTitle(QStringLiteral("Messreihen und Ausgleichsfunktionen der Sonden"));
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    chart->legend()->setFont(f);
    new ProbeReadings(chart);
    return chart;
}

QLineSeries* ProbeCurve(const QChart& chart, std::size_t index) {
    return qobject_cast<QLineSeries*>(FindSeries(chart, CurveName(index)));
}

void ShowProbes(QChart& chart, const MultiProbeTest& test, const TestEvaluation& evaluation,
                const std::vector<bool>& shown) {
    const std::size_t n = test.probes.size();
    // One curve series per probe, in the order of the test.
    std::size_t have = 0;
    while (ProbeCurve(chart, have))
        ++have;
    for (std::size_t i = n; i < have; ++i) {
        QLineSeries* s = ProbeCurve(chart, i);
        chart.removeSeries(s);
        delete s;
    }
    for (std::size_t i = have; i < n; ++i) {
        auto* curve = new QLineSeries;
        curve->setObjectName(CurveName(i));
        curve->setPen(CurvePen(i, nullptr));
        chart.addSeries(curve);
        curve->attachAxis(TimeAxis(chart));
        curve->attachAxis(LeftAxis(chart));
    }
    std::vector<ProbeReadings::Probe> readings;
    for (std::size_t i = 0; i < n; ++i) {
        const bool visible = shown.size() <= i || shown[i];
        const ProbeSeries& p = test.probes[i];
        QLineSeries* curve = ProbeCurve(chart, i);
        curve->setName(ChartText(p.included
                                     ? QString::fromStdString(p.name)
                                     : QString::fromStdString(p.name) + QStringLiteral(" (ausgeschl.)")));
        ShowCurve(*curve, i, p, i < evaluation.probes.size() ? &evaluation.probes[i] : nullptr, visible);
        ShowLegendEntry(chart, i, visible);
        readings.push_back(ProbeReadings::ProbeOf(p, ProbeColor(i), visible));
    }
    ReadingsOf(chart)->setProbes(std::move(readings));
    FitProbesAxes(chart);
}

void ShowProbe(QChart& chart, const MultiProbeTest& test, const TestEvaluation& evaluation,
               std::size_t index) {
    QLineSeries* curve = ProbeCurve(chart, index);
    ProbeReadings* readings = ReadingsOf(chart);
    if (!curve || index >= test.probes.size() || index >= readings->probes().size()) return;
    const ProbeSeries& p = test.probes[index];
    const bool shown = readings->probes()[index].shown;
    ShowCurve(*curve, index, p, index < evaluation.probes.size() ? &evaluation.probes[index] : nullptr,
              shown);
    readings->setProbe(index, ProbeReadings::ProbeOf(p, ProbeColor(index), shown));
}

void ShowProbeInChart(QChart& chart, const MultiProbeTest& test, const TestEvaluation& evaluation,
                      std::size_t index, bool shown) {
    if (!ProbeCurve(chart, index)) return;
    ReadingsOf(chart)->setShown(index, shown);
    ShowProbe(chart, test, evaluation, index);
    ShowLegendEntry(chart, index, shown);
    FitProbesAxes(chart);
}

QChart* CreateKla20Chart() {
    QChart* chart = CreateFitChart();
    for (QAbstractSeries* s : chart->series()) {
        chart->removeSeries(s);
        delete s;
    }
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setObjectName(kKla20Chart);
    chart->setTitle(QStringLiteral("α·kLa20 der Sonden"));
    auto* bottom = new QCategoryAxis;
    bottom->setObjectName(QStringLiteral("ProbeAxis"));
    bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    bottom->setLabelsFont(f);
    bottom->setLabelsBrush(Qt::black);
    bottom->setGridLineVisible(false);
    // Serial numbers differ in their last digits: a name stands whole, never cut to "...".
    bottom->setTruncateLabels(false);
    chart->addAxis(bottom, Qt::AlignBottom);
    QValueAxis* left = NewValueAxis(QStringLiteral("α·kLa20 [1/h]"));
    left->setObjectName(QStringLiteral("LeftAxis"));
    chart->addAxis(left, Qt::AlignLeft);

    // The band of the mean's interval below the probes' bars.
    auto* upper = new QLineSeries(chart);
    auto* lower = new QLineSeries(chart);
    auto* band = new QAreaSeries(upper, lower);
    band->setObjectName(QStringLiteral("Vertrauensbereich"));
    band->setColor(QColor(120, 150, 200, 60));
    band->setBorderColor(QColor(120, 150, 200, 120));
    auto* mean = new QLineSeries;
    mean->setObjectName(QStringLiteral("Mittel"));
    QPen meanPen(QColor(40, 40, 40));
    meanPen.setWidth(2);
    meanPen.setStyle(Qt::DashLine);
    mean->setPen(meanPen);
    auto* bars = new QLineSeries;
    bars->setObjectName(QStringLiteral("Vertrauensbereiche"));
    bars->setPen(Qt::NoPen);
    auto* dots = new QScatterSeries;
    dots->setObjectName(QStringLiteral("Kla20"));
    dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    dots->setMarkerSize(10);
    dots->setBorderColor(Qt::black);
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(band), static_cast<QAbstractSeries*>(mean),
                               static_cast<QAbstractSeries*>(bars), static_cast<QAbstractSeries*>(dots)}) {
        chart->addSeries(s);
        s->attachAxis(bottom);
        s->attachAxis(left);
    }
    return chart;
}

void ShowKla20(QChart& chart, const MultiProbeTest& test, const TestEvaluation& evaluation) {
    auto* bottom = qobject_cast<QCategoryAxis*>(chart.axes(Qt::Horizontal).value(0));
    QValueAxis* left = LeftAxis(chart);
    auto* dots = qobject_cast<QScatterSeries*>(FindSeries(chart, QStringLiteral("Kla20")));
    auto* mean = qobject_cast<QLineSeries*>(FindSeries(chart, QStringLiteral("Mittel")));
    QAreaSeries* band = nullptr;
    for (QAbstractSeries* s : chart.series())
        if (s->objectName() == QLatin1String("Vertrauensbereich")) band = qobject_cast<QAreaSeries*>(s);
    if (!bottom || !left || !dots || !mean || !band) return;

    const std::size_t n = test.probes.size();
    const double xMin = -0.5;
    const double xMax = std::max<double>(1, static_cast<double>(n)) - 0.5;
    // The probes' names under their places (a category label must be unique: a repeated name gets
    // invisible blanks); the axis is laid out anew only when they change.
    QStringList labels;
    for (const ProbeSeries& p : test.probes) {
        QString label = ChartText(QString::fromStdString(p.name));
        while (labels.contains(label))
            label += QChar(0x200B);
        labels.append(label);
    }
    if (bottom->categoriesLabels() != labels || bottom->min() != xMin || bottom->max() != xMax) {
        for (const QString& label : bottom->categoriesLabels())
            bottom->remove(label);
        bottom->setStartValue(xMin);
        for (qsizetype i = 0; i < labels.size(); ++i)
            bottom->append(labels[i], static_cast<double>(i) + 0.5);
        bottom->setRange(xMin, xMax);
    }
    // Names stand upright when they would not fit side by side.
    std::size_t longest = 0;
    for (const ProbeSeries& p : test.probes)
        longest = std::max(longest, static_cast<std::size_t>(QString::fromStdString(p.name).size()));
    const int angle = n * std::max<std::size_t>(longest, 2) > 30 ? -90 : 0;
    if (bottom->labelsAngle() != angle) bottom->setLabelsAngle(angle);

    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    QList<QPointF> points;
    QList<QPointF> bars;
    // Every probe's point and interval bar; the bars are drawn as separate thin series below.
    std::vector<std::pair<QList<QPointF>, QColor>> intervals;
    for (std::size_t i = 0; i < n && i < evaluation.probes.size(); ++i) {
        const ProbeEvaluation& e = evaluation.probes[i];
        if (!e.valid || !e.q.kLa20) continue;
        const double x = static_cast<double>(i);
        const double k = *e.q.kLa20;
        points.append(QPointF(x, k));
        lo = std::min(lo, k);
        hi = std::max(hi, k);
        if (const auto& u = e.uncertainties.KLA20) {
            const double a = k - u->halfWidth;
            const double b = k + u->halfWidth;
            intervals.push_back({{QPointF(x - 0.12, a), QPointF(x + 0.12, a), QPointF(x, a), QPointF(x, b),
                                  QPointF(x - 0.12, b), QPointF(x + 0.12, b)},
                                 ProbeColor(i)});
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        }
    }
    dots->replace(points);
    // Each point in its probe's colour.
    for (qsizetype j = 0; j < points.size(); ++j) {
        const auto i = static_cast<std::size_t>(std::lround(points[j].x()));
        dots->setPointConfiguration(j, QXYSeries::PointConfiguration::Color, ProbeColor(i));
    }

    // One thin series per interval bar, kept from the last call where possible.
    QList<QLineSeries*> barSeries;
    for (QAbstractSeries* s : chart.series())
        if (s->objectName() == QLatin1String("Vertrauensbalken"))
            barSeries.append(qobject_cast<QLineSeries*>(s));
    while (barSeries.size() > static_cast<qsizetype>(intervals.size())) {
        QLineSeries* s = barSeries.takeLast();
        chart.removeSeries(s);
        delete s;
    }
    while (barSeries.size() < static_cast<qsizetype>(intervals.size())) {
        auto* s = new QLineSeries;
        s->setObjectName(QStringLiteral("Vertrauensbalken"));
        chart.addSeries(s);
        s->attachAxis(bottom);
        s->attachAxis(left);
        barSeries.append(s);
    }
    for (std::size_t b = 0; b < intervals.size(); ++b) {
        QLineSeries* s = barSeries[static_cast<qsizetype>(b)];
        QPen pen(intervals[b].second);
        pen.setWidth(2);
        s->setPen(pen);
        s->replace(intervals[b].first);
    }

    const TestSummary& sum = evaluation.summary;
    if (sum.kLa20Mean) {
        mean->replace({QPointF(xMin, *sum.kLa20Mean), QPointF(xMax, *sum.kLa20Mean)});
        lo = std::min(lo, *sum.kLa20Mean);
        hi = std::max(hi, *sum.kLa20Mean);
    } else {
        mean->clear();
    }
    if (sum.kLa20Ci95) {
        band->upperSeries()->replace(
            {QPointF(xMin, sum.kLa20Ci95->second), QPointF(xMax, sum.kLa20Ci95->second)});
        band->lowerSeries()->replace(
            {QPointF(xMin, sum.kLa20Ci95->first), QPointF(xMax, sum.kLa20Ci95->first)});
        lo = std::min(lo, sum.kLa20Ci95->first);
        hi = std::max(hi, sum.kLa20Ci95->second);
    } else {
        band->upperSeries()->clear();
        band->lowerSeries()->clear();
    }
    // The area series draws from its line series only when they change with it.
    band->setVisible(sum.kLa20Ci95.has_value());
    if (std::isfinite(lo)) {
        const double pad = std::max((hi - lo) * 0.1, 0.05 * std::abs(hi));
        SetNiceRange(*left, std::max(0.0, lo - pad), hi + pad);
    } else {
        SetNiceRange(*left, 0, 10);
    }
}

void ShowProbeResiduals(QChart& residualChart, const ProbeSeries& probe, const ProbeEvaluation& evaluation,
                        const QColor& color) {
    QXYSeries* bars = FindSeries(residualChart, QStringLiteral("SeriesR"));
    QList<QPointF> residuals;
    double spread = 0;
    if (evaluation.fit) {
        const double start = probe.TimeOf(static_cast<std::size_t>(probe.from - 1));
        const int count = probe.to - probe.from + 1;
        const int run = (count + kMaxResidualBars - 1) / kMaxResidualBars;
        residuals.reserve(std::min(count, kMaxResidualBars));
        for (int j = probe.from - 1; j < probe.to; ++j) {
            const double t = probe.TimeOf(static_cast<std::size_t>(j));
            const double r =
                probe.values[static_cast<std::size_t>(j)] - FittedConcentration(evaluation.values, t - start);
            const QPointF point(TimeAxisValue(t), r);
            if ((j - probe.from + 1) % run == 0)
                residuals.append(point);
            else if (std::abs(r) > std::abs(residuals.last().y()))
                residuals.last() = point;
            spread = std::max(spread, std::abs(r));
        }
        // The chart shares its row with the kLa20 chart: fewer labels, which stay readable.
        SetTimeAxisRange(*TimeAxis(residualChart), probe.TimeOf(static_cast<std::size_t>(probe.from - 1)),
                         probe.TimeOf(static_cast<std::size_t>(probe.to - 1)), kResidualTimeSteps);
    }
    bars->replace(residuals);
    bars->setProperty("barWidth", MarkerSizeForSpan(probe.to - probe.from) - 1);
    if (auto* painter = ItemOf<ResidualBars>(residualChart)) painter->setColor(color);
    if (!(spread > 0)) spread = 0.01;
    SetNiceRange(*LeftAxis(residualChart), -spread, spread, kResidualValueSteps);
}

QImage RenderTestChart(const MultiProbeTest& test, const TestEvaluation& evaluation,
                       const std::vector<bool>& shown, const QString& chartName, const QSize& size) {
    if (size.isEmpty()) return {};
    if (chartName == kProbesChart) {
        QChart* chart = CreateProbesChart();
        ShowProbes(*chart, test, evaluation, shown);
        return RenderChartOffscreen(chart, size);
    }
    if (chartName == kKla20Chart) {
        QChart* chart = CreateKla20Chart();
        ShowKla20(*chart, test, evaluation);
        return RenderChartOffscreen(chart, size);
    }
    return {};
}

/*
 * Builds the three charts of the document window (raw series, fit and residuals) from shared
 * helpers that fix fonts, margins, number locale and axis styling, and sets, copies and finds
 * their axes. Time axes are category axes: SetTimeAxisRange computes their labels and
 * ApplyTimeAxis writes them, skipping the write when nothing changed. Value axes get round ranges
 * through NiceStep. FindSeries, LeftAxis, RawBottomAxis and TimeAxis locate parts by objectName
 * and axis position, and CopyChartContent uses them to carry points and axis settings from one
 * chart to a fresh one of the same kind. AlignPlotAreas keeps two charts' left plot edges level
 * through their plotAreaChanged signals.
 */
#include "ChartSetup.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ResidualBars.h"

namespace {

// The size is set in pixels rather than points, so text keeps the same pixel size on screen and in
// off-screen pictures.
QFont ChartFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QChart* NewChart(const QString& name, const QString& title) {
    auto* chart = new QChart;
    chart->setObjectName(name);
    chart->setTitle(title);
    chart->setTitleFont(ChartFont(13, true));
    chart->setTitleBrush(Qt::black);
    chart->legend()->hide();
    // The view behind the chart is white; a chart background of its own would only be painted twice.
    chart->setBackgroundVisible(false);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setMargins(QMargins(0, 4, 12, 4));
    // Numbers follow the user's locale (its decimal separator), but group separators are dropped,
    // so a label such as 1200 shows no thousands mark.
    chart->setLocalizeNumbers(true);
    QLocale numbers;
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    chart->setLocale(numbers);
    chart->setAnimationOptions(QChart::NoAnimation);
    // With no layout margins, only the chart margins set above lie between the chart's edge and
    // its plot area and titles.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    return chart;
}

void StyleAxis(QAbstractAxis& axis, const QString& title) {
    axis.setTitleText(title);
    axis.setTitleFont(ChartFont(11, true));
    axis.setLabelsFont(ChartFont(11, false));
    axis.setLabelsBrush(Qt::black);
    axis.setGridLineColor(QColor(220, 220, 220));
}

QValueAxis* NewLeftAxis(QChart& chart) {
    auto* axis = new QValueAxis;
    axis->setObjectName(QStringLiteral("LeftAxis"));
    StyleAxis(*axis, QStringLiteral("O2 [mg/l]"));
    axis->setMinorTickCount(4);
    axis->setMinorGridLineVisible(false);
    // A start range of 0 … 10 mg/l, for a chart that has no data yet.
    axis->setRange(0, 10);
    chart.addAxis(axis, Qt::AlignLeft);
    return axis;
}

QCategoryAxis* NewTimeAxis(QChart& chart) {
    auto* axis = new QCategoryAxis;
    axis->setObjectName(QStringLiteral("TimeAxis"));
    StyleAxis(*axis, QStringLiteral("Zeit [HH:MM]"));
    // Each label stands at its time, under its grid line.
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart.addAxis(axis, Qt::AlignBottom);
    // A start range of 0 … 60 s: a short span, so MM:SS labels at steps of 10 s, from 00:00 to
    // 01:00.
    SetTimeAxisRange(*axis, 0, 60);
    return axis;
}

QScatterSeries* NewPointSeries(const QString& name, const QColor& color) {
    auto* s = new QScatterSeries;
    s->setObjectName(name);
    s->setName(name);
    s->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    s->setColor(color);
    s->setBorderColor(color.darker(150));
    s->setMarkerSize(9);
    return s;
}

// Rounds up to 1, 2, 2.5, 5 or 10 times a power of ten: rough 3.7 gives 5, rough 0.037 gives 0.05,
// rough 13 gives 20. rough must be positive for log10 to give a finite magnitude.
double NiceStep(double rough) {
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double f = rough / magnitude;
    const double nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 2.5 ? 2.5 : f <= 5 ? 5 : 10;
    return nice * magnitude;
}

// One label of a time axis and the value it stands at.
struct TimeAxisLabel {
    QString text;
    double value;
};

// Gives a time axis its labels, range and title. Most range keystrokes keep them: the axis is
// then left alone, since every relabelling lays the chart out anew.
void ApplyTimeAxis(QCategoryAxis& axis, double start, const QList<TimeAxisLabel>& labels, double end,
                   const QString& title) {
    const QStringList current = axis.categoriesLabels();
    // The range, title and each label's text and end value must all match for the axis to be left
    // as it is.
    bool same = axis.startValue() == start && axis.min() == start && axis.max() == end &&
                current.size() == labels.size() && axis.titleText() == title;
    for (qsizetype i = 0; same && i < labels.size(); ++i)
        same = current[i] == labels[i].text && axis.endValue(current[i]) == labels[i].value;
    if (same) return;
    // A category axis holds each label text once, so all old labels go before the new ones are
    // appended.
    for (const QString& label : current)
        axis.remove(label);
    // The first category runs from the start value to the first label's value; each further one
    // from the previous label's value to its own.
    axis.setStartValue(start);
    for (const TimeAxisLabel& label : labels)
        axis.append(label.text, label.value);
    axis.setRange(start, end);
    axis.setTitleText(title);
}

}  // namespace

// Example: t0 = 100, t1 = 3100 is a span of 3000 s, not short; 1, 2 and 5 minutes give 50, 25 and
// 10 steps, 10 minutes gives 5, so the step is 600. lo = 0, hi = 3600, margin = 90; labels 00:00,
// 00:10 … 01:00 at 0 … 3600, range −90 … 3690.
void SetTimeAxisRange(QCategoryAxis& axis, double t0, double t1, int maxSteps) {
    // At most maxSteps steps across the axis: whole seconds for a span below ten minutes, whole
    // minutes above.
    static const int kStepsSeconds[] = {10, 15, 20, 30, 60, 120};
    static const int kStepsMinutes[] = {1, 2, 5, 10, 15, 20, 30, 60, 120, 180, 240, 360, 720, 1440};
    const double span = std::max(0.0, t1 - t0);
    const bool short_ = span < 600;
    // Used when no step in the lists is coarse enough for maxSteps.
    int step = short_ ? 120 : 1440 * 60;
    for (int s : kStepsSeconds)
        if (short_ && span / s <= maxSteps) {
            step = s;
            break;
        }
    for (int m : kStepsMinutes)
        if (!short_ && span / (m * 60) <= maxSteps) {
            step = m * 60;
            break;
        }
    const double lo = std::floor(t0 / step) * step;
    double hi = std::ceil(t1 / step) * step;
    // Needed when t0 and t1 fall on the same step boundary, e.g. both 0: lo = hi = 0 would leave
    // an empty axis, so one step is added.
    if (hi <= lo) hi = lo + step;
    const double margin = (hi - lo) * PlotMarginShare;

    QList<TimeAxisLabel> labels;
    // The half step of slack keeps the label at hi when adding up t leaves it a little above hi.
    for (double t = lo; t <= hi + step / 2.0; t += step) {
        // Elapsed time: hours may pass 24 and minutes 60.
        const long long whole = std::llround(std::abs(t));
        // Short spans read minutes and seconds (75 s gives "01:15"); long ones hours and minutes
        // (5400 s gives "01:30", 90000 s gives "25:00").
        const long long first = short_ ? whole / 60 : whole / 3600;
        const long long second = short_ ? whole % 60 : whole / 60 % 60;
        labels.append(
            {QString::asprintf("%s%02lld:%02lld", t < 0 ? "-" : "", first, second), TimeAxisValue(t)});
    }
    ApplyTimeAxis(axis, TimeAxisValue(lo - margin), labels, TimeAxisValue(hi + margin),
                  short_ ? QStringLiteral("Zeit [MM:SS]") : QStringLiteral("Zeit [HH:MM]"));
}

// The labels and their end values are read from the source axis and passed through ApplyTimeAxis,
// so an unchanged target is left alone.
void CopyTimeAxis(QCategoryAxis& from, QCategoryAxis& to) {
    QList<TimeAxisLabel> labels;
    for (const QString& label : from.categoriesLabels())
        labels.append({label, from.endValue(label)});
    ApplyTimeAxis(to, from.startValue(), labels, from.max(), from.titleText());
}

// Example: lo 2.3, hi 8.9, steps 5: the rough step 1.32 becomes 2, the range 2 … 10 and the tick
// count 5. Non-finite bounds leave the axis as it was.
void SetNiceRange(QValueAxis& axis, double lo, double hi, int steps) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) return;
    if (hi < lo) std::swap(lo, hi);
    // A range with no width is widened by 10 % of |hi|, at least 0.1 each way: 5 … 5 becomes 4.5 …
    // 5.5, 0 … 0 becomes −0.1 … 0.1.
    if (hi - lo < 1e-9) {
        const double pad = std::max(std::abs(hi) * 0.1, 0.1);
        lo -= pad;
        hi += pad;
    }
    const double step = NiceStep((hi - lo) / steps);
    const double niceLo = std::floor(lo / step) * step;
    const double niceHi = std::ceil(hi / step) * step;
    axis.setRange(niceLo, niceHi);
    // lround absorbs floating-point error in the count of steps.
    axis.setTickCount(static_cast<int>(std::lround((niceHi - niceLo) / step)) + 1);
}

void SetRangeFromZero(QValueAxis& axis, double max) {
    // Ticks at round numbers from 0, whatever the exact maximum.
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(0);
    const double interval = NiceStep(max / 6);
    const double margin = max * PlotMarginShare;
    // Range and interval change in the order that never lays out more ticks than either needs.
    if (interval > axis.tickInterval()) {
        axis.setTickInterval(interval);
        axis.setRange(-margin, max + margin);
    } else {
        axis.setRange(-margin, max + margin);
        axis.setTickInterval(interval);
    }
}

// The raw chart's x axis is a plain value axis in seconds, labelled without decimals, unlike the
// time axes of the other two charts.
QChart* CreateRawChart() {
    QChart* chart = NewChart(QStringLiteral("ChartM"), QStringLiteral("Messreihe"));
    auto* bottom = new QValueAxis;
    bottom->setObjectName(QStringLiteral("RawBottomAxis"));
    StyleAxis(*bottom, QStringLiteral("Messzeit [Sek.]"));
    bottom->setLabelFormat(QStringLiteral("%.0f"));
    SetRangeFromZero(*bottom, 60);
    chart->addAxis(bottom, Qt::AlignBottom);
    QValueAxis* left = NewLeftAxis(*chart);
    QScatterSeries* series = NewPointSeries(QStringLiteral("SeriesM"), QColor(220, 0, 0));
    chart->addSeries(series);
    series->attachAxis(bottom);
    series->attachAxis(left);
    return chart;
}

QChart* CreateFitChart() {
    QChart* chart = NewChart(QStringLiteral("ChartF"), QStringLiteral("Messreihe und Ausgleichsfunktion"));
    QCategoryAxis* bottom = NewTimeAxis(*chart);
    QValueAxis* left = NewLeftAxis(*chart);
    QScatterSeries* points = NewPointSeries(QStringLiteral("SeriesM1"), QColor(0, 0, 255));
    auto* curve = new QLineSeries;
    curve->setObjectName(QStringLiteral("SeriesF"));
    curve->setName(QStringLiteral("SeriesF"));
    QPen pen(QColor(0, 0, 160));
    pen.setWidth(2);
    curve->setPen(pen);
    // attachAxis works only on a series already in the chart, so each series is added before it is
    // attached to the two axes.
    for (QXYSeries* s : {static_cast<QXYSeries*>(points), static_cast<QXYSeries*>(curve)}) {
        chart->addSeries(s);
        s->attachAxis(bottom);
        s->attachAxis(left);
    }
    return chart;
}

QChart* CreateResidualChart() {
    QChart* chart = NewChart(QStringLiteral("ChartR"), QStringLiteral("Residuen"));
    QCategoryAxis* bottom = NewTimeAxis(*chart);
    QValueAxis* left = NewLeftAxis(*chart);
    // A symmetric start range around 0, where residuals lie.
    left->setRange(-0.1, 0.1);
    auto* residuals = new QLineSeries;
    residuals->setObjectName(QStringLiteral("SeriesR"));
    residuals->setName(QStringLiteral("SeriesR"));
    // With no pen the series draws nothing itself; ResidualBars paints its points, taking the
    // width from "barWidth".
    residuals->setPen(Qt::NoPen);
    residuals->setProperty("barWidth", 4);
    chart->addSeries(residuals);
    residuals->attachAxis(bottom);
    residuals->attachAxis(left);
    // Guide lines at ±2·s (s the standard error of the fit): about 95 % of random residuals lie
    // between them.
    QPen guidePen(QColor(192, 0, 0));
    guidePen.setWidth(1);
    guidePen.setStyle(Qt::DashLine);
    for (const QString& name : {QStringLiteral("ResidualGuideUpper"), QStringLiteral("ResidualGuideLower")}) {
        auto* guide = new QLineSeries;
        guide->setObjectName(name);
        guide->setName(name);
        guide->setPen(guidePen);
        chart->addSeries(guide);
        guide->attachAxis(bottom);
        guide->attachAxis(left);
    }
    // The bars are made last, since their constructor connects to the axes already attached to the
    // series; the chart is their parent.
    new ResidualBars(chart, residuals);
    return chart;
}

QChartView* NewChartView(QChart* chart, QWidget* parent) {
    auto* view = new QChartView(chart, parent);
    view->setObjectName(chart->objectName());
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setBackgroundBrush(Qt::white);
    // Only the plain white background is cached; the chart is drawn afresh.
    view->setCacheMode(QGraphicsView::CacheBackground);
    view->setMinimumSize(200, 120);
    return view;
}

// Example: natural left edges of 40 and 55 px give a left margin of 15 to the first chart and 0 to
// the second. Setting a margin moves the plot area and fires plotAreaChanged again; the recomputed
// margins are then equal, so the check below ends the round.
void AlignPlotAreas(QChart& a, QChart& b) {
    auto align = [&a, &b] {
        // The plot area's left edge without the extra margin that aligning added.
        const double naturalA = a.plotArea().left() - a.margins().left();
        const double naturalB = b.plotArea().left() - b.margins().left();
        const double left = std::max(naturalA, naturalB);
        for (auto [chart, natural] : {std::pair{&a, naturalA}, std::pair{&b, naturalB}}) {
            QMargins m = chart->margins();
            const int extra = static_cast<int>(std::lround(left - natural));
            if (m.left() != extra) {
                m.setLeft(extra);
                chart->setMargins(m);
            }
        }
    };
    // Each connection has the other chart as context, so it is dropped once either chart is
    // destroyed.
    QObject::connect(&a, &QChart::plotAreaChanged, &b, align);
    QObject::connect(&b, &QChart::plotAreaChanged, &a, align);
}

// Null when no series has that name or it is not an XY series.
QXYSeries* FindSeries(const QChart& chart, const QString& name) {
    for (QAbstractSeries* s : chart.series())
        if (s->objectName() == name) return qobject_cast<QXYSeries*>(s);
    return nullptr;
}

QValueAxis* LeftAxis(const QChart& chart) {
    const auto axes = chart.axes(Qt::Vertical);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
}

QValueAxis* RawBottomAxis(const QChart& chart) {
    const auto axes = chart.axes(Qt::Horizontal);
    // A time axis is a value axis too, but not this one.
    if (axes.isEmpty() || axes.first()->objectName() != QLatin1String("RawBottomAxis")) return nullptr;
    return qobject_cast<QValueAxis*>(axes.first());
}

QCategoryAxis* TimeAxis(const QChart& chart) {
    const auto axes = chart.axes(Qt::Horizontal);
    // The probe axis of a test's kLa20 chart is a category axis too, but not this one.
    if (axes.isEmpty() || axes.first()->objectName() != QLatin1String("TimeAxis")) return nullptr;
    return qobject_cast<QCategoryAxis*>(axes.first());
}

// Series are paired by objectName; one that is not an XY series or has no partner in the target is
// skipped, and each axis is copied only when both charts have it.
void CopyChartContent(const QChart& from, QChart& to) {
    for (QAbstractSeries* s : from.series()) {
        auto* source = qobject_cast<QXYSeries*>(s);
        QXYSeries* target = FindSeries(to, s->objectName());
        if (!source || !target) continue;
        target->replace(source->points());
        target->setPointsConfiguration(source->pointsConfiguration());
        target->setMarkerSize(source->markerSize());
        target->setProperty("barWidth", source->property("barWidth"));
    }
    if (QValueAxis* a = LeftAxis(from); a && LeftAxis(to)) {
        LeftAxis(to)->setRange(a->min(), a->max());
        LeftAxis(to)->setTickCount(a->tickCount());
    }
    if (QCategoryAxis* a = TimeAxis(from); a && TimeAxis(to)) CopyTimeAxis(*a, *TimeAxis(to));
    if (QValueAxis* a = RawBottomAxis(from); a && RawBottomAxis(to)) {
        RawBottomAxis(to)->setRange(a->min(), a->max());
        RawBottomAxis(to)->setTickInterval(a->tickInterval());
    }
}

// The result charts drawn from a record alone, as a report without a document window needs them.
#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QValueAxis>
#include <QXYSeries>
#include <cmath>
#include <memory>

#include "ChartSetup.h"
#include "Evaluate.h"
#include "ResultCharts.h"
#include "TestRecords.h"

namespace {

// Pixels in the blue of the points, the fitted curve and the residual bars.
int BluePixels(const QImage& image) {
    // Only a saturated blue passes: white and grey all have red or green at or above 80, and black
    // fails the blue test, so background, text and axes never count.
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 120 && c.red() < 80 && c.green() < 80) ++blue;
        }
    return blue;
}

// Thirty noise-free readings 60 s apart, with the whole series as range, are evaluated in place so
// that E holds the fit.
TDaten EvaluatedTest() {
    TDaten d = TypicalTestData();
    FillModelSeries(d, 30);
    d.E.Anf = 1;
    d.E.Ende = 30;
    Evaluate(d);
    return d;
}

// The corner pixel must stay white and more than 50 pixels must be blue, so both the background
// and the plotted data are drawn into an image of exactly the requested size.
TEST(ResultChartsTest, PicturesOfAnEvaluatedRecordShowItsRange) {
    const TDaten d = EvaluatedTest();
    ASSERT_TRUE(d.E.Flag);
    for (const QString& name : {QStringLiteral("ChartF"), QStringLiteral("ChartR")}) {
        const QImage image = RenderRecordChart(d, name, QSize(600, 250));
        ASSERT_EQ(image.size(), QSize(600, 250)) << name.toStdString();
        EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white)) << name.toStdString();
        EXPECT_GT(BluePixels(image), 50) << name.toStdString();
    }
}

// With E.Flag cleared the readings are still in the record, yet no blue may appear: the charts
// draw the data only for a valid result.
TEST(ResultChartsTest, ARecordWithoutResultGivesEmptyCharts) {
    TDaten d = EvaluatedTest();
    d.E.Flag = false;
    for (const QString& name : {QStringLiteral("ChartF"), QStringLiteral("ChartR")}) {
        const QImage image = RenderRecordChart(d, name, QSize(300, 200));
        ASSERT_EQ(image.size(), QSize(300, 200)) << name.toStdString();
        EXPECT_EQ(BluePixels(image), 0) << name.toStdString();
    }
    // An unknown chart name and an empty size each give a null image, not a blank one.
    EXPECT_TRUE(RenderRecordChart(d, QStringLiteral("ChartM"), QSize(300, 200)).isNull());
    EXPECT_TRUE(RenderRecordChart(EvaluatedTest(), QStringLiteral("ChartF"), QSize()).isNull());
}

// Residual charts with and without scatter: the guides lie at ±2·E.E. across the whole time axis,
// inside the axis range; a fit without scatter has none.
TEST(ResultChartsTest, ResidualGuidesLieAtTwiceTheStandardError) {
    TDaten d = EvaluatedTest();
    for (int i = 1; i <= 30; ++i)
        d.C[i] += (i % 3 == 0 ? 0.05 : -0.03) * (i % 2 ? 1 : -1);
    // The alternating offsets leave residuals, so the re-evaluation gives an E.EE above zero.
    Evaluate(d);
    ASSERT_TRUE(d.E.Flag);
    ASSERT_GT(d.E.EE, 0);
    // The second pass sets E.EE to zero without refitting, so the same fit is drawn without
    // scatter; its guide series must still exist, only empty.
    for (const double ee : {d.E.EE, 0.0}) {
        d.E.EE = ee;
        const std::unique_ptr<QChart> fit(CreateFitChart());
        const std::unique_ptr<QChart> residuals(CreateResidualChart());
        ShowRangePoints(*fit, d, 4);
        ShowFitCurves(*fit, *residuals, d);
        QXYSeries* upper = FindSeries(*residuals, QStringLiteral("ResidualGuideUpper"));
        QXYSeries* lower = FindSeries(*residuals, QStringLiteral("ResidualGuideLower"));
        ASSERT_TRUE(upper && lower);
        if (ee == 0) {
            EXPECT_EQ(upper->count(), 0);
            EXPECT_EQ(lower->count(), 0);
            continue;
        }
        ASSERT_EQ(upper->count(), 2);
        ASSERT_EQ(lower->count(), 2);
        const QCategoryAxis* time = TimeAxis(*residuals);
        // Each guide has two points, at the axis minimum and maximum, so an E.EE of 0.02 would put
        // them at 0.04 and -0.04 across the whole time axis.
        EXPECT_DOUBLE_EQ(upper->at(0).x(), time->min());
        EXPECT_DOUBLE_EQ(upper->at(1).x(), time->max());
        for (int k = 0; k < 2; ++k) {
            EXPECT_DOUBLE_EQ(upper->at(k).y(), 2 * ee);
            EXPECT_DOUBLE_EQ(lower->at(k).y(), -2 * ee);
        }
        // Strict inequalities keep both guides inside the plot and off its border.
        EXPECT_GT(LeftAxis(*residuals)->max(), 2 * ee);
        EXPECT_LT(LeftAxis(*residuals)->min(), -2 * ee);
    }
}

// A short test labels minutes and seconds, a long one hours and minutes; the first and last points
// lie inside the axis, and the residual chart shares the fit chart's axis.
struct TimeAxisCase {
    // One span: the reading interval, and the title and labels the time axis must show for 30
    // readings.
    const char* name;
    double interval;
    const char* title;
    QStringList labels;
};

class TimeAxisTest : public ::testing::TestWithParam<TimeAxisCase> {};

TEST_P(TimeAxisTest, LabelsSuitTheSpanAndLeaveRoomAtBothEnds) {
    const TimeAxisCase& c = GetParam();
    TDaten d = TypicalTestData();
    FillModelSeries(d, 30, c.interval);
    d.E.Anf = 1;
    d.E.Ende = 30;
    Evaluate(d);
    ASSERT_TRUE(d.E.Flag);
    const std::unique_ptr<QChart> fit(CreateFitChart());
    const std::unique_ptr<QChart> residuals(CreateResidualChart());
    ShowRangePoints(*fit, d, 4);
    ShowFitCurves(*fit, *residuals, d);
    // Both charts must carry the same title and labels, since the residual chart uses the fit
    // chart's time axis.
    for (QChart* chart : {fit.get(), residuals.get()}) {
        QCategoryAxis* axis = TimeAxis(*chart);
        EXPECT_EQ(axis->titleText(), c.title);
        EXPECT_EQ(axis->categoriesLabels(), c.labels);
        // Strictly inside: the first and last readings must not sit on the axis ends.
        EXPECT_LT(axis->min(), TimeAxisValue(d.T[1]));
        EXPECT_GT(axis->max(), TimeAxisValue(d.T[30]));
    }
}

// The last reading lies 29 intervals in: 290 s gives minute labels to 05:00 in MM:SS, 1740 s gives
// five-minute labels to 00:30, and 17400 s, 4 h 50 min, gives hourly labels to 05:00.
INSTANTIATE_TEST_SUITE_P(
    Spans, TimeAxisTest,
    ::testing::Values(
        TimeAxisCase{
            "FiveMinutes", 10, "Zeit [MM:SS]", {"00:00", "01:00", "02:00", "03:00", "04:00", "05:00"}},
        TimeAxisCase{"HalfAnHour",
                     60,
                     "Zeit [HH:MM]",
                     {"00:00", "00:05", "00:10", "00:15", "00:20", "00:25", "00:30"}},
        TimeAxisCase{
            "FiveHours", 600, "Zeit [HH:MM]", {"00:00", "01:00", "02:00", "03:00", "04:00", "05:00"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

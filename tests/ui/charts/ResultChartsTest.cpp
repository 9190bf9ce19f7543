// The result charts drawn from a record alone, as a report without a document window needs them.
#include <gtest/gtest.h>

#include <QChart>
#include <QColor>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QImage>
#include <QString>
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
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 120 && c.red() < 80 && c.green() < 80) ++blue;
        }
    return blue;
}

TDaten EvaluatedTest() {
    TDaten d = TypicalTestData();
    FillModelSeries(d, 30);
    d.E.Anf = 1;
    d.E.Ende = 30;
    Evaluate(d);
    return d;
}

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

TEST(ResultChartsTest, ARecordWithoutResultGivesEmptyCharts) {
    TDaten d = EvaluatedTest();
    d.E.Flag = false;
    for (const QString& name : {QStringLiteral("ChartF"), QStringLiteral("ChartR")}) {
        const QImage image = RenderRecordChart(d, name, QSize(300, 200));
        ASSERT_EQ(image.size(), QSize(300, 200)) << name.toStdString();
        EXPECT_EQ(BluePixels(image), 0) << name.toStdString();
    }
    EXPECT_TRUE(RenderRecordChart(d, QStringLiteral("ChartM"), QSize(300, 200)).isNull());
    EXPECT_TRUE(RenderRecordChart(EvaluatedTest(), QStringLiteral("ChartF"), QSize()).isNull());
}

// Residual charts with and without scatter: the guides lie at ±2·E.E. across the whole time axis,
// inside the axis range; a fit without scatter has none.
TEST(ResultChartsTest, ResidualGuidesLieAtTwiceTheStandardError) {
    TDaten d = EvaluatedTest();
    for (int i = 1; i <= 30; ++i)
        d.C[i] += (i % 3 == 0 ? 0.05 : -0.03) * (i % 2 ? 1 : -1);
    Evaluate(d);
    ASSERT_TRUE(d.E.Flag);
    ASSERT_GT(d.E.EE, 0);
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
        const QDateTimeAxis* time = TimeAxis(*residuals);
        EXPECT_DOUBLE_EQ(upper->at(0).x(), static_cast<double>(time->min().toMSecsSinceEpoch()));
        EXPECT_DOUBLE_EQ(upper->at(1).x(), static_cast<double>(time->max().toMSecsSinceEpoch()));
        for (int k = 0; k < 2; ++k) {
            EXPECT_DOUBLE_EQ(upper->at(k).y(), 2 * ee);
            EXPECT_DOUBLE_EQ(lower->at(k).y(), -2 * ee);
        }
        EXPECT_GT(LeftAxis(*residuals)->max(), 2 * ee);
        EXPECT_LT(LeftAxis(*residuals)->min(), -2 * ee);
    }
}

}  // namespace

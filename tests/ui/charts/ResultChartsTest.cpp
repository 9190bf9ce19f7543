// The result charts drawn from a record alone, as a report without a document window needs them.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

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

}  // namespace

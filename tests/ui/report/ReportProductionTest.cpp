// A report made from a report input alone, as a command without any window makes it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include "Evaluate.h"
#include "ReportPdfText.h"
#include "ReportProduction.h"
#include "ResultCharts.h"
#include "StandardConditions.h"
#include "TestRecords.h"

namespace {

// Each test starts from an evaluated record of 30 model values and an empty temporary data folder,
// which lets the tests check that producing a report writes nothing there.
class ReportProductionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The expected numbers below, such as "  6,00", are written with a decimal comma, as the
        // German default locale set here gives.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_TRUE(dataDir.isValid());
        d = TypicalTestData();
        FillModelSeries(d, 30);
        // The range 1 to 30 spans every value filled above; Evaluate runs before
        // UpdateStandardOTR, and E.Flag must be set afterwards for the expected values to hold.
        d.E.Anf = 1;
        d.E.Ende = 30;
        Evaluate(d);
        UpdateStandardOTR(d);
        ASSERT_TRUE(d.E.Flag);
    }

    // The record's charts drawn from the record itself, as no window holds them.
    ReportInput input() const {
        // The lambda captures a copy of the record, so the renderer keeps drawing the record as it
        // was at this call, even after the input is copied or d changes.
        return MakeReportInput(d, QStringLiteral("/daten/becken1.vyr"),
                               [record = d](const QString& name, const QSize& size) {
                                   return RenderRecordChart(record, name, size);
                               });
    }
    // Only regular files are listed; tests compare this with an empty list to show that no chart
    // picture was written.
    QStringList dataFiles() const { return QDir(dataDir.path()).entryList(QDir::Files); }

    QTemporaryDir dataDir;
    TDaten d;
};

TEST_F(ReportProductionTest, ARecordAloneGivesTheFilledPageWithItsCharts) {
    const ReportInput in = input();
    ReportPictures scratch;
    const ReportPage page = ProduceReportPage(&in, QStringLiteral(VYR_TEMPLATE_DIR "/StdDgm.htm"));
    EXPECT_TRUE(page.html.contains(QStringLiteral("KA Musterstadt, Becken 1")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("  6,00")));  // kLa, 1/h
    // The quality of a fit of the record's range: noise-free points leave no uncertainty.
    ASSERT_TRUE(in.evaluation.quality);
    EXPECT_EQ(in.evaluation.quality->n, 30);
    EXPECT_TRUE(in.evaluation.quality->converged);
    // Asked for one tag alone, FillReportTag needs a picture map of its own; scratch keeps
    // anything it collects apart from page.pictures.
    EXPECT_EQ(FillReportTag(in, QStringLiteral("KLAVB"), scratch), QStringLiteral("  0,00"));
    EXPECT_TRUE(page.html.contains(QStringLiteral("<li>Bereichsende unter 98 % von C* !</li>")));
    // No "<#" is left, so every placeholder of the template was replaced.
    EXPECT_FALSE(page.html.contains(QStringLiteral("<#")));
    // The pictures are keyed by each chart's src text, with the series chart at 600×440 and the
    // residual chart at 600×250.
    ASSERT_EQ(page.pictures.size(), 2);
    EXPECT_EQ(page.pictures.value(QLatin1String(PictureOf(ReportChart::Series).src)).size(), QSize(600, 440));
    EXPECT_EQ(page.pictures.value(QLatin1String(PictureOf(ReportChart::Residuals).src)).size(),
              QSize(600, 250));
    EXPECT_TRUE(dataFiles().isEmpty()) << dataFiles().join(u' ').toStdString();

    // Printed into a PDF file, footer included, without any window.
    const QString pdf = dataDir.filePath(QStringLiteral("bericht.pdf"));
    {
        // The writer lives only in this block, so it is gone before the file is checked and read.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        const std::unique_ptr<QTextDocument> doc(CreateReportDocument(page));
        ASSERT_TRUE(PrintReport(*doc, writer));
    }
    ASSERT_TRUE(QFile::exists(pdf));
    // Reading the text back needs pdftotext; without it only the file's existence is checked.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        const QString text = PdfPageText(pdf, 1).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("KA Musterstadt, Becken 1")));
        EXPECT_TRUE(text.contains(QStringLiteral("VYR Version 3.00")));
        EXPECT_EQ(PdfImageCount(pdf, 1), 2);
    }
}

TEST_F(ReportProductionTest, AChartThatCannotBeDrawnAbandonsTheReportAndLeavesNoPicture) {
    ReportInput in = input();
    // An empty renderChart leaves no way to draw any chart.
    in.renderChart = {};
    const QString templateFile = dataDir.filePath(QStringLiteral("t.htm"));
    QFile file(templateFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p><#KENNUNG></p><#DIAGMESSREIHE>");
    file.close();
    // The whole production throws instead of returning a page without its picture.
    EXPECT_THROW(ProduceReportPage(&in, templateFile), std::runtime_error);
    // Only the template remains, so a failed chart leaves no file behind.
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("t.htm")});

    // Without an input every placeholder is empty.
    EXPECT_EQ(ProduceReportPage(nullptr, templateFile).html, QStringLiteral("<p></p>"));
}

// A second report made while the first one draws its charts (a chart lets the event loop turn)
// keeps its own pictures, and neither touches the other's.
TEST_F(ReportProductionTest, TwoReportsAtOnceKeepTheirOwnPictures) {
    const QString templateFile = dataDir.filePath(QStringLiteral("t.htm"));
    QFile file(templateFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p><#KENNUNG></p><#DIAGMESSREIHE><#DIAGRESIDUEN>");
    file.close();
    // Each renderer fills the whole requested size with one colour, so any pixel shows which
    // report drew the picture.
    const auto painted = [](Qt::GlobalColor color) {
        return [color](const QString&, const QSize& size) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(color);
            return image;
        };
    };
    ReportInput second = input();
    second.record.Kennung = "Becken 2";
    second.renderChart = painted(Qt::green);
    ReportPage inner;
    ReportInput first = input();
    // The second report is produced from inside the first report's first chart call; the
    // empty-html check keeps it from running again for the second chart.
    first.renderChart = [&](const QString& name, const QSize& size) {
        if (inner.html.isEmpty()) inner = ProduceReportPage(&second, templateFile);
        return painted(Qt::red)(name, size);
    };
    const ReportPage outer = ProduceReportPage(&first, templateFile);

    ASSERT_TRUE(inner.html.contains(QStringLiteral("Becken 2")));
    ASSERT_TRUE(outer.html.contains(QStringLiteral("KA Musterstadt, Becken 1")));
    // The cast gives both pairs the type const ReportPage*, so the initializer list can deduce a
    // single element type.
    for (const auto& [page, color] :
         {std::pair{&outer, Qt::red}, std::pair{static_cast<const ReportPage*>(&inner), Qt::green}}) {
        ASSERT_EQ(page->pictures.size(), 2);
        for (const QImage& picture : page->pictures)
            EXPECT_EQ(picture.pixelColor(300, 100), QColor(color));
    }
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("t.htm")});
}

}  // namespace

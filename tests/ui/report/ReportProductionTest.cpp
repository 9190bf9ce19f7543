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

class ReportProductionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_TRUE(dataDir.isValid());
        d = TypicalTestData();
        FillModelSeries(d, 30);
        d.E.Anf = 1;
        d.E.Ende = 30;
        Evaluate(d);
        UpdateStandardOTR(d);
        ASSERT_TRUE(d.E.Flag);
    }

    // The record's charts drawn from the record itself, as no window holds them.
    ReportInput input() const {
        return MakeReportInput(d, QStringLiteral("/daten/becken1.vyr"),
                               [record = d](const QString& name, const QSize& size) {
                                   return RenderRecordChart(record, name, size);
                               });
    }
    QString dataPath() const { return dataDir.path() + u'/'; }
    QStringList dataFiles() const { return QDir(dataDir.path()).entryList(QDir::Files); }

    QTemporaryDir dataDir;
    TDaten d;
};

TEST_F(ReportProductionTest, ARecordAloneGivesTheFilledPageWithItsCharts) {
    const ReportInput in = input();
    const ReportPage page =
        ProduceReportPage(&in, QStringLiteral(VYR_TEMPLATE_DIR "/StdDgm.htm"), dataPath());
    EXPECT_TRUE(page.html.contains(QStringLiteral("KA Musterstadt, Becken 1")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("  6,00")));  // kLa, 1/h
    ASSERT_EQ(page.pictures.size(), 2);
    EXPECT_EQ(page.pictures.value(ReportPictureFile(dataPath(), ReportChart::Series)).size(),
              QSize(600, 440));
    EXPECT_EQ(page.pictures.value(ReportPictureFile(dataPath(), ReportChart::Residuals)).size(),
              QSize(600, 250));
    EXPECT_TRUE(dataFiles().isEmpty()) << dataFiles().join(u' ').toStdString();

    // Printed into a PDF file, footer included, without any window.
    const QString pdf = dataDir.filePath(QStringLiteral("bericht.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        const std::unique_ptr<QTextDocument> doc(CreateReportDocument(page));
        ASSERT_TRUE(PrintReport(*doc, writer));
    }
    ASSERT_TRUE(QFile::exists(pdf));
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        const QString text = PdfPageText(pdf, 1).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("KA Musterstadt, Becken 1")));
        EXPECT_TRUE(text.contains(QStringLiteral("VYR Version 3.00")));
        EXPECT_EQ(PdfImageCount(pdf, 1), 2);
    }
}

TEST_F(ReportProductionTest, AChartThatCannotBeDrawnAbandonsTheReportAndLeavesNoPicture) {
    ReportInput in = input();
    in.renderChart = {};
    const QString templateFile = dataDir.filePath(QStringLiteral("t.htm"));
    QFile file(templateFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p><#KENNUNG></p><#DIAGMESSREIHE>");
    file.close();
    EXPECT_THROW(ProduceReportPage(&in, templateFile, dataPath()), std::runtime_error);
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("t.htm")});

    // Without an input every placeholder is empty.
    EXPECT_EQ(ProduceReportPage(nullptr, templateFile, dataPath()).html, QStringLiteral("<p></p>"));
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "ReportPdfText.h"
#include "ReportPrinting.h"

namespace {

// A picture that looks like a chart: white ground, axes, a curve and some points.
QImage ChartLikeImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawLine(40, size.height() - 30, size.width() - 10, size.height() - 30);
    p.drawLine(40, 10, 40, size.height() - 30);
    p.setPen(QPen(QColor(0, 0, 160), 2));
    for (int x = 41; x < size.width() - 10; ++x)
        p.drawPoint(x, size.height() - 30 - (x - 40) * (x - 40) / 2000);
    p.setBrush(Qt::blue);
    for (int x = 50; x < size.width() - 10; x += 25)
        p.drawEllipse(QPoint(x, 200 - x / 5), 3, 3);
    p.drawText(200, 20, QStringLiteral("Messreihe und Ausgleichsfunktion"));
    return image;
}

// True when every pixel of the rows from … to (inclusive) is white.
bool RowsBlank(const QImage& image, int from, int to) {
    for (int y = from; y <= to; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 250) return false;
    return true;
}

TEST(PaperPicture, TransparentGroundBecomesWhiteAndTheDrawingStays) {
    const QImage chart = ChartLikeImage(QSize(600, 440));
    const QImage paper = PaperPicture(chart);
    ASSERT_EQ(paper.size(), chart.size());
    EXPECT_FALSE(paper.hasAlphaChannel());
    EXPECT_EQ(paper.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(paper.pixelColor(40, 100), chart.pixelColor(40, 100));  // the left axis
}

// Pictures drawn for a page are taken as they are; a picture file of the same src is not read.
TEST(ReportPage, TakesPicturesDrawnForItBeforeFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MFR1.png"));
    ASSERT_TRUE(ChartLikeImage(QSize(60, 40)).save(path));
    QImage drawn(600, 440, QImage::Format_RGB32);
    drawn.fill(Qt::green);
    const ReportPage page =
        LoadReportPage(QStringLiteral("<img src=\"") + path + QStringLiteral("\">"), {{path, drawn}});
    EXPECT_EQ(page.pictures.value(path), drawn);
}

TEST(ReportPage, KeepsPicturesAfterTheirFilesAreDeleted) {
    QTemporaryDir dir;
    // A folder name with a blank and a "#" must still find the picture by its src text.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Eigene Dateien #1")));
    const QString path = dir.filePath(QStringLiteral("Eigene Dateien #1/MFR1.png"));
    ASSERT_TRUE(ChartLikeImage(QSize(600, 440)).save(path));

    const QString html = QStringLiteral("<p>A</p><img src=\"") + path + QStringLiteral("\"><p><img src=\"") +
                         path + QStringLiteral("\"></p><img src=\"/gibt/es/nicht.png\">");
    const ReportPage page = LoadReportPage(html);
    ASSERT_TRUE(QFile::remove(path));

    EXPECT_EQ(page.pictures.size(), 1);
    std::unique_ptr<QTextDocument> doc(CreateReportDocument(page));
    const QImage shown = doc->resource(QTextDocument::ImageResource, QUrl(path)).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(600, 440));
    EXPECT_GT(doc->size().height(), 2 * 440);  // both images laid out at full size
}

// A picture named relatively, or by a name of another scheme, is never looked up in the working
// folder, neither when the page is loaded nor when its document is laid out.
TEST(ReportPage, ReadsNoPictureOfTheWorkingFolder) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const char* name : {"bild.png", "vyr-bild:Messreihe-1"})
        ASSERT_TRUE(ChartLikeImage(QSize(60, 40)).save(QLatin1String(name), "PNG"));
    const ReportPage page =
        LoadReportPage(QStringLiteral("<img src=\"bild.png\"><img src=\"vyr-bild:Messreihe-1\">"));
    std::unique_ptr<QTextDocument> doc(CreateReportDocument(page));
    const bool shown =
        !doc->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("bild.png"))).isNull();
    doc->size();
    QDir::setCurrent(previous);
    EXPECT_TRUE(page.pictures.isEmpty());
    EXPECT_FALSE(shown);
}

TEST(ReportPage, DefaultFontAlsoForPreformattedText) {
    std::unique_ptr<QTextDocument> doc(
        CreateReportDocument(LoadReportPage(QStringLiteral("<p>a</p><pre>b</pre>"))));
    const QFont plain = doc->begin().begin().fragment().charFormat().font();
    const QFont pre = doc->begin().next().begin().fragment().charFormat().font();
    EXPECT_EQ(doc->defaultFont().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(doc->defaultFont().pointSize(), 10);
    EXPECT_EQ(pre.families().value(0, pre.family()).toStdString(),
              plain.families().value(0, plain.family()).toStdString());
    EXPECT_EQ(pre.pointSize(), 10);
}

// Pages printed into a PDF; its text read back with poppler's pdftotext.
class PrintReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
    }

    QString printToPdf(const QString& html, const ReportFooter& footer = {}, const QPageRanges& ranges = {}) {
        const QString pdf = dir.filePath(QStringLiteral("bericht.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageRanges(ranges);
        std::unique_ptr<QTextDocument> doc(CreateReportDocument(LoadReportPage(html)));
        EXPECT_TRUE(PrintReport(*doc, printer, footer));
        return pdf;
    }
    // A report of that many lines.
    static QString Lines(int count) {
        QString html = QStringLiteral("<p>Erste Zeile</p>");
        for (int i = 0; i < count; ++i)
            html += QStringLiteral("<p>Zeile %1</p>").arg(i);
        return html;
    }

    QTemporaryDir dir;
};

TEST_F(PrintReportTest, FooterOnEveryPageAtItsPlace) {
    const QString pdf = printToPdf(Lines(150));

    const double paperHeight = 841.89;                       // A4, pt
    const double bodyBottom = paperHeight - 20 / 25.4 * 72;  // 2 cm bottom margin
    const int pages = PdfPageCount(pdf);
    ASSERT_GE(pages, 3);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_TRUE(PdfPageText(pdf, page).simplified().contains(QStringLiteral("VYR Version 3.00")));

        // 85/96 in right of the paper's edge (a PDF has no unprintable border), its top 40/96 in
        // below the body; 8 pt high; two blanks between the name and "Version".
        const QRectF name = PdfWordBox(pdf, page, QStringLiteral("VYR"));
        const QRectF version = PdfWordBox(pdf, page, QStringLiteral("Version"));
        EXPECT_NEAR(name.left(), 85 * 0.75, 1.5);
        EXPECT_NEAR(name.top(), bodyBottom + 40 * 0.75, 2.5);
        EXPECT_LT(name.height(), 10);
        EXPECT_GT(version.left() - name.right(), 1.5 * 0.318 * 8);

        // The margins stay blank: nothing of the body above 1 cm or between the body's end and
        // the footer.
        const QImage sheet = PdfPageImage(pdf, page, 72);
        ASSERT_FALSE(sheet.isNull());
        EXPECT_TRUE(RowsBlank(sheet, 0, int(10 / 25.4 * 72) - 1));
        EXPECT_TRUE(RowsBlank(sheet, int(bodyBottom) + 2, int(name.top()) - 2));
    }
    // The body starts at the left and top margins: 2 cm and 1 cm.
    const QRectF first = PdfWordBox(pdf, 1, QStringLiteral("Erste"));
    EXPECT_NEAR(first.left(), 20 / 25.4 * 72, 1.5);
    EXPECT_NEAR(first.top(), 10 / 25.4 * 72, 6);
}

// Each page's footer numbers it within the report and names the file and the print date beside
// the program; the page number stands at the right edge of the body, clear of the rest. A range
// of pages (the print dialog's choice) prints those pages with their numbers in the whole report.
TEST_F(PrintReportTest, FooterNumbersThePagesAndNamesFileAndDate) {
    const ReportFooter footer{QStringLiteral("Becken 1 & 2.vyr"), QDate(2026, 3, 7)};
    struct Case {
        int lines;
        QPageRanges ranges;
        QList<int> numbers;  // of the pages printed
        int of;
    };
    QPageRanges lastTwo;
    lastTwo.addRange(2, 3);
    for (const Case& c : {Case{3, {}, {1}, 1}, Case{90, {}, {1, 2, 3}, 3}, Case{90, lastTwo, {2, 3}, 3}}) {
        SCOPED_TRACE(c.lines);
        const QString pdf = printToPdf(Lines(c.lines), footer, c.ranges);
        ASSERT_EQ(PdfPageCount(pdf), c.numbers.size());
        for (int page = 1; page <= c.numbers.size(); ++page) {
            const QString text = PdfPageText(pdf, page).simplified();
            const QString number = QStringLiteral("Seite %1 von %2").arg(c.numbers[page - 1]).arg(c.of);
            EXPECT_TRUE(
                text.contains(QStringLiteral("VYR Version 3.00 07.03.2026 Becken 1 & 2.vyr ") + number))
                << text.toStdString();
            const QRectF seite = PdfWordBox(pdf, page, QStringLiteral("Seite"));
            const QRectF name = PdfWordBox(pdf, page, QStringLiteral("2.vyr"));
            const QList<PdfWord> words = PdfWords(pdf, page);
            ASSERT_FALSE(words.isEmpty());
            EXPECT_EQ(words.last().text, QString::number(c.of));
            EXPECT_NEAR(words.last().box.right(), 595.28 - 10 / 25.4 * 72, 1.5);
            EXPECT_GT(seite.left(), name.right() + 10);
        }
        EXPECT_EQ(PdfPageText(pdf, 1).contains(QStringLiteral("Erste Zeile")), c.ranges.isEmpty());
    }

    // A name too long for the line is shortened in its middle, never over the page number.
    const QString pdf =
        printToPdf(Lines(3), {QString(300, u'x') + QStringLiteral(".vyr"), QDate(2026, 3, 7)});
    const QString text = PdfPageText(pdf, 1).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("…"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(".vyr Seite 1 von 1"))) << text.toStdString();
}

TEST_F(PrintReportTest, PicturesArePrintedAfterTheirFilesAreGone) {
    const QString path = dir.filePath(QStringLiteral("MFR2.png"));
    ASSERT_TRUE(PaperPicture(ChartLikeImage(QSize(600, 250))).save(path));
    const ReportPage page = LoadReportPage(QStringLiteral("<p>Residuen</p><img src=\"") + path + u'"' + u'>');
    ASSERT_TRUE(QFile::remove(path));

    const QString pdf = dir.filePath(QStringLiteral("bild.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    std::unique_ptr<QTextDocument> doc(CreateReportDocument(page));
    ASSERT_TRUE(PrintReport(*doc, printer));
    EXPECT_EQ(PdfImageCount(pdf, 1), 1);
}

TEST(PrintReport, UnwritableOutputFails) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/gibt/es/nicht/bericht.pdf"));
    QTextDocument doc;
    doc.setHtml(QStringLiteral("<p>x</p>"));
    EXPECT_FALSE(PrintReport(doc, printer));
}

}  // namespace

/*
 * Reads a PDF back through poppler's command-line tools, each run once per call via QProcess on
 * the file path and limited to one page. Run and PdfPageImage wait up to 30 seconds and return an
 * empty result when the tool does not finish in time, so a caller then sees zero pages, an empty
 * text, no words or a null image rather than an error. The regular expressions are function
 * statics, compiled once and then shared by every call.
 */
#include "ReportPdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // gives the same empty string as a timeout.
    if (!process.waitForFinished(30000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList PageArguments(int page) {
    // -f names the first page and -l the last, so giving the same number to both restricts the
    // tool to exactly that page.
    return {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page)};
}

}  // namespace

int PdfPageCount(const QString& pdf) {
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    // Without a "Pages:" line, captured(1) is empty and toInt gives 0.
    return pages.match(Run(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

QString PdfPageText(const QString& pdf, int page) {
    return Run(QStringLiteral("pdftotext"),
               PageArguments(page) + QStringList{QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

QList<PdfWord> PdfWords(const QString& pdf, int page) {
    // With -bbox, pdftotext writes XHTML with one word element per word, carrying its corners in
    // points.
    const QString xhtml =
        Run(QStringLiteral("pdftotext"),
            PageArguments(page) + QStringList{QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(xhtml); it.hasNext();) {
        const auto m = it.next();
        // Word text comes HTML-escaped (a "&" arrives as "&amp;"), so a throwaway QTextDocument
        // turns it back into plain text before it is compared.
        QTextDocument unescape;
        unescape.setHtml(m.captured(5));
        // The box spans from (xMin, yMin) to (xMax, yMax), so its top-left is the word's
        // upper-left corner.
        words.append(
            {unescape.toPlainText(), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

QRectF PdfWordBox(const QString& pdf, int page, const QString& text) {
    for (const PdfWord& w : PdfWords(pdf, page))
        if (w.text == text) return w.box;
    return {};
}

int PdfImageCount(const QString& pdf, int page) {
    // "pdfimages -list" prints two header lines, then one line per picture.
    const QStringList lines =
        Run(QStringLiteral("pdfimages"), PageArguments(page) + QStringList{QStringLiteral("-list"), pdf})
            .split(u'\n', Qt::SkipEmptyParts);
    // qMax keeps the count at 0 when the tool printed nothing: 0 lines minus the 2 header lines
    // would otherwise give -2.
    return qMax(0, int(lines.size()) - 2);
}

QImage PdfPageImage(const QString& pdf, int page, int dpi) {
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  PageArguments(page) +
                      QStringList{QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), pdf});
    if (!process.waitForFinished(30000)) return {};
    // With no output name, pdftoppm writes the grey page to standard output as PGM, which fromData
    // decodes.
    return QImage::fromData(process.readAllStandardOutput(), "PGM");
}

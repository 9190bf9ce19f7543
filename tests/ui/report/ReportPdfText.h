#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

// Reading printed reports back with poppler's command-line tools (pdftotext, pdfinfo, pdfimages).

struct PdfWord {
    QString text;
    QRectF box;  // in points, origin at the top-left corner of the page
};

int PdfPageCount(const QString& pdf);
// The text of one page (1-based) with its layout kept, so that runs of blanks survive.
QString PdfPageText(const QString& pdf, int page);
QList<PdfWord> PdfWords(const QString& pdf, int page);
// The box of the first word with that text; an empty box when there is none.
QRectF PdfWordBox(const QString& pdf, int page, const QString& word);
// One page rendered by pdftoppm at the given resolution (dots per inch).
QImage PdfPageImage(const QString& pdf, int page, int dpi);
// Number of pictures on one page.
int PdfImageCount(const QString& pdf, int page);

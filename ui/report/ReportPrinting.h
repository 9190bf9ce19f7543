#pragma once

#include <QHash>
#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QRectF;
class QTextDocument;

// Text printed at the foot of every report page.
inline constexpr char ReportFooterText[] = "VYR  Version 3.00";

// A report page ready to show or print: the filled template and the pictures that its image
// elements named, keyed by the exact src text, read while the page was loaded.
struct ReportPage {
    QString html;
    QHash<QString, QImage> pictures;
};

// Loads the filled template and reads every picture that an image element names by a file path,
// so that the page no longer needs the files.
ReportPage LoadReportPage(const QString& html);

// A document of the page with its pictures registered and the report's default font.
// The caller owns it.
QTextDocument* CreateReportDocument(const ReportPage& page);

// Draws the footer of one page. printable is the printer's printable area, body the page body,
// both in device units; unit is one 1/96 inch in device units.
void DrawReportFooter(QPainter& painter, const QRectF& printable, const QRectF& body, double unit);

// Prints a document on all pages of a printer or PDF writer with the report's margins (left 2,
// right 1, top 1, bottom 2 cm) and the footer on every page. The document is laid out anew for
// the device. False when the device cannot be started (for example an output file that cannot
// be written).
bool PrintReport(QTextDocument& doc, QPagedPaintDevice& device);

// Writes a chart picture as PNG with the given zlib level (0 … 9). False when it cannot be written.
bool WriteChartPng(const QImage& image, const QString& fileName, int zlibLevel);

#pragma once

#include <QDate>
#include <QHash>
#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QRectF;
class QTextDocument;

// Text printed at the foot of every report page.
inline constexpr char ReportFooterText[] = "VYR  Version 3.00";

// A report page ready to show or print: the filled template and the pictures of its image
// elements, keyed by their exact src text: the chart pictures drawn for it and any picture file
// that it names by an absolute path, read when it was loaded.
struct ReportPage {
    QString html;
    QHash<QString, QImage> pictures;
    QString fileName;  // the name of the reported file (without its folder), shown in the footer
};

// What the footer shows beside the program's name and version: the reported file's name and the
// date of printing; the page's number and the number of pages are added on each page.
struct ReportFooter {
    QString fileName;
    QDate printDate;
};

// Loads the filled template with the pictures drawn for it (keyed by the src text of their image
// elements) and reads every other picture that an image element names by the absolute path of a
// regular file, so that the page no longer needs the files. A relative name is never looked up:
// a report reads nothing of the working folder.
ReportPage LoadReportPage(const QString& html, QHash<QString, QImage> pictures = {});

// A document of the page with its pictures registered and the report's default font. It shows
// no picture but those of the page: it looks up nothing on the disk. The caller owns it.
QTextDocument* CreateReportDocument(const ReportPage& page);

// Draws the footer of page `page` of `pages`: the program's name and version, the file's name and
// the print date at the left, "Seite N von M" at the right edge of the body. printable is the
// printer's printable area, body the page body, both in device units; unit is one 1/96 inch in
// device units.
void DrawReportFooter(QPainter& painter, const QRectF& printable, const QRectF& body, double unit,
                      const ReportFooter& footer, int page, int pages);

// The number of pages of the document printed on the device with the report's margins; lays the
// document out for the device.
int ReportPageCount(QTextDocument& doc, QPagedPaintDevice& device);

// Prints a document with the report's margins (left 2, right 1, top 1, bottom 2 cm) and the
// footer on every page: all pages, or those of the device's page ranges (a print dialog's
// choice), numbered within the whole report. The document is laid out anew for the device. False
// when the device cannot be started (for example an output file that cannot be written).
bool PrintReport(QTextDocument& doc, QPagedPaintDevice& device, const ReportFooter& footer = {});

// Writes the page, footer included, as an A4 PDF file through the safe replace: made in memory,
// then written to a new temporary file beside the target that replaces it only when complete. A
// target that is no regular file (a folder, device or pipe), or a link that another user may
// have planted in a shared folder, is never written through. Returns why the file could not be
// written (German, naming it), or nothing when it was. The footer gives the page's file name and
// the date of the day.
QString WriteReportPdf(const ReportPage& page, const QString& fileName);

// The footer of a page printed today.
ReportFooter FooterOf(const ReportPage& page);

// A chart picture as it goes on paper: opaque, a transparent ground painted white.
QImage PaperPicture(const QImage& image);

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

// A report page ready to show or print: the filled template and the pictures of its image
// elements, keyed by their exact src text: the chart pictures drawn for it and any picture file
// that it names by an absolute path, read when it was loaded.
struct ReportPage {
    QString html;
    QHash<QString, QImage> pictures;
};

// Loads the filled template with the pictures drawn for it (keyed by the src text of their image
// elements) and reads every other picture that an image element names by the absolute path of a
// regular file, so that the page no longer needs the files. A relative name is never looked up:
// a report reads nothing of the working folder.
ReportPage LoadReportPage(const QString& html, QHash<QString, QImage> pictures = {});

// A document of the page with its pictures registered and the report's default font. It shows
// no picture but those of the page: it looks up nothing on the disk. The caller owns it.
QTextDocument* CreateReportDocument(const ReportPage& page);

// Draws the footer of one page. printable is the printer's printable area, body the page body,
// both in device units; unit is one 1/96 inch in device units.
void DrawReportFooter(QPainter& painter, const QRectF& printable, const QRectF& body, double unit);

// Prints a document on all pages of a printer or PDF writer with the report's margins (left 2,
// right 1, top 1, bottom 2 cm) and the footer on every page. The document is laid out anew for
// the device. False when the device cannot be started (for example an output file that cannot
// be written).
bool PrintReport(QTextDocument& doc, QPagedPaintDevice& device);

// Writes the page, footer included, as an A4 PDF file through the safe replace: made in memory,
// then written to a new temporary file beside the target that replaces it only when complete. A
// target that is no regular file (a folder, device or pipe), or a link that another user may
// have planted in a shared folder, is never written through. Returns why the file could not be
// written (German, naming it), or nothing when it was.
QString WriteReportPdf(const ReportPage& page, const QString& fileName);

// A chart picture as it goes on paper: opaque, a transparent ground painted white.
QImage PaperPicture(const QImage& image);

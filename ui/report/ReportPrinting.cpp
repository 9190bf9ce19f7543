#include "ReportPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "MessageText.h"
#include "NativeFileNames.h"
#include "RegularFile.h"
#include "ReplaceFile.h"

namespace {

// Every src text that an image element of the document names, each once.
QStringList ImageNames(const QTextDocument& doc) {
    QStringList names;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QString name = format.toImageFormat().name();
            if (!name.isEmpty() && !names.contains(name)) names.append(name);
        }
    }
    return names;
}

// Pictures larger than this are no report's pictures.
constexpr std::size_t kLargestPictureFile = 64 * 1024 * 1024;

// The picture that an image element names by an absolute path of a local file ("/…" or
// "file:///…"). Any other name (a relative one, which would be looked up in the working folder,
// or one of another scheme, such as the names of the pictures drawn for the page) is never
// looked up on the disk. Only a regular file is read, never a FIFO or device.
QImage ReadPicture(const QString& src) {
    QString path;
    if (src.startsWith(u'/')) {
        path = src;
    } else {
        const QUrl url(src);
        if (url.isLocalFile()) path = FileNameFromUrl(url);
    }
    if (!QDir::isAbsolutePath(path)) return {};
    const std::optional<std::string> bytes = ReadFileStart(FileNamePath(path), kLargestPictureFile + 1);
    if (!bytes || bytes->size() > kLargestPictureFile) return {};
    return QImage::fromData(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size())));
}

// A document that shows only the pictures registered with it: whatever else a page names is never
// looked up on the disk, in the working folder or anywhere else.
class ReportDocument final : public QTextDocument {
  public:
    using QTextDocument::QTextDocument;

  protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

}  // namespace

ReportPage LoadReportPage(const QString& html, QHash<QString, QImage> pictures) {
    ReportPage page{html, std::move(pictures), QString()};
    ReportDocument doc;
    doc.setHtml(html);
    for (const QString& name : ImageNames(doc)) {
        if (page.pictures.contains(name)) continue;
        const QImage image = ReadPicture(name);
        if (!image.isNull()) page.pictures.insert(name, image);
    }
    return page;
}

QTextDocument* CreateReportDocument(const ReportPage& page) {
    auto* doc = new ReportDocument;
    doc->setDefaultFont(QFont(QStringLiteral("Tahoma"), 10));
    // Preformatted text keeps the report's font too.
    doc->setDefaultStyleSheet(QStringLiteral("pre, code, tt { font-family: Tahoma; font-size: 10pt; }"));
    // The pictures go first, so that laying out the page finds each of them; the same key as the
    // document's own lookup of an image element's src text.
    for (auto it = page.pictures.cbegin(); it != page.pictures.cend(); ++it)
        doc->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    doc->setHtml(page.html);
    return doc;
}

void DrawReportFooter(QPainter& painter, const QRectF& printable, const QRectF& body, double unit,
                      const ReportFooter& footer, int page, int pages) {
    painter.save();
    QFont font(QStringLiteral("Arial"), 8);
    font.setStyleHint(QFont::SansSerif);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const double top = body.bottom() + 40 * unit;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    const QFontMetricsF metrics(font, painter.device());
    const double gap = 24 * unit;

    // The page number stands at the right edge of the body, the rest at the left.
    const QString number = QStringLiteral("Seite %1 von %2").arg(page).arg(pages);
    const double numberLeft = body.right() - metrics.horizontalAdvance(number);
    painter.drawText(QRectF(QPointF(numberLeft, top), QSizeF(0, 0)), flags, number);

    double left = printable.left() + 85 * unit;
    const QString program = QString::fromLatin1(ReportFooterText);
    painter.drawText(QRectF(QPointF(left, top), QSizeF(0, 0)), flags, program);
    left += metrics.horizontalAdvance(program) + gap;
    if (footer.printDate.isValid()) {
        const QString date = footer.printDate.toString(QStringLiteral("dd.MM.yyyy"));
        painter.drawText(QRectF(QPointF(left, top), QSizeF(0, 0)), flags, date);
        left += metrics.horizontalAdvance(date) + gap;
    }
    // A long name is shortened in its middle so that it never runs into the page number.
    const QString name = metrics.elidedText(footer.fileName, Qt::ElideMiddle, numberLeft - gap - left);
    if (!name.isEmpty()) painter.drawText(QRectF(QPointF(left, top), QSizeF(0, 0)), flags, name);
    painter.restore();
}

namespace {

// The page body and the printable area of the device, in device units, after the report's margins
// were set; nothing when the device does not take them.
struct PageFrame {
    QRectF body;
    QRectF printable;
    double unit = 1;
};

std::optional<PageFrame> SetUpPage(QTextDocument& doc, QPagedPaintDevice& device) {
    // The painter's origin is the corner of the paper; the margins are kept by the page body.
    QPageLayout layout = device.pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    layout.setUnits(QPageLayout::Millimeter);
    layout.setMargins(QMarginsF(20, 10, 10, 20));
    if (!device.setPageLayout(layout)) return std::nullopt;

    const int resolution = device.logicalDpiY();
    layout = device.pageLayout();
    const QRectF paper = layout.fullRectPixels(resolution);
    PageFrame frame;
    frame.body = paper.marginsRemoved(QMarginsF(layout.marginsPixels(resolution)));
    QPageLayout hardware = layout;
    hardware.setMargins(layout.minimumMargins());
    frame.printable = paper.marginsRemoved(QMarginsF(hardware.marginsPixels(resolution)));
    frame.unit = resolution / 96.0;

    doc.documentLayout()->setPaintDevice(&device);
    doc.setDocumentMargin(0);
    doc.setPageSize(frame.body.size());
    return frame;
}

}  // namespace

int ReportPageCount(QTextDocument& doc, QPagedPaintDevice& device) {
    return SetUpPage(doc, device) ? doc.pageCount() : 0;
}

bool PrintReport(QTextDocument& doc, QPagedPaintDevice& device, const ReportFooter& footer) {
    const std::optional<PageFrame> frame = SetUpPage(doc, device);
    if (!frame) return false;
    const QRectF& body = frame->body;
    const int pages = doc.pageCount();
    const QPageRanges ranges = device.pageRanges();

    QPainter painter;
    if (!painter.begin(&device)) return false;
    // Chart pictures are line drawings: kept lossless in a PDF rather than JPEG-compressed.
    painter.setRenderHint(QPainter::LosslessImageRendering);

    bool first = true;
    for (int i = 0; i < pages; ++i) {
        if (!ranges.isEmpty() && !ranges.contains(i + 1)) continue;
        if (!first && !device.newPage()) return false;
        first = false;
        painter.save();
        painter.translate(body.left(), body.top() - i * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, i * body.height(), body.width(), body.height());
        painter.setClipRect(context.clip);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        DrawReportFooter(painter, frame->printable, body, frame->unit, footer, i + 1, pages);
    }
    return painter.end();
}

ReportFooter FooterOf(const ReportPage& page) {
    return {page.fileName, QDate::currentDate()};
}

namespace {

// The page, footer included, as the bytes of an A4 PDF file, made in memory; empty when it cannot
// be made. WriteReportPdf writes them through the safe replace.
QByteArray ReportPdf(const ReportPage& page) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // Laid out for the writer, so it goes before the writer does.
        const std::unique_ptr<QTextDocument> doc(CreateReportDocument(page));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(1200);
        writer.setCreator(QString::fromLatin1(ReportFooterText));
        writer.setTitle(doc->metaInformation(QTextDocument::DocumentTitle));
        if (!PrintReport(*doc, writer, FooterOf(page))) return {};
    }
    return bytes;
}

}  // namespace

QString WriteReportPdf(const ReportPage& page, const QString& fileName) {
    const QString failure = QStringLiteral("Die PDF-Datei konnte nicht geschrieben werden: ") +
                            QDir::toNativeSeparators(FileNameForDisplay(fileName));
    const QByteArray pdf = ReportPdf(page);
    if (pdf.isEmpty()) return failure;
    const Outcome<void> saved = ReplaceFile(FileNamePath(fileName), [&pdf](std::ostream& out) {
        out.write(pdf.constData(), static_cast<std::streamsize>(pdf.size()));
        return true;
    });
    if (saved) return {};
    const std::optional<Message> refused = RefusedTargetReason(FileNamePath(fileName));
    return refused ? failure + QString::fromStdString(MessageText(*refused)) : failure;
}

QImage PaperPicture(const QImage& image) {
    // On paper a transparent background would be no background at all.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

#include "ReportPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <memory>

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

QImage ReadPicture(const QString& src) {
    QImage image(src);
    if (image.isNull()) {
        const QUrl url(src);
        if (url.isLocalFile()) image.load(url.toLocalFile());
    }
    return image;
}

}  // namespace

ReportPage LoadReportPage(const QString& html, QHash<QString, QImage> pictures) {
    ReportPage page{html, std::move(pictures)};
    QTextDocument doc;
    doc.setHtml(html);
    for (const QString& name : ImageNames(doc)) {
        if (page.pictures.contains(name)) continue;
        const QImage image = ReadPicture(name);
        if (!image.isNull()) page.pictures.insert(name, image);
    }
    return page;
}

QTextDocument* CreateReportDocument(const ReportPage& page) {
    auto* doc = new QTextDocument;
    doc->setDefaultFont(QFont(QStringLiteral("Tahoma"), 10));
    // Preformatted text keeps the report's font too.
    doc->setDefaultStyleSheet(QStringLiteral("pre, code, tt { font-family: Tahoma; font-size: 10pt; }"));
    doc->setHtml(page.html);
    // The same key as the document's own lookup of an image element's src text.
    for (auto it = page.pictures.cbegin(); it != page.pictures.cend(); ++it)
        doc->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    return doc;
}

void DrawReportFooter(QPainter& painter, const QRectF& printable, const QRectF& body, double unit) {
    painter.save();
    QFont font(QStringLiteral("Arial"), 8);
    font.setStyleHint(QFont::SansSerif);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QPointF topLeft(printable.left() + 85 * unit, body.bottom() + 40 * unit);
    painter.drawText(QRectF(topLeft, QSizeF(0, 0)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                     QString::fromLatin1(ReportFooterText));
    painter.restore();
}

bool PrintReport(QTextDocument& doc, QPagedPaintDevice& device) {
    // The painter's origin is the corner of the paper; the margins are kept by the page body.
    QPageLayout layout = device.pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    layout.setUnits(QPageLayout::Millimeter);
    layout.setMargins(QMarginsF(20, 10, 10, 20));
    if (!device.setPageLayout(layout)) return false;

    QPainter painter;
    if (!painter.begin(&device)) return false;
    // Chart pictures are line drawings: kept lossless in a PDF rather than JPEG-compressed.
    painter.setRenderHint(QPainter::LosslessImageRendering);

    const int resolution = device.logicalDpiY();
    layout = device.pageLayout();
    const QRectF paper = layout.fullRectPixels(resolution);
    const QRectF body = paper.marginsRemoved(QMarginsF(layout.marginsPixels(resolution)));
    QPageLayout hardware = layout;
    hardware.setMargins(layout.minimumMargins());
    const QRectF printable = paper.marginsRemoved(QMarginsF(hardware.marginsPixels(resolution)));
    const double unit = resolution / 96.0;

    doc.documentLayout()->setPaintDevice(&device);
    doc.setDocumentMargin(0);
    doc.setPageSize(body.size());

    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !device.newPage()) return false;
        painter.save();
        painter.translate(body.left(), body.top() - i * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, i * body.height(), body.width(), body.height());
        painter.setClipRect(context.clip);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
        DrawReportFooter(painter, printable, body, unit);
    }
    return painter.end();
}

bool WriteReportPdf(const ReportPage& page, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    {
        QPdfWriter writer(&file);
        // Laid out for the writer, so it goes before the writer does.
        const std::unique_ptr<QTextDocument> doc(CreateReportDocument(page));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(1200);
        writer.setCreator(QString::fromLatin1(ReportFooterText));
        writer.setTitle(doc->metaInformation(QTextDocument::DocumentTitle));
        if (!PrintReport(*doc, writer)) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

QImage PaperPicture(const QImage& image) {
    // On paper a transparent background would be no background at all.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

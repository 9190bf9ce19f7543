/*
 * Fills a report template into a page ready to show or print. Each placeholder of a single-probe
 * report is replaced through ReportReplacement. Charts are drawn on demand into a picture map
 * keyed by the src text that the image element names. LoadReportPage then takes that map with the
 * page. A test of several probes goes to its own producer, and a missing input leaves every
 * placeholder empty.
 */
#include "ReportProduction.h"

#include <stdexcept>

#include <QFileInfo>

#include "TemplateProducer.h"
#include "TestReportPlaceholders.h"

namespace {

QString DrawChartPicture(const ReportInput& input, ReportChart chart, ReportPictures& pictures) {
    const ReportPicture& picture = PictureOf(chart);
    QImage image = input.renderChart ? input.renderChart(QString::fromLatin1(picture.chartName), picture.size)
                                     : QImage();
    if (image.isNull()) throw std::runtime_error("chart picture cannot be rendered");
    // The picture takes the exact size of its image element, stretched if needed.
    if (image.size() != picture.size)
        image = image.scaled(picture.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString src = QString::fromLatin1(picture.src);
    // A chart named twice replaces its entry under the same src, so the page holds one picture per
    // chart.
    pictures.insert(src, PaperPicture(image));
    return src;
}

}  // namespace

QString FillReportTag(const ReportInput& input, const QString& tag, ReportPictures& pictures) {
    // A test of several probes fills its own template; its pictures are made with the page.
    if (input.test)
        return TestReportReplacement(input, tag, [](const QString& chartName, const QSize&) {
            // Nothing is drawn here; the name only stands in the filled text.
            return QStringLiteral("vyr-bild:") + chartName;
        });
    return ReportReplacement(input, tag,
                             [&](ReportChart chart) { return DrawChartPicture(input, chart, pictures); });
}

namespace {

ReportPage FillPage(const ReportInput* input, const QString& templateFile) {
    if (input && input->test) return ProduceTestReportPage(*input, templateFile);
    ReportPictures pictures;
    const QString html = ProduceFromFile(templateFile, [&](const QString& tag, const QStringList&) {
        // Without an input, every placeholder becomes empty text.
        return input ? FillReportTag(*input, tag, pictures) : QString();
    });
    return LoadReportPage(html, std::move(pictures));
}

}  // namespace

ReportPage ProduceReportPage(const ReportInput* input, const QString& templateFile) {
    ReportPage page = FillPage(input, templateFile);
    // Only the name is kept for the footer: "messung/probe1.txt" gives "probe1.txt".
    if (input) page.fileName = QFileInfo(input->fileName).fileName();
    return page;
}

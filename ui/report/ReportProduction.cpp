#include "ReportProduction.h"

#include <QFile>
#include <QImage>
#include <stdexcept>

#include "TemplateProducer.h"

namespace {

// Deletes the chart pictures on every way out of a report.
class PictureCleanup {
  public:
    explicit PictureCleanup(const QString& dataPath)
        : files_{ReportPictureFile(dataPath, ReportChart::Series),
                 ReportPictureFile(dataPath, ReportChart::Residuals)} {}
    ~PictureCleanup() {
        for (const QString& file : files_)
            if (QFile::exists(file)) QFile::remove(file);
    }
    PictureCleanup(const PictureCleanup&) = delete;
    PictureCleanup& operator=(const PictureCleanup&) = delete;

  private:
    QString files_[2];
};

QString WriteChartPicture(const ReportInput& input, ReportChart chart, const QString& dataPath) {
    const ReportPictureSpec& picture = PictureSpec(chart);
    const QString file = ReportPictureFile(dataPath, chart);
    QImage image = input.renderChart ? input.renderChart(QString::fromLatin1(picture.chartName), picture.size)
                                     : QImage();
    if (image.isNull()) throw std::runtime_error("chart picture cannot be rendered");
    if (image.size() != picture.size)
        image = image.scaled(picture.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!WriteChartPng(image, file, picture.compression))
        throw std::runtime_error("chart picture cannot be written: " + file.toStdString());
    return file;
}

}  // namespace

QString ReportPictureFile(const QString& dataPath, ReportChart chart) {
    return dataPath + QLatin1String(PictureSpec(chart).fileName);
}

QString FillReportTag(const ReportInput& input, const QString& tag, const QString& dataPath) {
    return ReportReplacement(input, tag,
                             [&](ReportChart chart) { return WriteChartPicture(input, chart, dataPath); });
}

ReportPage ProduceReportPage(const ReportInput* input, const QString& templateFile, const QString& dataPath) {
    const PictureCleanup cleanup(dataPath);
    const QString html = ProduceFromFile(templateFile, [&](const QString& tag, const QStringList&) {
        return input ? FillReportTag(*input, tag, dataPath) : QString();
    });
    // The page reads its pictures before the clean-up deletes them.
    return LoadReportPage(html);
}

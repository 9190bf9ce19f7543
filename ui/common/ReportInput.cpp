#include "ReportInput.h"

#include <utility>

ReportInput MakeReportInput(const TDaten& record, const QString& fileName, ReportChartRenderer renderChart) {
    return ReportInput{record, fileName, DeriveQuantities(record), std::move(renderChart)};
}

#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

#include "StandardConditions.h"
#include "TDaten.h"

// Draws one of the reported test's charts, "ChartF" (measured points and fitted curve) or "ChartR"
// (residuals), at exactly the given size in pixels; a null image when it cannot.
using ReportChartRenderer = std::function<QImage(const QString& chartName, const QSize& size)>;

// Everything a report is made from, apart from any window: the document builds one for each of
// its reports, and anything else that holds a record (a command without a window) can build one.
struct ReportInput {
    TDaten record;                    // the test as collected and evaluated for the report
    QString fileName;                 // full name of the test's file; empty while it has none
    DerivedQuantities quantities;     // the record's derived quantities, computed once per report
    ReportChartRenderer renderChart;  // the test's result charts as pictures
};

// The input of a report over a record, its quantities derived from the record as it stands
// (with the SOTR E.OC that it holds).
ReportInput MakeReportInput(const TDaten& record, const QString& fileName, ReportChartRenderer renderChart);

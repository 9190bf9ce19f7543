#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include "ReportInput.h"
#include "ReportPlaceholders.h"
#include "ReportPrinting.h"

// Filling a report template for a report input, with or without the report window.

// The chart pictures drawn for one page, keyed by the name its image elements give as source.
using ReportPictures = QHash<QString, QImage>;

// The text of one placeholder; a chart picture is drawn at its size into `pictures` as it is
// replaced, in place of one drawn before. Throws what ReportReplacement throws and
// std::runtime_error when a picture cannot be drawn.
QString FillReportTag(const ReportInput& input, const QString& tag, ReportPictures& pictures);

// The page of a template file filled for an input; without an input every placeholder becomes
// empty. An input of a test of several probes fills the template as ProduceTestReportPage does. The
// chart pictures stay in memory with the page: nothing is written or deleted anywhere. Throws on
// every failure: a template that cannot be read, a picture that cannot be drawn, an indexed
// placeholder without an integer index.
ReportPage ProduceReportPage(const ReportInput* input, const QString& templateFile);

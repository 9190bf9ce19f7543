#pragma once

#include <QString>

#include "ReportInput.h"
#include "ReportPlaceholders.h"
#include "ReportPrinting.h"

// Filling a report template for a report input, with or without the report window.

// The picture file of a chart in the data folder (which ends in its delimiter): "MFR1.png" for the
// fit chart, "MFR2.png" for the residual chart.
QString ReportPictureFile(const QString& dataPath, ReportChart chart);

// The text of one placeholder; a chart picture is drawn at its size and written into the data
// folder as it is replaced, overwriting an earlier one. Throws what ReportReplacement throws and
// std::runtime_error when a picture cannot be drawn or written.
QString FillReportTag(const ReportInput& input, const QString& tag, const QString& dataPath);

// The page of a template file filled for an input; without an input every placeholder becomes
// empty. The chart pictures are read into the page and deleted from the data folder on every
// path. Throws on every failure: a template that cannot be read, a picture that cannot be drawn or
// written, an indexed placeholder without an integer index.
ReportPage ProduceReportPage(const ReportInput* input, const QString& templateFile, const QString& dataPath);

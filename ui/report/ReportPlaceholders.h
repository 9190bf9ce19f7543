#pragma once

#include <functional>
#include <stdexcept>

#include <QSize>
#include <QString>

#include "ReportInput.h"

// The two chart pictures a report can show.
enum class ReportChart {
    Series,     // fit chart: measured points and fitted curve
    Residuals,  // residual chart
};

// How a chart becomes a picture of the report. The pictures live in memory with the page, under a
// name of their own that no file path can take: a report writes no file.
struct ReportPicture {
    const char* chartName;  // the document's chart
    QSize size;             // exact picture size, pixels
    const char* src;        // the name the image element gives as its source
    const char* alt;        // alternative text of the image element
};

const ReportPicture& PictureOf(ReportChart chart);

// Draws the picture of a chart for the page and returns the name under which the page finds it.
// Throws on failure.
using ReportPictureWriter = std::function<QString(ReportChart chart)>;

// An indexed placeholder whose index is no integer: the whole report is abandoned.
class ReportTagError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A report number: the user's decimal separator, no group separators, right-aligned to width 6.
// A value that is not finite shows as "-".
QString ReportNumber(double value, int decimals);

// The replacement of one placeholder of a report: values of the input's record, its derived
// quantities, the quality of its fit and its notes. Names are matched without regard to case; a
// name that names nothing, or whose condition fails, yields "-": a test value not given (negative,
// the missing value −1), and every value of the result when the record holds no valid result
// (E.Flag false), whatever values it keeps, and the values normalised to 1000 mg/l salt without a
// conductivity. AUSDUENNUNG says " (jeder N. Wert)" after the interval
// of a thinned series, nothing otherwise. Texts of the record and the notes are escaped for HTML. Throws
// ReportTagError for an indexed name without an integer index, and whatever the picture writer throws.
QString ReportReplacement(const ReportInput& input, const QString& TagString,
                          const ReportPictureWriter& writePicture);

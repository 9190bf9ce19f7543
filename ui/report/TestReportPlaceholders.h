#pragma once

#include <QSize>
#include <QString>
#include <functional>

#include "ReportInput.h"
#include "ReportPrinting.h"

// The report of a test of several probes (template StdVersuch.htm). Its placeholders have names
// without underscores: the test data (KENNUNG, DATUM, VERSNR, VOLUMEN, TEMP, LEITF, LEISTUNG, HE,
// QL, CS20), the probes (SONDENZAHL, AUSGEWERTET, SONDEN: the probe table as HTML), the statistics
// of α·kLa20 (KLA20MW, KLA20S, KLA20VK in %, KLA20MWVB: the 95 % interval of the mean,
// KLA20MIN, KLA20MAX, CXMW), the test's standard values (SOTR, SOTR1000, SSOTR, SSOTE,
// SSOTR1000, SSOTE1000, SAE, SAE1000), its notes HINWEISE, the file name DATEI, the pictures
// DIAGSONDEN (every probe's readings and curve) and DIAGKLA20 (α·kLa20 per probe), and
// SEITENWECHSEL, a page break for a test of more than TestReportProbesPerPage probes.
// The evaluation by ASCE/EWRI 2-06 (template StdASCE.htm) adds the test values of its quantities
// (ASCEPB, ASCETAU, ASCEOMEGA, ASCEK, ASCEKLA20MW … ASCEDEHE), the pressure's source ASCEPBQUELLE
// ("gemessen", "Höhe", "angenommen"), its notes ASCEHINWEISE and its probe table ASCESONDEN (each
// probe's KLaT, C*∞, KLa20, C*∞20 and KLa20 · C*∞20), and the test values LUFTDRUCK and HOEHE.

// Decimals of a probe's KLa20 · C*∞20 (g/(m³·h)) in the probe table of ASCE/EWRI 2-06.
inline constexpr int AsceProductDecimals = 1;

// The probes that the report of a test fits on one A4 page with its pictures.
inline constexpr int TestReportProbesPerPage = 8;

// Draws a chart of the test for the page and returns the src text of its image element.
using TestPictureSink = std::function<QString(const QString& chartName, const QSize& size)>;

// The replacement of one placeholder for the input's test (input.test must be set). Names are
// matched without regard to case; a name that names nothing, or a value that cannot be computed,
// yields "-". Every text of the test is escaped for HTML.
QString TestReportReplacement(const ReportInput& input, const QString& TagString,
                              const TestPictureSink& picture);

// The page of a template file filled for a test; the chart pictures stay in memory with the page.
// Throws on every failure: a template that cannot be read, a picture that cannot be drawn.
ReportPage ProduceTestReportPage(const ReportInput& input, const QString& templateFile);

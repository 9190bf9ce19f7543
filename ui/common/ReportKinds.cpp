/*
 * Holds the reports in one constant array and looks its entries up by kind, by command-line name
 * (exact match) or by template file name (any case). ReportKindInfoOf falls back to the first
 * entry, the chart, for a kind that is not in the table, while the two finders return nullptr
 * instead.
 */
#include "ReportKinds.h"

#include <array>

namespace {

// One report a line: the build takes the names of the templates from these lines.
constexpr std::array<ReportKindInfo, 4> kReportKinds{{
    {ReportKind::Chart, "grafik", "StdDgm.htm", ReportDocument::Measurement, "Grafik", "Graph", "", ""},
    {ReportKind::Table, "liste", "StdTab.htm", ReportDocument::Measurement, "Liste", "List", "", ""},
    {ReportKind::Test, "versuch", "StdVersuch.htm", ReportDocument::Test, "Versuch", "Test",
     "Den Bericht des Versuchs mit mehreren Sonden drucken",
     "Den Bericht des Versuchs mit mehreren Sonden anzeigen"},
    {ReportKind::AsceTest, "asce", "StdASCE.htm", ReportDocument::Test, "ASCE/EWRI 2-06", "Asce",
     "Den Bericht des Versuchs nach ASCE/EWRI 2-06 drucken",
     "Den Bericht des Versuchs nach ASCE/EWRI 2-06 anzeigen"},
}};

}  // namespace

std::span<const ReportKindInfo> ReportKinds() {
    return kReportKinds;
}

const ReportKindInfo& ReportKindInfoOf(ReportKind kind) {
    for (const ReportKindInfo& info : kReportKinds)
        if (info.kind == kind) return info;
    return kReportKinds.front();
}

const ReportKindInfo* FindReportKind(const QString& name) {
    for (const ReportKindInfo& info : kReportKinds)
        if (name == QLatin1String(info.name)) return &info;
    return nullptr;
}

const ReportKindInfo* FindReportKindByTemplate(const QString& templateName) {
    for (const ReportKindInfo& info : kReportKinds)
        if (templateName.compare(QLatin1String(info.templateName), Qt::CaseInsensitive) == 0) return &info;
    return nullptr;
}

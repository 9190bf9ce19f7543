#include "ReportKinds.h"

#include <array>

namespace {

constexpr std::array<ReportKindInfo, 3> kReportKinds{{
    {ReportKind::Chart, "grafik", "StdDgm.htm", ReportDocument::Measurement},
    {ReportKind::Table, "liste", "StdTab.htm", ReportDocument::Measurement},
    {ReportKind::Test, "versuch", "StdVersuch.htm", ReportDocument::Test},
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

#pragma once

#include <QString>
#include <span>

// The reports of the program, in one table: the menus "Drucken" and "Druckvorschau", the report
// window, `vyr --report` and the installation of the templates all read it.
enum class ReportKind { Chart, Table, Test };

// The documents a report is made of.
enum class ReportDocument {
    Measurement,  // a measurement of one probe (.vyr)
    Test,         // a test of several probes (.vyrm)
};

struct ReportKindInfo {
    ReportKind kind;
    const char* name;          // the name on the command line, also the PDF suffix ("becken1.vyr.grafik.pdf")
    const char* templateName;  // the template file in the program folder
    ReportDocument document;   // what it reports
};

// Every report, in the order of the menus.
std::span<const ReportKindInfo> ReportKinds();
const ReportKindInfo& ReportKindInfoOf(ReportKind kind);
// The report of a command line's name; nullptr for another name.
const ReportKindInfo* FindReportKind(const QString& name);

#pragma once

#include <QString>
#include <span>

// The reports of the program, in one table: the menus "Drucken" and "Druckvorschau", the report
// window, `vyr --report` and the installation of the templates all read it.
enum class ReportKind { Chart, Table, Test, AsceTest };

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
    // What the report is called in the menus ("&Grafik..." under "Drucken", "Grafik..." under
    // "Druckvorschau") and in the name that the report window proposes for a PDF ("becken1-Grafik.pdf",
    // a slash there turned into a dash).
    const char* title;
    const char* commandName;  // the menu commands' names after "FilePrint" and "FilePreview"
    const char* printTip;     // the status bar's hint of the print command; empty for none
    const char* previewTip;   // the status bar's hint of the preview command; empty for none
};

// Every report, in the order of the menus. The build reads the template names from the table's
// lines in ReportKinds.cpp, one report a line.
std::span<const ReportKindInfo> ReportKinds();
const ReportKindInfo& ReportKindInfoOf(ReportKind kind);
// The report of a command line's name; nullptr for another name.
const ReportKindInfo* FindReportKind(const QString& name);
// The report of a template file's name, in any case ("stddgm.htm"); nullptr for another template.
const ReportKindInfo* FindReportKindByTemplate(const QString& templateName);

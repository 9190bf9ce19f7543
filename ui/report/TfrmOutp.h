#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QWidget>

#include "ReportInput.h"
#include "ReportKinds.h"
#include "ReportPrinting.h"

class QAction;
class QPrinter;
class QTextBrowser;
class QTextDocument;
class QToolBar;

// The report window "Druckausgabe": fills a report template with a test's values and chart
// pictures and shows the page (modeless preview) or prints it. One instance lives hidden from
// start-up to the end of the program. It knows a test only by its report input.
class TfrmOutp : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmOutp(QWidget* parent = nullptr);
    ~TfrmOutp() override;

    // The program folder (templates) and the data folder (where a PDF is proposed), both ending
    // in '/'.
    void setFolders(const QString& programPath, const QString& dataPath);

    // Fills the template `Template` (a file name in the program folder) with the values of the
    // input (without one, every placeholder is empty) and shows the page (Preview) or prints it on
    // the default printer. Throws std::exception on any failure. The chart pictures live in memory
    // with the page; no file is written.
    bool Execute(std::optional<ReportInput> input, const QString& Template, bool Preview);
    // The same for a report of the table of reports, with its template.
    bool Execute(std::optional<ReportInput> input, ReportKind kind, bool Preview);

    // The replacement of one placeholder for the test reported last; empty without one.
    QString PageProducer1HTMLTag(const QString& TagString);

    // Prints the page shown; false when there is no printer or printing failed.
    bool PrintPage();
    // Writes the page shown, footer included, into a PDF file as WriteReportPdf does: an existing
    // file is replaced only when the new one is complete, and only a regular file. Returns why it
    // could not be written (naming the file), or nothing when it was.
    QString SavePdf(const QString& fileName);

    // Where this window prints: the system's default printer unless tests install another
    // factory; a factory that returns nullptr means there is no printer. An empty one restores the
    // default.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    void setPrinterFactory(PrinterFactory factory);

    QTextBrowser* HtmlViewer1 = nullptr;  // shows the filled page
    QToolBar* ToolBar = nullptr;
    QAction* actDrucken = nullptr;     // "Drucken"
    QAction* actPdf = nullptr;         // "Als PDF speichern..."
    QAction* actSchliessen = nullptr;  // "Schließen"

  private:
    void LoadPage(ReportPage page, const QString& pdfName);
    void actDruckenExecute();
    void actPdfExecute();

    std::optional<ReportInput> ActiveInput;  // the test reported last; kept after Execute
    QString ProgramPath;
    QString DataPath;
    ReportPage Page;  // the page shown, with the pictures it read
    std::unique_ptr<QTextDocument> PageDocument;
    QString PdfName;                 // proposed name of the PDF file
    bool FExecuting = false;         // a report is being produced
    PrinterFactory printerFactory_;  // see setPrinterFactory
};

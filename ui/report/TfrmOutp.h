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
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QTextDocument;
class QToolBar;

// The report window "Druckausgabe": fills a report template with a test's values and chart
// pictures and shows its pages as they will print (modeless preview, with page navigation and
// zoom) or prints them after the print dialog. One instance lives hidden from start-up to the end
// of the program. It knows a test only by its report input.
class TfrmOutp : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmOutp(QWidget* parent = nullptr);
    ~TfrmOutp() override;

    // The program folder (templates) and the data folder (where a PDF is proposed), both ending
    // in '/'.
    void setFolders(const QString& programPath, const QString& dataPath);

    // Fills the template `Template` (a file name in the program folder) with the values of the
    // input (without one, every placeholder is empty) and shows the pages (Preview) or prints them
    // as PrintPage does. Throws std::exception on any failure; a print dialog that was cancelled
    // and the lack of a printer (which PrintPage tells the user) are none. The chart pictures live
    // in memory with the page; no file is written.
    bool Execute(std::optional<ReportInput> input, const QString& Template, bool Preview);
    // The same for a report of the table of reports, with its template.
    bool Execute(std::optional<ReportInput> input, ReportKind kind, bool Preview);

    // The replacement of one placeholder for the test reported last; empty without one.
    QString PageProducer1HTMLTag(const QString& TagString);

    // What came of printing.
    enum class PrintOutcome { Printed, Cancelled, NoPrinter, Failed, PdfNotWritten };
    // Prints the page shown after the print dialog (printer, copies, page range). Without any
    // printer it says so and offers to save the report as PDF instead. A printer that prints into
    // a file gets the PDF as SavePdf writes it, never straight from the printer; when that fails
    // the message names the file (PdfNotWritten).
    PrintOutcome PrintPage();
    // Writes the page shown, footer included, into a PDF file as WriteReportPdf does: an existing
    // file is replaced only when the new one is complete, and only a regular file. Returns why it
    // could not be written (naming the file), or nothing when it was.
    QString SavePdf(const QString& fileName);

    // The report shown, laid out as on paper; nullptr before the first report.
    const QTextDocument* pageDocument() const { return PageDocument.get(); }

    // Where this window prints: the system's default printer (or the first one installed) unless
    // tests install another factory; a factory that returns nullptr means there is no printer. An
    // empty one restores the default.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    void setPrinterFactory(PrinterFactory factory);

    QPrintPreviewWidget* Preview = nullptr;  // shows the pages as they print
    QToolBar* ToolBar = nullptr;
    QAction* actDrucken = nullptr;        // "Drucken"
    QAction* actPdf = nullptr;            // "Als PDF speichern..."
    QAction* actErsteSeite = nullptr;     // "Erste Seite"
    QAction* actVorigeSeite = nullptr;    // "Vorige Seite"
    QAction* actNaechsteSeite = nullptr;  // "Nächste Seite"
    QAction* actLetzteSeite = nullptr;    // "Letzte Seite"
    QSpinBox* edSeite = nullptr;          // number of the page shown
    QLabel* lbSeiten = nullptr;           // "von M"
    QAction* actVerkleinern = nullptr;    // "Verkleinern"
    QAction* actVergroessern = nullptr;   // "Vergrößern"
    QAction* actGanzeSeite = nullptr;     // "Ganze Seite"
    QAction* actSeitenbreite = nullptr;   // "Seitenbreite"
    QAction* actSchliessen = nullptr;     // "Schließen"

  private:
    void LoadPage(ReportPage page, const QString& pdfName);
    void ShowPreview();
    void FitIntoFrame();
    void UpdatePageControls();
    void PaintPreview(QPrinter* printer);
    QWidget* DialogParent();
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

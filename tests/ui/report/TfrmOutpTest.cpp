#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <exception>
#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include "ReportPdfText.h"
#include "ScriptedDialogs.h"
#include "TMDIChild.h"
#include "TestRecords.h"
#include "TfrmOutp.h"

namespace {

// The src texts of the image elements of a page, in order.
QStringList PageImages(const QTextDocument& doc) {
    QStringList names;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                names.append(it.fragment().charFormat().toImageFormat().name());
    return names;
}

// A report window with its own program and data folders, printing into PDF files, and a
// document holding an evaluated test of 30 values.
class TfrmOutpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_TRUE(programDir.isValid() && dataDir.isValid());
        for (const char* name : {"StdDgm.htm", "StdTab.htm"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(VYR_TEMPLATE_DIR "/") + QLatin1String(name),
                                    programDir.filePath(QLatin1String(name))));
        frm.setFolders(programDir.path() + u'/', dataDir.path() + u'/');
        frm.setPrinterFactory([this]() -> std::unique_ptr<QPrinter> {
            ++printed;
            if (!printerPresent) return nullptr;
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf());
            return printer;
        });
        child.setReportRunner([this](const ReportInput& input, ReportKind kind, bool p) {
            return frm.Execute(input, QString::fromLatin1(ReportKindInfoOf(kind).templateName), p);
        });

        TDaten& d = child.Daten;
        d = TypicalTestData();
        d.Kennung = "KA Musterstadt <Becken 1> & 2";
        FillModelSeries(d, 30, 60, 9.5, 0.4);
        d.E.Anf = 1;
        d.E.Ende = 30;
        child.SetInput();
    }

    QString pdf() const { return dataDir.filePath(QStringLiteral("druck.pdf")); }
    QStringList dataFiles() const { return QDir(dataDir.path()).entryList(QDir::Files); }
    QString picture(const char* name) const { return dataDir.filePath(QLatin1String(name)); }

    void writeTemplate(const char* name, const QByteArray& text) {
        QFile file(programDir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString pageText() const { return frm.pageDocument()->toPlainText(); }
    // A template of three pages.
    void writeLongTemplate(const char* name) {
        QByteArray text = "<p>Anfang</p>";
        for (int i = 0; i < 90; ++i)
            text += "<p>Zeile " + QByteArray::number(i) + "</p>";
        writeTemplate(name, text);
    }

    ScriptedDialogs dialogs;  // every box and the print dialog answered without a window
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    TfrmOutp frm;
    TMDIChild child;
    int printed = 0;
    bool printerPresent = true;
};

TEST_F(TfrmOutpTest, PreviewShowsPageWithChartsAndWritesNoFile) {
    writeTemplate("zwei.htm", "<p>[<#kennung>]</p><#DIAGMESSREIHE><#DIAGRESIDUEN><p><#DiagMessreihe></p>");
    EXPECT_TRUE(frm.Execute(child.reportInput(), QStringLiteral("zwei.htm"), true));

    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Druckausgabe"));
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(dataFiles().isEmpty()) << dataFiles().join(u' ').toStdString();

    // The user's text shows as typed; the pictures are the page's own resources.
    EXPECT_TRUE(pageText().contains(QStringLiteral("[KA Musterstadt <Becken 1> & 2]")));
    const QTextDocument& page = *frm.pageDocument();
    const QString series = QStringLiteral("vyrchart:ChartF.png");
    const QString residuals = QStringLiteral("vyrchart:ChartR.png");
    EXPECT_EQ(PageImages(page), QStringList({series, residuals, series}));
    const auto image = [&](const QString& name) {
        return page.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    };
    EXPECT_EQ(image(series).size(), QSize(600, 440));
    EXPECT_EQ(image(residuals).size(), QSize(600, 250));
    EXPECT_EQ(image(series).pixelColor(2, 2), QColor(Qt::white));

    // A placeholder asked for alone gives the same image element.
    EXPECT_EQ(frm.PageProducer1HTMLTag(QStringLiteral("DIAGRESIDUEN")),
              QStringLiteral("<img src=\"vyrchart:ChartR.png\" alt=\"Residuen\">"));
    EXPECT_TRUE(dataFiles().isEmpty());
}

// The charts never pass through the data folder: files planted there at the names the charts
// once had are left alone, a folder name with quotes, "&" and "<" does not matter, and a missing
// data folder does not either.
TEST_F(TfrmOutpTest, ReportsTouchNothingInTheDataFolder) {
    QFile victim(dataDir.filePath(QStringLiteral("victim.txt")));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("nicht anfassen");
    victim.close();
    ASSERT_TRUE(QFile::link(QStringLiteral("victim.txt"), picture("MFR1.png")));
    ASSERT_TRUE(QFile::link(QStringLiteral("fehlt.png"), picture("MFR2.png")));
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = entries(dataDir.path());

    child.GrafikDrucken(true);
    child.ListeDrucken(true);
    printerPresent = false;  // no printer once the page was produced
    child.GrafikDrucken(false);
    EXPECT_EQ(dialogs.offers(), QStringList{QStringLiteral("Es ist kein Drucker eingerichtet.")});
    EXPECT_TRUE(dialogs.errors().isEmpty());
    EXPECT_EQ(entries(dataDir.path()), before);
    EXPECT_EQ(QFileInfo(picture("MFR1.png")).symLinkTarget(), dataDir.filePath(QStringLiteral("victim.txt")));
    EXPECT_TRUE(QFileInfo(picture("MFR2.png")).isSymLink());
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("nicht anfassen"));

    for (const QString& folder : {QStringLiteral("Mess \"daten\" & <R&D>"), QStringLiteral("fehlt")}) {
        const QString dataPath = dataDir.filePath(folder) + u'/';
        if (folder != QLatin1String("fehlt")) {
            ASSERT_TRUE(QDir().mkpath(dataPath));
        }
        frm.setFolders(programDir.path() + u'/', dataPath);
        frm.hide();
        child.GrafikDrucken(true);
        ASSERT_TRUE(frm.isVisible()) << folder.toStdString();
        const QTextDocument& page = *frm.pageDocument();
        ASSERT_EQ(PageImages(page).size(), 2);
        for (const QString& name : PageImages(page))
            EXPECT_FALSE(page.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().isNull());
        EXPECT_TRUE(entries(dataPath).isEmpty());
    }
}

TEST_F(TfrmOutpTest, WithoutADocumentEveryPlaceholderIsEmpty) {
    TfrmOutp fresh;
    EXPECT_EQ(fresh.PageProducer1HTMLTag(QStringLiteral("KENNUNG")), QString());
    writeTemplate("t.htm", "<p>a<#KENNUNG>b<#FOO>c<#T_A>d<#DIAGMESSREIHE>e</p>");
    EXPECT_TRUE(frm.Execute(std::nullopt, QStringLiteral("t.htm"), true));
    EXPECT_EQ(pageText(), QStringLiteral("abcde"));
    EXPECT_TRUE(dataFiles().isEmpty());
}

// A printer installed for one report window is that window's alone.
TEST_F(TfrmOutpTest, EachWindowPrintsOnItsOwnPrinter) {
    writeTemplate("t.htm", "<p>x</p>");
    TfrmOutp withoutPrinter;
    withoutPrinter.setFolders(programDir.path() + u'/', dataDir.path() + u'/');
    withoutPrinter.setPrinterFactory([]() -> std::unique_ptr<QPrinter> { return nullptr; });
    EXPECT_TRUE(withoutPrinter.Execute(std::nullopt, QStringLiteral("t.htm"), false));
    EXPECT_EQ(dialogs.offers(), QStringList{QStringLiteral("Es ist kein Drucker eingerichtet.")});
    EXPECT_TRUE(dialogs.printDialogs.isEmpty());
    EXPECT_TRUE(frm.Execute(std::nullopt, QStringLiteral("t.htm"), false));
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(dialogs.printDialogs, QList<int>{1});
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("druck.pdf")});
}

// Printing asks the print dialog first, with the report's number of pages; cancelled, nothing is
// printed and nothing is said. Without a printer the window says so and offers the PDF instead.
TEST_F(TfrmOutpTest, PrintingAsksThePrintDialogOrOffersAPdf) {
    writeLongTemplate("lang.htm");
    dialogs.printAnswers = {false};
    EXPECT_TRUE(frm.Execute(std::nullopt, QStringLiteral("lang.htm"), false));
    EXPECT_EQ(dialogs.printDialogs, QList<int>{3});
    EXPECT_TRUE(dataFiles().isEmpty());
    frm.Execute(std::nullopt, QStringLiteral("lang.htm"), true);
    dialogs.printAnswers = {false};
    frm.actDrucken->trigger();
    EXPECT_EQ(dialogs.printDialogs, QList<int>({3, 3}));
    EXPECT_TRUE(dataFiles().isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    printerPresent = false;
    const QString target = dataDir.filePath(QStringLiteral("statt.pdf"));
    for (const bool savePdf : {false, true}) {
        SCOPED_TRACE(savePdf);
        dialogs.clear();
        dialogs.offerAnswers = {savePdf};
        dialogs.saveAnswers = {target};
        frm.actDrucken->trigger();
        EXPECT_EQ(dialogs.offers(), QStringList{QStringLiteral("Es ist kein Drucker eingerichtet.")});
        EXPECT_EQ(dialogs.offeredActions, QStringList{QStringLiteral("Als PDF speichern...")});
        EXPECT_TRUE(dialogs.printDialogs.isEmpty());
        EXPECT_EQ(dialogs.saveRequests.size(), savePdf ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(target), savePdf);
    }
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// The preview shows the pages as printed and leafs through them one by one.
TEST_F(TfrmOutpTest, PreviewShowsThePagesAndLeafsThroughThem) {
    writeLongTemplate("lang.htm");
    ASSERT_TRUE(frm.Execute(std::nullopt, QStringLiteral("lang.htm"), true));
    ASSERT_EQ(frm.Preview->pageCount(), 3);
    EXPECT_EQ(frm.lbSeiten->text(), QStringLiteral("von 3"));
    EXPECT_EQ(frm.edSeite->value(), 1);
    EXPECT_FALSE(frm.actVorigeSeite->isEnabled());
    frm.actNaechsteSeite->trigger();
    EXPECT_EQ(frm.Preview->currentPage(), 2);
    EXPECT_EQ(frm.edSeite->value(), 2);
    frm.actLetzteSeite->trigger();
    EXPECT_EQ(frm.Preview->currentPage(), 3);
    EXPECT_FALSE(frm.actNaechsteSeite->isEnabled());
    frm.edSeite->setValue(1);
    EXPECT_EQ(frm.Preview->currentPage(), 1);
    const qreal zoom = frm.Preview->zoomFactor();
    frm.actVergroessern->trigger();
    EXPECT_GT(frm.Preview->zoomFactor(), zoom);

    // A shorter report replaces the pages of the open preview.
    writeTemplate("kurz.htm", "<p>kurz</p>");
    frm.Execute(std::nullopt, QStringLiteral("kurz.htm"), true);
    EXPECT_EQ(frm.Preview->pageCount(), 1);
    EXPECT_EQ(frm.lbSeiten->text(), QStringLiteral("von 1"));
}

TEST_F(TfrmOutpTest, SecondPreviewReplacesThePage) {
    writeTemplate("a.htm", "<p>Erste <#VERSNR></p>");
    writeTemplate("b.htm", "<p>Zweite <#DATUM></p>");
    frm.Execute(child.reportInput(), QStringLiteral("a.htm"), true);
    frm.Execute(child.reportInput(), QStringLiteral("b.htm"), true);
    EXPECT_EQ(pageText(), QStringLiteral("Zweite 29.05.2019"));
}

struct FailureCase {
    const char* name;
    const char* templateText;  // nullptr: the template is missing
    bool preview;
    bool printerPresent;
};

class TfrmOutpFailureTest : public TfrmOutpTest, public ::testing::WithParamInterface<FailureCase> {};

// Every failure leaves Execute by an exception; the window keeps its page and does not appear, and
// nothing is left in the data folder.
TEST_P(TfrmOutpFailureTest, ThrowsAndKeepsThePreviousPage) {
    const FailureCase& c = GetParam();
    writeTemplate("vorher.htm", "<p>Vorher</p>");
    frm.Execute(child.reportInput(), QStringLiteral("vorher.htm"), false);
    ASSERT_EQ(printed, 1);
    if (c.templateText) writeTemplate("fehler.htm", c.templateText);
    printerPresent = c.printerPresent;

    EXPECT_THROW(frm.Execute(child.reportInput(), QStringLiteral("fehler.htm"), c.preview), std::exception);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("druck.pdf")});  // of the first report
    if (c.printerPresent) {
        EXPECT_EQ(pageText(), QStringLiteral("Vorher"));
    }
}

const FailureCase failureCases[] = {
    {"MissingTemplate", nullptr, true, true},
    {"IndexNoInteger", "<#DIAGMESSREIHE><#DIAGRESIDUEN><#T_A>", true, true},
    {"NameWithUnderscore", "<#DIAGMESSREIHE><#MY_TAG>", false, true},
};

INSTANTIATE_TEST_SUITE_P(Failures, TfrmOutpFailureTest, ::testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The report commands of the document collect and evaluate first and swallow every failure.
TEST_F(TfrmOutpTest, DocumentReportCommandsEvaluateAndSayOnlyThatAPrintFailed) {
    child.GrafikDrucken(true);
    ASSERT_TRUE(frm.isVisible());
    EXPECT_NEAR(child.Daten.E.kLa, 6.0, 0.01);
    EXPECT_TRUE(pageText().contains(QStringLiteral("KA Musterstadt <Becken 1> & 2")));
    EXPECT_TRUE(pageText().contains(QStringLiteral("6,00")));  // kLa, 1/h
    EXPECT_EQ(PageImages(*frm.pageDocument()).size(), 2);

    child.ListeDrucken(true);
    EXPECT_TRUE(pageText().contains(QStringLiteral("1740")));  // T_30, s

    frm.hide();
    QFile::remove(programDir.filePath(QStringLiteral("StdTab.htm")));
    child.ListeDrucken(true);
    child.ListeDrucken(false);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("Der Bericht konnte nicht gedruckt werden.")});
    EXPECT_TRUE(dataFiles().isEmpty());
}

class TfrmOutpPdfTest : public TfrmOutpTest {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        TfrmOutpTest::SetUp();
    }
    // Every page carries the footer; the text of all pages.
    QString checkPages(const QString& file) {
        const int pages = PdfPageCount(file);
        EXPECT_GE(pages, 1);
        QString text;
        for (int page = 1; page <= pages; ++page) {
            const QString pageText = PdfPageText(file, page);
            EXPECT_TRUE(pageText.simplified().contains(QStringLiteral("VYR Version 3.00")))
                << "page " << page;
            text += pageText;
        }
        return text.simplified();
    }
};

TEST_F(TfrmOutpPdfTest, PrintedReportsCarryValuesChartsAndFooter) {
    // A data folder whose name would break an image element's src.
    const QString folder = dataDir.filePath(QStringLiteral("Mess \"daten\" & <R&D>"));
    ASSERT_TRUE(QDir().mkpath(folder));
    frm.setFolders(programDir.path() + u'/', folder + u'/');
    child.GrafikDrucken(false);
    ASSERT_EQ(printed, 1);
    EXPECT_TRUE(dataFiles() == QStringList{QStringLiteral("druck.pdf")})
        << dataFiles().join(u' ').toStdString();
    const QString chart = checkPages(pdf());
    EXPECT_EQ(PdfPageCount(pdf()), 1);
    EXPECT_TRUE(chart.contains(QStringLiteral("KA Musterstadt <Becken 1> & 2")));
    EXPECT_TRUE(chart.contains(QStringLiteral("6,00")));
    EXPECT_EQ(PdfImageCount(pdf(), 1), 2);

    QFile::remove(pdf());
    child.ListeDrucken(false);
    const QString table = checkPages(pdf());
    EXPECT_EQ(PdfPageCount(pdf()), 1);
    EXPECT_TRUE(table.contains(QStringLiteral("1740 9,00")));  // last value of the range: T_30, C_30
    EXPECT_TRUE(dataFiles() == QStringList{QStringLiteral("druck.pdf")});
}

// A poor test with seven notes: an S-shaped series of 29 values that the fit cannot follow,
// without temperature and volume. Both standard reports keep kLa20, the intervals and every note
// on one page.
TEST_F(TfrmOutpPdfTest, StandardReportsKeepManyNotesOnOnePage) {
    TDaten& d = child.Daten;
    d.Temp = -1;
    d.Volumen = 0;
    d.AnzWert = 29;
    for (int i = 1; i <= 29; ++i) {
        d.T[i] = (i - 1) * 60.0;
        d.C[i] = std::round((0.1 + 8 / (1 + std::exp(-(i - 26) / 4.0))) * 100) / 100;
    }
    d.E.Anf = 1;
    d.E.Ende = 29;
    child.SetInput();
    const QStringList notes = {"tA/t90 < 150% !",
                               "Weniger als 30 Werte !",
                               "Anpassung nicht konvergiert !",
                               "kLa unsicher (95 %-Bereich über ±10 %) !",
                               "Residuen nicht zufällig (Runs-Test) !",
                               "Temperatur fehlt !",
                               "Volumen fehlt !"};
    for (const bool chartReport : {true, false}) {
        QFile::remove(pdf());
        if (chartReport)
            child.GrafikDrucken(false);
        else
            child.ListeDrucken(false);
        ASSERT_TRUE(QFile::exists(pdf()));
        EXPECT_EQ(PdfPageCount(pdf()), 1) << chartReport;
        const QString text = checkPages(pdf());
        for (const QString& note : notes)
            EXPECT_TRUE(text.contains(note)) << note.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Anpassung: 11 Iterationen")));
        EXPECT_EQ(PdfImageCount(pdf(), 1), chartReport ? 2 : 0);
    }
}

TEST_F(TfrmOutpPdfTest, PreviewSavesPdfThroughTheDialogService) {
    child.setFileId(dataDir.filePath(QStringLiteral("becken1.vyr")));
    child.GrafikDrucken(true);

    const QString target = dataDir.filePath(QStringLiteral("bericht.pdf"));
    dialogs.saveAnswers = {target};
    frm.actPdf->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests[0].fileName, QStringLiteral("becken1-Grafik.pdf"));
    EXPECT_EQ(dialogs.saveRequests[0].directory, dataDir.path());
    EXPECT_EQ(dialogs.saveRequests[0].defaultSuffix, QStringLiteral("pdf"));
    EXPECT_TRUE(checkPages(target).contains(QStringLiteral("KA Musterstadt")));
    EXPECT_EQ(PdfImageCount(target, 1), 2);

    // Cancelled: nothing written. Unwritable: a message, and an existing file stays intact.
    const qint64 size = QFileInfo(target).size();
    frm.actPdf->trigger();
    dialogs.saveAnswers = {dataDir.filePath(QStringLiteral("fehlt/bericht.pdf"))};
    frm.actPdf->trigger();
    EXPECT_EQ(dialogs.errors(),
              QStringList{QStringLiteral("Die PDF-Datei konnte nicht geschrieben werden: ") +
                          dataDir.filePath(QStringLiteral("fehlt/bericht.pdf"))});
    EXPECT_EQ(QFileInfo(target).size(), size);
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("bericht.pdf")});

    // The dialog starts in the folder of the reported document.
    ASSERT_TRUE(QDir(dataDir.path()).mkpath(QStringLiteral("werk")));
    child.setFileId(dataDir.filePath(QStringLiteral("werk/becken1.vyr")));
    child.GrafikDrucken(true);
    dialogs.clear();
    frm.actPdf->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests[0].directory, dataDir.filePath(QStringLiteral("werk")));

    // Printing from the preview without a printer says so.
    dialogs.clear();
    printerPresent = false;
    frm.actDrucken->trigger();
    EXPECT_EQ(dialogs.offers(), QStringList{QStringLiteral("Es ist kein Drucker eingerichtet.")});
    frm.actSchliessen->trigger();
    EXPECT_FALSE(frm.isVisible());
}

// "Als PDF speichern..." never writes into a FIFO or a folder, nor through a link that another
// user planted in a shared sticky folder: the message names the file, which stays as it was, and
// nothing is left beside it.
TEST_F(TfrmOutpTest, PdfIsNeverWrittenThroughSpecialTargets) {
    child.GrafikDrucken(true);
    const QString shared = dataDir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString victim = dataDir.filePath(QStringLiteral("privat.txt"));
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("geheim");
    }
    ASSERT_EQ(chmod(QFile::encodeName(victim).constData(), 0600), 0);

    const QString fifo = shared + QStringLiteral("/fifo.pdf");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString folder = shared + QStringLiteral("/ordner.pdf");
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList targets = {fifo, folder};
    const QString link = shared + QStringLiteral("/verweis.pdf");
    if (geteuid() == 0) {  // only root may give a link to another user
        ASSERT_TRUE(QFile::link(victim, link));
        ASSERT_EQ(lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        targets.append(link);
    }
    // By "Als PDF speichern..." and by a print dialog that prints into the file.
    for (const bool printed : {false, true})
        for (const QString& target : targets) {
            SCOPED_TRACE(target.toStdString() + (printed ? " printed" : " saved"));
            dialogs.clear();
            dialogs.saveAnswers = {target};
            dialogs.questionAnswers = {true};  // "Ja" to replacing what stands at the name
            dialogs.printToFile = printed ? target : QString();
            (printed ? frm.actDrucken : frm.actPdf)->trigger();
            ASSERT_EQ(dialogs.errors().size(), 1);
            EXPECT_TRUE(dialogs.errors().first().startsWith(
                QStringLiteral("Die PDF-Datei konnte nicht geschrieben werden: ") + target +
                QStringLiteral(" ist ")))
                << dialogs.errors().first().toStdString();
        }
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile() && !QFileInfo(fifo).isDir());
    EXPECT_TRUE(QDir(folder).isEmpty());
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("geheim"));
    EXPECT_EQ(
        QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
        targets.size());
}

}  // namespace

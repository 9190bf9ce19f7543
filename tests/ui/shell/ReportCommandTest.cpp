// Reports without a window: `vyr --report` run as the built program without a display, and the
// command's PDF against the report window's PDF of the same file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LocalNumbers.h"
#include "MessageOf.h"
#include "NativeFileNames.h"
#include "Quantities.h"

#include "../report/ReportPdfText.h"
#include "AerationTestWindow.h"
#include "ReportCommand.h"
#include "ReportProduction.h"
#include "TMDIChild.h"
#include "TestFile.h"
#include "TestReport.h"
#include "TfrmOutp.h"

namespace {

// Every example is addressed as kExamples plus a bare file name, so the constant keeps its closing
// slash.
const QString kExamples = QStringLiteral(VYR_SOURCE_DIR "/examples/");

// The outcome of one run of the built program. exitCode stays -1 when the program did not finish
// in time or did not exit normally, so such a run can never pass a check for an expected exit
// code.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The built program with these arguments, in `workDir`, with no display and no platform set.
ProgramRun RunVyr(const QStringList& arguments, const QString& workDir) {
    // The run inherits the test's environment minus the three display variables. A program that
    // tried to open a window would then find no display and no platform to fall back on.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workDir);
    process.start(QStringLiteral(VYR_PROGRAM), arguments);
    // After 60 seconds without an end, the default ProgramRun comes back with exit code -1 and
    // empty output and error text.
    if (!process.waitForFinished(60000)) return {};
    ProgramRun run;
    // A crash counts as -1, not as whatever exit code the process happened to report.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The tests that compare a PDF's text skip when either tool is not found on the search path.
bool HaveTextTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// Joins the text of pages 1 to the page count in order; a PDF whose count is 0 yields an empty
// string.
QString AllPagesText(const QString& pdf) {
    QString text;
    for (int page = 1; page <= PdfPageCount(pdf); ++page)
        text += PdfPageText(pdf, page);
    return text;
}

// Whether every page of the PDF carries the report's footer (its run of blanks is read as one).
::testing::AssertionResult FooterOnEveryPage(const QString& pdf) {
    // Zero pages is a failure here; otherwise the loop below would run no check and report
    // success.
    const int pages = PdfPageCount(pdf);
    if (pages < 1) return ::testing::AssertionFailure() << "no page";
    for (int page = 1; page <= pages; ++page)
        if (!PdfPageText(pdf, page).simplified().contains(QStringLiteral("VYR Version 3.00")))
            return ::testing::AssertionFailure() << "no footer on page " << page << " of " << pages;
    return ::testing::AssertionSuccess();
}

// Every test gets its own fresh temporary folder. It serves as the working directory of each
// program run and as the place its reports go, so written() sees exactly what the runs left there.
class ReportCommandTest : public ::testing::Test {
  protected:
    // Stopping here keeps a test from writing into a path that does not exist and then reading its
    // checks from nowhere.
    void SetUp() override { ASSERT_TRUE(out.isValid()); }
    QString path(const QString& name) const { return out.filePath(name); }
    // Hidden files are listed too, so a leftover temporary name starting with a dot still shows
    // up. Folders are not listed, so a folder that a run creates does not count as written.
    QStringList written() const { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden); }
    ProgramRun vyr(const QStringList& arguments) const { return RunVyr(arguments, out.path()); }

    QTemporaryDir out;
};

// Runs once for each report name of a measurement listed in the instantiation below.
class MeasurementReportTest : public ReportCommandTest, public ::testing::WithParamInterface<const char*> {};

// The chart and the table report of a measurement: its plant, α·kLa, the notes box and the footer
// on every page, written without a display.
TEST_P(MeasurementReportTest, WritesTheReportOfAMeasurement) {
    if (!HaveTextTools()) GTEST_SKIP() << "pdftotext/pdfinfo not installed";
    const QString name = QLatin1String(GetParam());
    // The report goes into the test folder. The check below then expects that single file and
    // nothing else, so any temporary file the writer leaves also fails the test.
    const QString pdf = path(QStringLiteral("becken1.pdf"));
    const ProgramRun run = vyr({QStringLiteral("--report"), name, kExamples + QStringLiteral("becken1.vyr"),
                                QStringLiteral("-o"), pdf});
    ASSERT_EQ(run.exitCode, ReportCommand::AllWritten) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("vyr:")));
    EXPECT_EQ(written(), QStringList{QStringLiteral("becken1.pdf")});  // no temporary file left

    const QString text = AllPagesText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("KA Musterstadt, Belebungsbecken 1")));
    // The decimal comma is how this value appears on the German page.
    EXPECT_TRUE(text.contains(QStringLiteral("5,45")));
    // The notes box: "keine" (this result has no notes) under its title.
    const QRectF title = PdfWordBox(pdf, 1, QStringLiteral("Hinweise"));
    // An empty box means the word was not found on page 1, which the assertion below turns into a
    // failure before the positions are compared.
    const QRectF notes = PdfWordBox(pdf, 1, QStringLiteral("keine"));
    ASSERT_FALSE(title.isEmpty() || notes.isEmpty());
    // The first word of the notes starts within 2 units of the title's left edge and lies below
    // the title, no more than 20 units under it. Together this means directly beneath the title,
    // not somewhere else on the page.
    EXPECT_NEAR(notes.left(), title.left(), 2.0);
    EXPECT_GT(notes.top(), title.bottom());
    EXPECT_LT(notes.top(), title.bottom() + 20.0);
    EXPECT_TRUE(FooterOnEveryPage(pdf));
}

INSTANTIATE_TEST_SUITE_P(Reports, MeasurementReportTest, ::testing::Values("grafik", "liste"));

// Runs the command inside the test process rather than as the built program. Both message streams
// write into one string, so a failure shows everything the command said.
class PrintedValuesTest : public ReportCommandTest, public ::testing::WithParamInterface<const char*> {
  protected:
    // The page text of the report of `file`, made by the command without a window, its blanks
    // simplified.
    QString reportText(const QString& file) {
        // Every call writes the same bericht.pdf. A test that calls twice therefore reads only the
        // second report in its second check.
        const QString pdf = path(QStringLiteral("bericht.pdf"));
        QString messages;
        QTextStream messageStream(&messages);
        const int exitCode =
            ReportCommand(QStringLiteral(VYR_TEMPLATE_DIR "/"))
                .Run({QStringLiteral("--report"), QLatin1String(GetParam()), file, QStringLiteral("-o"), pdf},
                     messageStream, messageStream);
        // EXPECT rather than ASSERT, so the text is still returned and the caller's own checks
        // still report.
        EXPECT_EQ(exitCode, ReportCommand::AllWritten) << messages.toStdString();
        return AllPagesText(pdf).simplified();
    }
};

// A laboratory file without a conductivity whose stored range holds five values and the results
// of an older range: the paper shows what the program computes of that range, no result and why,
// and "-" for the conductivity not given.
TEST_P(PrintedValuesTest, AFileWithoutResultOrConductivityPrintsDashes) {
    if (!HaveTextTools()) GTEST_SKIP() << "pdftotext/pdfinfo not installed";
    // The test builds a changed copy of the example instead of keeping a second example file. The
    // assertions first pin the two lines it replaces, so a change to the example stops the test
    // rather than editing the wrong lines.
    QFile original(kExamples + QStringLiteral("becken1.vyr"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = original.readAll().split('\n');
    // Splitting on '\n' leaves each line's '\r', so every compared and replacement line carries
    // it. The join below restores the original line ends.
    ASSERT_EQ(lines[6], "   850\r");  // the conductivity
    ASSERT_EQ(lines[66], " 50\r");    // the end of the range, after 50 value lines
    // Each replacement keeps the width of the line it replaces: six characters for the
    // conductivity, three for the range end.
    lines[6] = "    -1\r";
    lines[66] = "  5\r";
    const QString file = path(QStringLiteral("kurz.vyr"));
    QFile changed(file);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    // Apart from the two lines, the copy has the same bytes as the example.
    changed.write(lines.join('\n'));
    changed.close();

    const QString text = reportText(file);
    // The page prints "-" where the conductivity is not given, never the stored -1.
    EXPECT_TRUE(text.contains(QStringLiteral("Leitfähigkeit - µS/cm"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("-1")));
    // The results stored for the older, longer range must not appear; the page shows only what is
    // computed for the five-value range.
    for (const char* stored : {"5,45", "114,3", "11,17"})
        EXPECT_FALSE(text.contains(QLatin1String(stored))) << stored;
    // The reason, under "Hinweise" (its line breaks in the narrow column).
    EXPECT_TRUE(text.contains(QStringLiteral("Kein Ergebnis: der Bereich braucht mindestens")));
}

// A long series read thinned says so beside its interval.
TEST_P(PrintedValuesTest, AThinnedFileSaysSoBesideTheInterval) {
    if (!HaveTextTools()) GTEST_SKIP() << "pdftotext/pdfinfo not installed";
    // The long example is read thinned: every 2nd value, giving a 40 s interval, and the page says
    // so. The check below shows that an unthinned file prints no such note.
    const QString text = reportText(kExamples + QStringLiteral("langzeit.vyr"));
    EXPECT_TRUE(text.contains(QStringLiteral("Messintervall 40 s (jeder 2. Wert)"))) << text.toStdString();
    EXPECT_FALSE(reportText(kExamples + QStringLiteral("becken1.vyr")).contains(QStringLiteral("jeder")));
}

// A file that ends early is reported with what could be read, and the page says so.
TEST_P(PrintedValuesTest, ADamagedFileSaysSoOnThePage) {
    if (!HaveTextTools()) GTEST_SKIP() << "pdftotext/pdfinfo not installed";
    QFile original(kExamples + QStringLiteral("becken1.vyr"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The file is cut to its first 40 lines, which stops it well before the end of the 50-value
    // range.
    const QList<QByteArray> lines = original.readAll().split('\n');
    const QString file = path(QStringLiteral("abgebrochen.vyr"));
    QFile cut(file);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(lines.mid(0, 40).join('\n'));
    cut.close();
    EXPECT_TRUE(reportText(file).contains(QStringLiteral("unvollständig oder beschädigt")));
    // The untouched example carries no damage note, so the phrase above comes from the cut alone.
    EXPECT_FALSE(
        reportText(kExamples + QStringLiteral("becken1.vyr")).contains(QStringLiteral("beschädigt")));
}

INSTANTIATE_TEST_SUITE_P(Reports, PrintedValuesTest, ::testing::Values("grafik", "liste"));

// A file that cannot be read among three: its message names it, the other two are written.
TEST_F(ReportCommandTest, AMissingFileFailsAloneWithExitOne) {
    // Three files, each with its own -o. The middle one is a relative name that does not exist in
    // the working folder.
    const ProgramRun run =
        vyr({QStringLiteral("--report"), QStringLiteral("grafik"), kExamples + QStringLiteral("becken1.vyr"),
             QStringLiteral("-o"), path(QStringLiteral("a.pdf")), QStringLiteral("fehlt.vyr"),
             QStringLiteral("-o"), path(QStringLiteral("b.pdf")), kExamples + QStringLiteral("hinweise.vyr"),
             QStringLiteral("-o"), path(QStringLiteral("c.pdf"))});
    // One failure among several still lets the others be written; only the exit code and a message
    // mark it.
    EXPECT_EQ(run.exitCode, ReportCommand::SomeFailed);
    EXPECT_TRUE(run.err.contains(QStringLiteral("vyr: fehlt.vyr: Datei nicht gefunden.")))
        << run.err.toStdString();
    EXPECT_EQ(written(), (QStringList{QStringLiteral("a.pdf"), QStringLiteral("c.pdf")}));
}

// A report that cannot be written gets its message and leaves nothing behind; the file in its way
// stays as it was.
TEST_F(ReportCommandTest, AnUnwritableReportLeavesNothingBehind) {
    // A regular file named alt.pdf makes "alt.pdf/neu.pdf" impossible to create, because its
    // parent is not a folder.
    QFile blocker(path(QStringLiteral("alt.pdf")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("alter Bericht");
    blocker.close();
    const ProgramRun run =
        vyr({QStringLiteral("--report"), QStringLiteral("liste"), kExamples + QStringLiteral("becken1.vyr"),
             QStringLiteral("-o"), path(QStringLiteral("alt.pdf/neu.pdf"))});
    EXPECT_EQ(run.exitCode, ReportCommand::SomeFailed);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("becken1.vyr: Die PDF-Datei konnte nicht geschrieben werden")))
        << run.err.toStdString();
    // Neither the report nor any temporary file of it was left. The next lines show that the
    // blocking file's content is unchanged.
    EXPECT_EQ(written(), QStringList{QStringLiteral("alt.pdf")});
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), QByteArray("alter Bericht"));
}

// A test of several probes as "versuch" into a folder: named FILE.NAME.pdf, with its probes; the
// same file as "grafik" is refused with its own message.
TEST_F(ReportCommandTest, WritesTheReportOfATestIntoAFolder) {
    // The test does not create the folder "berichte"; the run must create it to write the report
    // there.
    const QString test = kExamples + QStringLiteral("versuch4.vyrm");
    const ProgramRun run = vyr({QStringLiteral("--report"), QStringLiteral("versuch"),
                                QStringLiteral("--out-dir"), path(QStringLiteral("berichte")), test});
    ASSERT_EQ(run.exitCode, ReportCommand::AllWritten) << run.err.toStdString();
    // The name under --out-dir is the input file's full name, then the report name, then ".pdf".
    const QString pdf = path(QStringLiteral("berichte/versuch4.vyrm.versuch.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // Only the text checks need the PDF tools; the existence check above runs in any case.
    if (HaveTextTools()) {
        const QString text = AllPagesText(pdf);
        for (const char* probe : {"S1", "S2", "S3", "S4"})
            EXPECT_TRUE(text.contains(QLatin1String(probe))) << probe;
        EXPECT_TRUE(FooterOnEveryPage(pdf));
    }

    // A file with several probes given the measurement report "grafik" fails with its own message
    // and writes no PDF.
    const ProgramRun wrongKind = vyr({QStringLiteral("--report"), QStringLiteral("grafik"), test,
                                      QStringLiteral("-o"), path(QStringLiteral("grafik.pdf"))});
    EXPECT_EQ(wrongKind.exitCode, ReportCommand::SomeFailed);
    EXPECT_TRUE(wrongKind.err.contains(QStringLiteral("Versuch mit mehreren Sonden")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("grafik.pdf"))));
}

// The report by ASCE/EWRI 2-06 of a test of 4 probes with a measured pressure: its heading, the
// factors and the pressure's source, the SOTR and a probe's row as the core computes them, its
// notes and the footer. Each test report refuses a measurement, and each report of a measurement
// a test, naming the reports the file has.
TEST_F(ReportCommandTest, WritesTheAsceReportOfATestAndRefusesAMeasurement) {
    if (!HaveTextTools()) GTEST_SKIP() << "pdftotext/pdfinfo not installed";
    QFile example(kExamples + QStringLiteral("versuch4.vyrm"));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    const QByteArray original = example.readAll();
    QByteArray bytes = original;
    // Gives the test a measured air pressure of 980 and no height, stored in a copy of the example
    // file.
    bytes.replace("\"CS\": null}", "\"CS\": null, \"LUFTDRUCK\": 980, \"HOEHE\": null}");
    // Guards that the pattern was found: an unchanged copy would test the report without a
    // measured pressure.
    ASSERT_NE(bytes, original);
    const QString test = path(QStringLiteral("druck.vyrm"));
    QFile changed(test);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write(bytes);
    changed.close();

    const QString pdf = path(QStringLiteral("asce.pdf"));
    const ProgramRun run =
        vyr({QStringLiteral("--report"), QStringLiteral("asce"), test, QStringLiteral("-o"), pdf});
    ASSERT_EQ(run.exitCode, ReportCommand::AllWritten) << run.err.toStdString();
    // A correct run writes nothing at all on the error stream, not even a warning.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_TRUE(FooterOnEveryPage(pdf));

    // The expected numbers come from reading and evaluating the same file directly. The report is
    // thus checked against the core's own results rather than against fixed values.
    const Outcome<MultiProbeTest> read = ReadTestFile(FileNamePath(test));
    ASSERT_TRUE(read.ok());
    const TestEvaluation evaluation = EvaluateTest(*read);
    const AsceSummary& asce = evaluation.summary.asce;
    ASSERT_EQ(asce.probes, 4);
    ASSERT_TRUE(asce.tau && asce.omega && asce.SOTR && asce.probeValues[0]);
    // The expected numbers are formatted under the German locale, matching the decimal comma of
    // "980,0" in the page text.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto fixed = [](double v, int decimals) { return FormatLocalFixed(v, 0, decimals); };
    const ProbeEvaluation& first = evaluation.probes[0];
    const AsceProbeValues& firstAsce = *asce.probeValues[0];
    const QString text = AllPagesText(pdf).simplified();
    // Each entry must appear as one run of the simplified page text. For the probe row, that means
    // the name and five values in order: kLa, CX, kLa20, cInf20 and their product to one decimal.
    // For example, kLa20 2,00 and cInf20 9,00 would end the row in "18,0".
    for (const QString& expected : {
             QStringLiteral("Wiederbelüftungsversuch nach ASCE/EWRI 2-06"),
             QStringLiteral("Luftdruck 980,0 hPa Höhe"),
             QStringLiteral("Quelle von Pb gemessen"),
             QStringLiteral("τ = Cs(T) / Cs(20) ") + fixed(*asce.tau, 4),
             QStringLiteral("Ω = Pb / 1013,25 ") + fixed(*asce.omega, 4),
             QStringLiteral("SOTR ") + fixed(*asce.SOTR, 1) + QStringLiteral(" kg/h"),
             QStringLiteral("S1 Nord, 2 m über Sohle ") + fixed(*ValueOf(InfoOf(Quantity::KLa), first), 2) +
                 u' ' + fixed(*ValueOf(InfoOf(Quantity::CX), first), 2) + u' ' + fixed(firstAsce.kLa20, 2) +
                 u' ' + fixed(firstAsce.cInf20, 2) + u' ' + fixed(firstAsce.kLa20 * firstAsce.cInf20, 1),
             QStringLiteral("Hinweise keine"),
         })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    // One wrong pairing per direction: a test report asked of a measurement, and a measurement
    // report asked of a test. Each message names the reports the file does have.
    const struct {
        const char* name;
        QString file;
        const char* message;
    } refusals[] = {
        {"asce", kExamples + QStringLiteral("becken1.vyr"),
         "kein Versuch mit mehreren Sonden; ihre Berichte sind \"grafik\" und \"liste\"."},
        {"liste", test, "ein Versuch mit mehreren Sonden; ihre Berichte sind \"versuch\" und \"asce\"."},
    };
    for (const auto& refused : refusals) {
        // All refusals use the same output name, which must never come into being.
        const QString refusedPdf = path(QStringLiteral("abgelehnt.pdf"));
        const ProgramRun wrongKind = vyr({QStringLiteral("--report"), QLatin1String(refused.name),
                                          refused.file, QStringLiteral("-o"), refusedPdf});
        EXPECT_EQ(wrongKind.exitCode, ReportCommand::SomeFailed) << refused.name;
        EXPECT_TRUE(wrongKind.err.contains(QString::fromUtf8(refused.message)))
            << wrongKind.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(refusedPdf)) << refused.name;
    }
}

// Calls that are no valid command: exit 2, a German message, nothing written.
TEST_F(ReportCommandTest, BadArgumentsWriteNothing) {
    // Every case must end with the argument-error exit code, a message containing the given
    // phrase, and an empty test folder.
    const QString file = kExamples + QStringLiteral("becken1.vyr");
    const QString pdf = path(QStringLiteral("x.pdf"));
    // The phrases are parts of the German messages, so a reworded message only has to keep them.
    const struct {
        const char* what;
        QStringList arguments;
        const char* message;
    } cases[] = {
        {"no report name", {QStringLiteral("--report")}, "fehlt der Name des Berichts"},
        {"unknown report",
         {QStringLiteral("--report"), QStringLiteral("bild"), file, QStringLiteral("-o"), pdf},
         "unbekannter Bericht"},
        {"no file", {QStringLiteral("--report"), QStringLiteral("grafik")}, "keine Datei"},
        {"file without output",
         {QStringLiteral("--report"), QStringLiteral("grafik"), file},
         "keine Ausgabe"},
        {"output before a file",
         {QStringLiteral("--report"), QStringLiteral("grafik"), QStringLiteral("-o"), pdf, file},
         "-o folgt"},
        {"output without name",
         {QStringLiteral("--report"), QStringLiteral("grafik"), file, QStringLiteral("-o")},
         "fehlt der Name"},
        {"unknown option",
         {QStringLiteral("--report"), QStringLiteral("grafik"), QStringLiteral("--farbe"), file},
         "unbekannte Option"},
        {"report over its own file",
         {QStringLiteral("--report"), QStringLiteral("grafik"), file, QStringLiteral("-o"), file},
         "eine der gelesenen Dateien"},
        {"two reports into one file",
         {QStringLiteral("--report"), QStringLiteral("grafik"), file, QStringLiteral("-o"), pdf,
          kExamples + QStringLiteral("hinweise.vyr"), QStringLiteral("-o"), pdf},
         "dieselbe Ausgabe"},
        {"report option not first",
         {file, QStringLiteral("--report"), QStringLiteral("grafik")},
         "erstes Argument"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = vyr(c.arguments);
        EXPECT_EQ(run.exitCode, ReportCommand::BadArguments) << c.what;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << c.what << ": " << run.err.toStdString();
        EXPECT_TRUE(written().isEmpty()) << c.what;
    }
    // Even the case that names the input as its own output leaves the input file with content.
    EXPECT_TRUE(QFileInfo(file).size() > 0);
}

// Without a display, as a script or a package check runs it.
TEST_F(ReportCommandTest, VersionShowsTheProjectVersionAlone) {
    // Prints exactly one line with the project version on standard output, with the same exit code
    // as a run whose reports were all written.
    const ProgramRun run = vyr({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, ReportCommand::AllWritten);
    EXPECT_EQ(run.out, QStringLiteral("vyr (VYR) " VYR_PROJECT_VERSION "\n"));
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

    // --version with any other argument is an argument error. Nothing appears on standard output.
    const ProgramRun mixed = vyr({QStringLiteral("--version"), kExamples + QStringLiteral("becken1.vyr")});
    EXPECT_EQ(mixed.exitCode, ReportCommand::BadArguments);
    EXPECT_TRUE(mixed.err.contains(QLatin1String("--version steht allein."))) << mixed.err.toStdString();
    EXPECT_TRUE(mixed.out.isEmpty());
}

TEST_F(ReportCommandTest, HelpListsTheReportCommand) {
    // The help text names the command, the folder option and all four report names.
    const ProgramRun run = vyr({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, ReportCommand::AllWritten);
    for (const char* text : {"--report NAME", "--out-dir", "grafik", "liste", "versuch", "asce"})
        EXPECT_TRUE(run.out.contains(QLatin1String(text))) << text;
}

namespace fs = std::filesystem;

// A file that cannot be opened yields "(unreadable)", which never equals the expected "geheim", so
// the check fails.
std::string ReadAll(const fs::path& file) {
    QFile f(QString::fromStdString(file.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(unreadable)");
}

// Targets that a report never writes through, each with -o and with --out-dir: a link that
// another user planted in a shared sticky folder (to a private file, or to a name that does not
// exist yet), a FIFO, a device and a folder. Each is refused with a message naming it, the target
// and what a link names stay as they were, and the other report of the call is written.
TEST_F(ReportCommandTest, NeverWritesThroughLinksOfOthersNorIntoSpecialFiles) {
    // "tmp" gets mode 01777: writable by everyone, with the sticky bit, as a shared temporary
    // folder has. "privat.txt" holds "geheim" with mode 0600.
    const fs::path root(out.path().toStdString());
    const fs::path shared = root / "tmp";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(01777));
    const fs::path victim = root / "privat.txt";
    {
        QFile f(QString::fromStdString(victim.string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("geheim");
    }
    fs::permissions(victim, fs::perms(0600));
    // A name that must never come into being; a write through a link to it would create it.
    const fs::path absent = root / "neu.txt";
    const bool root_user = geteuid() == 0;

    // plant puts the obstacle at the target path, untouched checks it after the run, and message
    // is the phrase the error must contain.
    struct Case {
        const char* what;
        bool needsRoot;
        std::function<void(const fs::path&)> plant;
        std::function<bool(const fs::path&)> untouched;
        const char* message;
    };
    // The link is handed to user and group 65534 with lchown, which changes the link itself and
    // not what it names. This is why these cases need root.
    const auto plantedLink = [](const fs::path& to) {
        return [to](const fs::path& at) {
            fs::create_symlink(to, at);
            ASSERT_EQ(lchown(at.c_str(), 65534, 65534), 0);
        };
    };
    // Holds only if the link is still a link, the private file keeps its content and mode 0600,
    // and the absent name was not created. A write through the link would break one of these.
    const auto linkStays = [&](const fs::path& at) {
        return fs::is_symlink(at) && ReadAll(victim) == "geheim" &&
               (fs::status(victim).permissions() & fs::perms::all) == fs::perms(0600) && !fs::exists(absent);
    };
    // The device case makes a character device, which only root may do; the FIFO and folder cases
    // run for any user.
    const Case cases[] = {
        {"planted link to a private file", true, plantedLink(victim), linkStays, "Verweis"},
        {"planted link to a name that does not exist", true, plantedLink(absent), linkStays, "Verweis"},
        {"FIFO", false, [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0666), 0); },
         [](const fs::path& at) { return fs::is_fifo(at); }, "keine gewöhnliche Datei"},
        {"device like /dev/null", true,
         [](const fs::path& at) { ASSERT_EQ(mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0); },
         [](const fs::path& at) { return fs::is_character_file(at); }, "keine gewöhnliche Datei"},
        {"folder", false, [](const fs::path& at) { fs::create_directory(at); },
         [](const fs::path& at) { return fs::is_directory(at) && fs::is_empty(at); }, "ist ein Ordner"},
    };
    const QString file = kExamples + QStringLiteral("becken1.vyr");
    const QString other = kExamples + QStringLiteral("hinweise.vyr");
    for (const Case& c : cases) {
        // Without root the link and device cases cannot be set up, so they are left out rather
        // than failed.
        if (c.needsRoot && !root_user)
            continue;  // only root may give a link to another user or make a device
        for (const bool outDir : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (outDir ? ", --out-dir" : ", -o"));
            // With --out-dir the obstacle sits at the name the program derives for becken1.vyr.
            // With -o it sits at the given name. The second file's report always goes beside it.
            const fs::path target = shared / (outDir ? "becken1.vyr.grafik.pdf" : "bericht.pdf");
            const fs::path good = shared / "hinweise.vyr.grafik.pdf";
            // Planted anew for each mode, because the end of each pass removes it.
            c.plant(target);
            const QString targetName = QString::fromStdString(target.string());
            const QStringList arguments = outDir ? QStringList{QStringLiteral("--report"),
                                                               QStringLiteral("grafik"),
                                                               QStringLiteral("--out-dir"),
                                                               QString::fromStdString(shared.string()),
                                                               file,
                                                               other}
                                                 : QStringList{QStringLiteral("--report"),
                                                               QStringLiteral("grafik"),
                                                               file,
                                                               QStringLiteral("-o"),
                                                               targetName,
                                                               other,
                                                               QStringLiteral("-o"),
                                                               QString::fromStdString(good.string())};
            const ProgramRun run = vyr(arguments);
            EXPECT_EQ(run.exitCode, ReportCommand::SomeFailed) << run.err.toStdString();
            // The message names the input file and the exact target path, followed by the case's
            // own reason below.
            EXPECT_TRUE(run.err.contains(QStringLiteral("becken1.vyr: Die PDF-Datei konnte nicht geschrieben "
                                                        "werden: ") +
                                         targetName))
                << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
            EXPECT_TRUE(c.untouched(target));
            // The second report of the same call is written despite the first one's failure.
            EXPECT_TRUE(fs::is_regular_file(good));
            // No temporary file is left beside the refused target in the shared folder.
            for (const auto& entry : fs::directory_iterator(shared))
                EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
            // remove_all also clears the folder case, so the next pass plants into an empty place.
            fs::remove_all(target);
            fs::remove(good);
        }
    }
    // A last check after all cases and both modes that the private file was never changed.
    EXPECT_EQ(ReadAll(victim), "geheim");
}

// A name that is not UTF-8 (Latin-1 "März") reaches the file system as the bytes it was given,
// as the output of -o and as the folder of --out-dir.
TEST_F(ReportCommandTest, OutputNamesKeepTheirBytes) {
    // The same display-free environment as RunVyr. The program is started through the shell here
    // so that the names arrive as raw bytes.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(out.path());
    // The shell passes the bytes that QProcess would encode as UTF-8.
    process.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("exec \"$0\" --report grafik --out-dir \"$(printf 'Ber\\344')\" \"$1\" \"$2\" "
                        "-o \"$(printf 'M\\344rz.pdf')\""),
         QStringLiteral(VYR_PROGRAM), kExamples + QStringLiteral("becken1.vyr"),
         kExamples + QStringLiteral("hinweise.vyr")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), ReportCommand::AllWritten) << process.readAllStandardError().toStdString();
    // The -o name is taken relative to the working directory, not to the --out-dir folder, so
    // "März.pdf" lands in the root of the test folder.
    const fs::path root(out.path().toStdString());
    EXPECT_TRUE(fs::is_regular_file(root / "M\xe4rz.pdf"));
    EXPECT_TRUE(fs::is_regular_file(root / "Ber\xe4" / "becken1.vyr.grafik.pdf"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Exactly these two entries: no copy of either name under another encoding was made.
    EXPECT_EQ(names, (std::vector<std::string>{"Ber\xe4", "M\xe4rz.pdf"}));
}

// The names of the files opened in a folder while `step` runs.
QStringList FilesOpenedIn(const QString& folder, const std::function<void()>& step) {
    // Non-blocking, so the read loop below ends as soon as the queued events are used up instead
    // of waiting for more.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // A failure yields a marker name, so a caller that expects an empty list fails rather than
    // passing unseen.
    if (watch < 0) return {QStringLiteral("(no inotify)")};
    // Watches only this folder, not its subfolders. Opens and reads of files inside it arrive with
    // the file's name.
    inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS);
    step();
    QStringList names;
    // Each event is its header followed by event->len bytes of name, so the pointer advances by
    // both. Events about the folder itself carry no name and are skipped.
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if (event->len > 0) names.append(QString::fromLocal8Bit(event->name));
            p += sizeof(inotify_event) + event->len;
        }
    close(watch);
    return names;
}

// The reports read nothing of the working folder: not even a picture that stands there under the
// name that a page gives one of its chart pictures.
TEST_F(ReportCommandTest, ReportsReadNothingOfTheWorkingFolder) {
    // A run for a test with several probes and a run for a measurement report, each with its own
    // template.
    const QString templates = QStringLiteral(VYR_TEMPLATE_DIR "/");
    const QString work = path(QStringLiteral("arbeit"));
    ASSERT_TRUE(QDir().mkpath(work));
    const QString previous = QDir::currentPath();
    for (const auto& [fileName, name] :
         {std::pair("versuch4.vyrm", "versuch"), std::pair("becken1.vyr", "grafik")}) {
        SCOPED_TRACE(name);
        const QString file = kExamples + QLatin1String(fileName);
        // The names of the page's pictures, planted as picture files in the working folder.
        ReportPage page;
        if (QLatin1String(name) == QLatin1String("versuch")) {
            const Outcome<MultiProbeTest> read = ReadTestFile(FileNamePath(file));
            ASSERT_TRUE(read.ok());
            const ReportInput input = MakeTestReportInput(*read, file);
            page = ProduceReportPage(&input, templates + QStringLiteral("StdVersuch.htm"));
        } else {
            TMDIChild child;
            ASSERT_TRUE(child.ReadFile(file));
            std::optional<ReportInput> input;
            // The runner keeps the report input instead of showing a window and reports success,
            // so the page can be produced from it directly.
            child.setReportRunner([&input](const ReportInput& i, ReportKind, bool) {
                input = i;
                return true;
            });
            child.GrafikDrucken(true);
            ASSERT_TRUE(input);
            page = ProduceReportPage(&*input, templates + QStringLiteral("StdDgm.htm"));
        }
        ASSERT_FALSE(page.pictures.isEmpty());
        // Any valid image will do. It only has to exist under a picture's name so that a report
        // reading the working folder would open it.
        QImage planted(20, 20, QImage::Format_RGB32);
        planted.fill(Qt::red);
        for (const QString& picture : page.pictures.keys())
            ASSERT_TRUE(planted.save(work + u'/' + picture, "PNG")) << picture.toStdString();

        // The working folder becomes current only for the watched run. It is restored before the
        // checks, so later code resolves relative names as before.
        ASSERT_TRUE(QDir::setCurrent(work));
        QString messages;
        const QStringList opened = FilesOpenedIn(work, [&] {
            QTextStream stream(&messages);
            // The PDF goes into the parent test folder, outside the watched folder, so writing it
            // causes no events there.
            EXPECT_EQ(ReportCommand(templates).Run({QStringLiteral("--report"), QLatin1String(name), file,
                                                    QStringLiteral("-o"), path(QStringLiteral("b.pdf"))},
                                                   stream, stream),
                      ReportCommand::AllWritten)
                << messages.toStdString();
        });
        QDir::setCurrent(previous);
        EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
        // The planted pictures are removed so the next report kind starts with only its own names
        // in the folder.
        for (const QString& picture : page.pictures.keys())
            QFile::remove(work + u'/' + picture);
    }
}

// Each parameter pairs an example file with the name of a report it supports.
class WindowReportTest : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

// The command's report has the text of the report that the window saves as PDF for the file
// just opened, page by page: the same evaluation, placeholders and layout.
TEST_P(WindowReportTest, MatchesTheReportWindowsPdf) {
    if (!HaveTextTools()) GTEST_SKIP() << "pdftotext/pdfinfo not installed";
    const auto [fileName, name] = GetParam();
    const QString file = kExamples + QLatin1String(fileName);
    const QString templates = QStringLiteral(VYR_TEMPLATE_DIR "/");
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());

    // The report window writes into this test's own temporary folder; both PDFs below are made
    // there.
    TfrmOutp frm;
    frm.setFolders(templates, out.path() + u'/');
    // Each window hands its report to the report window with the template of the requested kind,
    // as the command would pick it.
    const auto execute = [&frm](const ReportInput& input, ReportKind kind, bool preview) {
        return frm.Execute(input, QString::fromLatin1(ReportKindInfoOf(kind).templateName), preview);
    };
    // A test with several probes is printed from its own window type; measurements use the
    // measurement window with the chart or the list.
    if (QLatin1String(name) == QLatin1String("versuch")) {
        AerationTestWindow window;
        window.setReportRunner(execute);
        ASSERT_TRUE(window.ReadFile(file));
        window.VersuchDrucken(true);
    } else {
        TMDIChild child;
        child.setReportRunner(execute);
        ASSERT_TRUE(child.ReadFile(file));
        if (QLatin1String(name) == QLatin1String("grafik"))
            child.GrafikDrucken(true);
        else
            child.ListeDrucken(true);
    }
    const QString windowPdf = out.filePath(QStringLiteral("fenster.pdf"));
    // An empty string back means the PDF was saved; otherwise the string is shown as the failure.
    ASSERT_EQ(frm.SavePdf(windowPdf), QString());

    const QString commandPdf = out.filePath(QStringLiteral("befehl.pdf"));
    QString messages;
    QTextStream messageStream(&messages);
    ASSERT_EQ(ReportCommand(templates).Run(
                  {QStringLiteral("--report"), QLatin1String(name), file, QStringLiteral("-o"), commandPdf},
                  messageStream, messageStream),
              ReportCommand::AllWritten)
        << messages.toStdString();

    const int pages = PdfPageCount(windowPdf);
    ASSERT_GE(pages, 1);
    // The same page count is required before the comparison, so a page missing on either side is
    // reported as such.
    ASSERT_EQ(PdfPageCount(commandPdf), pages);
    for (int page = 1; page <= pages; ++page) {
        EXPECT_EQ(PdfPageText(commandPdf, page).toStdString(), PdfPageText(windowPdf, page).toStdString())
            << "page " << page;
        // The charts too: the pages look alike.
        const QImage command = PdfPageImage(commandPdf, page, 50);
        const QImage window = PdfPageImage(windowPdf, page, 50);
        ASSERT_FALSE(window.isNull());
        ASSERT_EQ(command.size(), window.size());
        int differing = 0;
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x)
                differing += std::abs(qGray(command.pixel(x, y)) - qGray(window.pixel(x, y))) > 64;
        EXPECT_LE(differing, window.width() * window.height() / 1000) << "page " << page;
    }
}

// Each instance is named after the file's base name, cut at its first dot, plus the report name,
// for example "becken1_grafik" or "versuch4_versuch", so every pairing gets a distinct readable
// name.
INSTANTIATE_TEST_SUITE_P(
    Examples, WindowReportTest,
    ::testing::Values(std::tuple("becken1.vyr", "grafik"), std::tuple("becken1.vyr", "liste"),
                      std::tuple("hinweise.vyr", "grafik"), std::tuple("hinweise.vyr", "liste"),
                      std::tuple("langzeit.vyr", "grafik"), std::tuple("langzeit.vyr", "liste"),
                      std::tuple("versuch4.vyrm", "versuch")),
    [](const auto& info) {
        return QFileInfo(QLatin1String(std::get<0>(info.param))).baseName().toStdString() + "_" +
               std::get<1>(info.param);
    });

}  // namespace

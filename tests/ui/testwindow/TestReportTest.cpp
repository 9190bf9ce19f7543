// The report of a test of several probes: the filled page, its pictures in memory, and the PDF of
// the report window with one page up to 8 probes, two beyond, and the footer on every page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include "LocalNumbers.h"
#include "Quantities.h"
#include "ReportPdfText.h"
#include "ReportProduction.h"
#include "ScriptedDialogs.h"
#include "TestRecords.h"
#include "TestReport.h"
#include "TestReportPlaceholders.h"
#include "TfrmOutp.h"

namespace {

const QString kTemplate = QStringLiteral(VYR_TEMPLATE_DIR "/StdVersuch.htm");

TEST(TestReportTest, FillsThePageWithTheTestAndItsPicturesInMemory) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MultiProbeTest test = ModelTest(4, 240);
    test.data.Kennung = "Becken <2> & \"Nord\"";
    test.probes[1].name = "S<b>2";
    test.probes[3].included = false;
    test.probes[3].reason = "verschmutzt <Algen>";
    const TestEvaluation evaluation = EvaluateTest(test);
    const ReportInput input = MakeTestReportInput(test, evaluation, QStringLiteral("/daten/versuch.vyrm"));
    QTemporaryDir data;
    const ReportPage page = ProduceReportPage(&input, kTemplate);

    // Every text of the test escaped; none of the template's placeholders left.
    EXPECT_TRUE(page.html.contains(QStringLiteral("Becken &lt;2&gt; &amp; &quot;Nord&quot;")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("S&lt;b&gt;2")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("ausgeschlossen: verschmutzt &lt;Algen&gt;")));
    EXPECT_FALSE(page.html.contains(QStringLiteral("<#")));
    EXPECT_FALSE(page.html.contains(QStringLiteral("<b>2")));
    // The summary as the evaluation gives it.
    const TestSummary& s = evaluation.summary;
    EXPECT_EQ(s.probes, 3);
    EXPECT_TRUE(page.html.contains(FormatLocalFixed(*s.kLa20Mean, 0, 2)));
    EXPECT_TRUE(page.html.contains(FormatLocalFixed(s.kLa20Ci95->first, 0, 2) + QStringLiteral(" … ") +
                                   FormatLocalFixed(s.kLa20Ci95->second, 0, 2)));
    EXPECT_TRUE(page.html.contains(FormatLocalFixed(*s.kLa20Cv * 100, 0, 1)));
    EXPECT_TRUE(page.html.contains(QStringLiteral("Sonde S4 ausgeschlossen: verschmutzt &lt;Algen&gt;")));
    // Both charts drawn at their sizes, kept with the page and never written to the data folder.
    ASSERT_EQ(page.pictures.size(), 2);
    QList<QSize> sizes;
    for (const QImage& image : page.pictures)
        sizes.append(image.size());
    EXPECT_TRUE(sizes.contains(QSize(660, 320)));
    EXPECT_TRUE(sizes.contains(QSize(340, 230)));
    EXPECT_TRUE(QDir(data.path()).entryList(QDir::Files).isEmpty());
}

// Without a conductivity nothing is normalised: the column "1000 mg/l" shows "-", as on the reports
// of a single probe.
TEST(TestReportTest, NoConductivityLeavesTheNormalisedColumnEmpty) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MultiProbeTest test = ModelTest(3, 120);
    test.data.Leitf.reset();
    const ReportInput input =
        MakeTestReportInput(test, EvaluateTest(test), QStringLiteral("/daten/versuch.vyrm"));
    const auto tag = [&input](const char* name) {
        return TestReportReplacement(input, QLatin1String(name),
                                     [](const QString&, const QSize&) { return QString(); });
    };
    EXPECT_EQ(tag("LEITF"), QStringLiteral("-"));
    ASSERT_NE(tag("SOTR"), QStringLiteral("-"));
    for (const char* name : {"SOTR1000", "SSOTR1000", "SSOTE1000", "SAE1000"})
        EXPECT_EQ(tag(name), QStringLiteral("-")) << name;
    test.data.Leitf = 850;
    const ReportInput given =
        MakeTestReportInput(test, EvaluateTest(test), QStringLiteral("/daten/versuch.vyrm"));
    EXPECT_NE(TestReportReplacement(given, QStringLiteral("SOTR1000"),
                                    [](const QString&, const QSize&) { return QString(); }),
              QStringLiteral("-"));
}

// Each value of the test's summary under its placeholder, in the report's format.
TEST(TestReportTest, ShowsEverySummaryValueInItsFormat) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const MultiProbeTest test = ModelTest(4, 120);
    const TestEvaluation evaluation = EvaluateTest(test);
    const TestSummary& s = evaluation.summary;
    const ReportInput input = MakeTestReportInput(test, evaluation, QStringLiteral("/daten/versuch.vyrm"));
    const auto tag = [&input](const char* name) {
        return TestReportReplacement(input, QString::fromLatin1(name),
                                     [](const QString&, const QSize&) { return QString(); });
    };
    const auto fixed = [](const std::optional<double>& v, int decimals) {
        return FormatLocalFixed(v.value(), 0, decimals);
    };
    const std::vector<std::pair<const char*, QString>> cases = {
        {"AUSGEWERTET", QStringLiteral("4")},
        {"KLA20MW", fixed(s.kLa20Mean, 2)},
        {"KLA20S", fixed(s.kLa20Sd, 3)},
        {"KLA20VK", fixed(*s.kLa20Cv * 100, 1)},
        {"KLA20MIN", fixed(s.kLa20Min, 2)},
        {"kla20max", fixed(s.kLa20Max, 2)},
        {"KLA20MWVB", fixed(s.kLa20Ci95->first, 2) + QStringLiteral(" … ") + fixed(s.kLa20Ci95->second, 2)},
        {"CXMW", fixed(s.cxMean, 2)},
        {"SOTR", fixed(s.SOTR, 1)},
        {"SOTR1000", fixed(s.SOTR1000, 1)},
        {"SSOTR", fixed(s.SSOTR, 1)},
        {"SSOTE", fixed(s.SSOTE, 1)},
        {"SSOTR1000", fixed(s.SSOTR1000, 1)},
        {"SSOTE1000", fixed(s.SSOTE1000, 1)},
        {"SAE", fixed(s.SAE, 2)},
        {"SAE1000", fixed(s.SAE1000, 2)},
        // A probe's own values are no placeholders of the test.
        {"KLA", QStringLiteral("-")},
        {"C0VB", QStringLiteral("-")},
        {"ITER", QStringLiteral("-")},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(tag(name), expected) << name;
}

// The texts of the cells of a probe's row in a probe table, tags removed.
QStringList ProbeRowCells(const QString& table, const QString& probe) {
    for (QString row : table.split(QStringLiteral("</tr>"))) {
        if (!row.contains(QStringLiteral("&nbsp;") + probe + u'<')) continue;
        row.replace(QRegularExpression(QStringLiteral("<td[^>]*>")), QStringLiteral("|"));
        row.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        return row.trimmed().split(u'|').mid(1);
    }
    return {};
}

QString Tag(const ReportInput& input, const char* name) {
    return TestReportReplacement(input, QString::fromLatin1(name),
                                 [](const QString&, const QSize&) { return QString(); });
}

// The evaluation by ASCE/EWRI 2-06 under its placeholders: the pressure and its source, the
// factors and the test's values in their formats, the notes in their order, and "-" for what
// cannot be computed.
TEST(TestReportTest, ShowsTheAsceEvaluationAndItsNotes) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto inputOf = [](const MultiProbeTest& test) {
        return MakeTestReportInput(test, EvaluateTest(test), QStringLiteral("/daten/versuch.vyrm"));
    };
    const auto fixed = [](const std::optional<double>& v, int decimals) {
        return FormatLocalFixed(v.value(), 0, decimals);
    };

    // Measured pressure, a temperature within 10 … 30 °C and a shallow tank: no note.
    MultiProbeTest test = ModelTest(3, 240);
    test.data.Luftdruck = 980;
    const ReportInput input = inputOf(test);
    const AsceSummary& measured = input.test->evaluation.summary.asce;
    const std::vector<std::pair<const char*, QString>> cases = {
        {"LUFTDRUCK", QStringLiteral("980,0")},
        {"HOEHE", QStringLiteral("-")},
        {"ASCEPB", QStringLiteral("980,00")},
        {"ASCEPBQUELLE", QStringLiteral("gemessen")},
        {"ASCETAU", fixed(measured.tau, 4)},
        {"ASCEOMEGA", fixed(measured.omega, 4)},
        {"ASCEK", QStringLiteral("3")},
        {"ASCEKLA20MW", fixed(measured.kLa20Mean, 2)},
        {"ASCEKLA20VK", fixed(*measured.kLa20Cv * 100, 1)},
        {"ASCECINF20S", fixed(measured.cInf20Sd, 3)},
        {"ASCESOTR", fixed(measured.SOTR, 1)},
        {"ASCESOTE", fixed(measured.SOTE, 1)},
        {"ASCESOTEM", fixed(measured.SOTEPerMetre, 2)},
        {"ASCESAE", fixed(measured.SAE, 2)},
        {"ASCEDE", fixed(measured.DE, 2)},
        {"ASCEDEHE", fixed(measured.DERatio, 3)},
        {"ASCEHINWEISE", QStringLiteral("keine")},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Tag(input, name), expected) << name;

    // From the elevation, at 31 °C, in a tank deeper than 6 m: the notes in their order, each on
    // a line of its own.
    MultiProbeTest deep = ModelTest(3, 240);
    deep.data.Hoehe = 500;
    deep.data.Temp = 31;
    deep.data.EBT = 6.5;
    const ReportInput deepInput = inputOf(deep);
    EXPECT_EQ(Tag(deepInput, "ASCEPBQUELLE"), QStringLiteral("Höhe"));
    EXPECT_EQ(Tag(deepInput, "ASCEHINWEISE"),
              QStringLiteral("Temperatur außerhalb 10 … 30 °C !<br>"
                             "Luftdruck aus der Höhe geschätzt<br>"
                             "Einblastiefe über 6 m: Ω ohne Tiefenkorrektur"));

    // No temperature, and a pressure of 0, which is none: the pressure assumed, everything
    // computed "-", also each probe's values at standard conditions (its own fit stays).
    MultiProbeTest bare = ModelTest(3, 240);
    bare.data.Temp.reset();
    bare.data.Luftdruck = 0;
    const ReportInput bareInput = inputOf(bare);
    EXPECT_EQ(Tag(bareInput, "LUFTDRUCK"), QStringLiteral("-"));
    EXPECT_EQ(Tag(bareInput, "ASCEPB"), FormatLocalFixed(1013.25, 0, 2));
    EXPECT_EQ(Tag(bareInput, "ASCEPBQUELLE"), QStringLiteral("angenommen"));
    EXPECT_EQ(Tag(bareInput, "ASCEHINWEISE"),
              QStringLiteral("Luftdruck nicht gegeben: 1013,25 hPa angenommen"));
    for (const char* name : {"ASCETAU", "ASCEOMEGA", "ASCEKLA20MW", "ASCECINF20MW", "ASCESOTR", "ASCEDE"})
        EXPECT_EQ(Tag(bareInput, name), QStringLiteral("-")) << name;
    const QStringList bareRow = ProbeRowCells(Tag(bareInput, "ASCESONDEN"), QStringLiteral("S1"));
    ASSERT_EQ(bareRow.size(), 8);
    EXPECT_NE(bareRow[2], QStringLiteral("-"));
    EXPECT_EQ(bareRow.mid(4, 3), QStringList({"-", "-", "-"}));
}

// The probe table of ASCE/EWRI 2-06: each probe's fitted values and its values at standard
// conditions with their product; an excluded probe grey with its reason and without values.
TEST(TestReportTest, AsceProbeTableShowsEachProbesValuesAtStandardConditions) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MultiProbeTest test = ModelTest(3, 240);
    test.data.Luftdruck = 980;
    test.probes[2].included = false;
    test.probes[2].reason = "verschmutzt <Algen>";
    const TestEvaluation evaluation = EvaluateTest(test);
    const AsceSummary& asce = evaluation.summary.asce;
    ASSERT_EQ(asce.probes, 2);
    ASSERT_TRUE(asce.probeValues[0] && !asce.probeValues[2]);
    const ReportInput input = MakeTestReportInput(test, evaluation, QStringLiteral("/daten/versuch.vyrm"));
    const QString table = Tag(input, "ASCESONDEN");

    const auto fixed = [](double v, int decimals) { return FormatLocalFixed(v, 0, decimals); };
    const ProbeEvaluation& first = evaluation.probes[0];
    const AsceProbeValues& values = *asce.probeValues[0];
    EXPECT_EQ(ProbeRowCells(table, QStringLiteral("S1")),
              QStringList({QStringLiteral("&#9679;&nbsp;S1"), QStringLiteral("Position 1"),
                           fixed(*ValueOf(InfoOf(Quantity::KLa), first), 2),
                           fixed(*ValueOf(InfoOf(Quantity::CX), first), 2), fixed(values.kLa20, 2),
                           fixed(values.cInf20, 2), fixed(values.kLa20 * values.cInf20, 1), QString()}));
    const QStringList excluded = ProbeRowCells(table, QStringLiteral("S3"));
    ASSERT_EQ(excluded.size(), 8);
    EXPECT_EQ(excluded.mid(2, 5), QStringList({"-", "-", "-", "-", "-"}));
    EXPECT_EQ(excluded[7], QStringLiteral("ausgeschlossen: verschmutzt &lt;Algen&gt;"));
    EXPECT_EQ(table.count(QStringLiteral("color: #808080;")), 8);  // the excluded row's cells alone
}

struct PageCase {
    const char* name;
    int probes;
    int pages;
};

class TestReportPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(TestReportPages, FitOnePageUpToEightProbesWithTheFooterOnEveryPage) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const PageCase& c = GetParam();
    ScriptedDialogs dialogs;
    QTemporaryDir data;
    TfrmOutp window;
    window.setFolders(QStringLiteral(VYR_TEMPLATE_DIR "/"), data.path() + u'/');
    // Probes with notes and an excluded one with a long reason, as real tests have them.
    MultiProbeTest test = ModelTest(c.probes, 240);
    test.probes[1].position = "Südost-Ecke, 1 m über Sohle, hinter dem Rührwerk";
    test.probes[1].from = 120;
    test.probes[2].included = false;
    test.probes[2].reason = "Sonde beim Einbau verschmutzt, Werte ab Minute 20 unbrauchbar";
    ASSERT_TRUE(window.Execute(MakeTestReportInput(test, QStringLiteral("/daten/versuch.vyrm")),
                               QStringLiteral("StdVersuch.htm"), true));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.pageDocument()->toPlainText().contains(QStringLiteral("KA Musterstadt, Becken 2")));

    const QString pdf = data.filePath(QStringLiteral("versuch.pdf"));
    ASSERT_EQ(window.SavePdf(pdf), QString());
    if (qEnvironmentVariableIsSet("VYR_KEEP_PDF"))
        QFile::copy(pdf, QStringLiteral("/tmp/versuch-%1.pdf").arg(c.probes));
    ASSERT_EQ(PdfPageCount(pdf), c.pages);
    for (int page = 1; page <= c.pages; ++page)
        EXPECT_TRUE(PdfPageText(pdf, page).simplified().contains(QStringLiteral("VYR Version 3.00"))) << page;
    const QString first = PdfPageText(pdf, 1).simplified();
    EXPECT_TRUE(first.contains(QStringLiteral("Versuch mit %1 Sonden").arg(c.probes)));
    EXPECT_TRUE(first.contains(QStringLiteral("S1 Position 1 240")));
    // Both pictures printed, the chart of every probe last.
    int pictures = 0;
    for (int page = 1; page <= c.pages; ++page)
        pictures += PdfImageCount(pdf, page);
    EXPECT_EQ(pictures, 2);
    window.close();
}

INSTANTIATE_TEST_SUITE_P(Probes, TestReportPages,
                         ::testing::Values(PageCase{"three", 3, 1}, PageCase{"eight", 8, 1},
                                           PageCase{"twelve", 12, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A probe table too long for one page repeats its header on the next page, and every page is
// numbered in the whole report.
TEST(TestReportTest, ALongProbeTableRepeatsItsHeader) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ScriptedDialogs dialogs;
    QTemporaryDir data;
    for (const char* templateName : {"StdVersuch.htm", "StdASCE.htm"}) {
        SCOPED_TRACE(templateName);
        TfrmOutp window;
        window.setFolders(QStringLiteral(VYR_TEMPLATE_DIR "/"), data.path() + u'/');
        MultiProbeTest test = ModelTest(40, 240);
        for (ProbeSeries& probe : test.probes)
            probe.position = "Südost-Ecke, 1 m über Sohle, hinter dem Rührwerk";
        ASSERT_TRUE(window.Execute(MakeTestReportInput(test, QStringLiteral("/daten/versuch.vyrm")),
                                   QLatin1String(templateName), true));
        const QString pdf = data.filePath(QStringLiteral("lang.pdf"));
        ASSERT_EQ(window.SavePdf(pdf), QString());
        const int pages = PdfPageCount(pdf);
        ASSERT_GE(pages, 2);
        int withProbes = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfPageText(pdf, page).simplified();
            EXPECT_TRUE(text.contains(QStringLiteral("Seite %1 von %2").arg(page).arg(pages))) << page;
            if (!text.contains(QStringLiteral("Rührwerk"))) continue;
            ++withProbes;
            EXPECT_TRUE(text.contains(QStringLiteral("Sonde Position"))) << page;
        }
        EXPECT_GE(withProbes, 2);
        window.close();
    }
}

// The report by ASCE/EWRI 2-06 keeps a test of up to 8 probes on one page with its chart; beyond,
// the chart starts the second page. The footer stands on every page. (VYR_KEEP_PDF=1 keeps the
// PDFs as /tmp/asce-report-N.pdf to look at.)
TEST(TestReportTest, AsceReportFitsOnePageUpToEightProbes) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ScriptedDialogs dialogs;
    QTemporaryDir data;
    for (const auto& [probes, pages] : {std::pair(8, 1), std::pair(12, 2)}) {
        SCOPED_TRACE(probes);
        TfrmOutp window;
        window.setFolders(QStringLiteral(VYR_TEMPLATE_DIR "/"), data.path() + u'/');
        // Long notes in the probe table, as a probe with a poor range has them.
        MultiProbeTest test = ModelTest(probes, 240);
        test.probes[1].position = "Südost-Ecke, 1 m über Sohle, hinter dem Rührwerk";
        test.probes[1].from = 120;
        ASSERT_TRUE(window.Execute(MakeTestReportInput(test, QStringLiteral("/daten/versuch.vyrm")),
                                   QStringLiteral("StdASCE.htm"), true));
        const QString pdf = data.filePath(QStringLiteral("asce.pdf"));
        ASSERT_EQ(window.SavePdf(pdf), QString());
        if (qEnvironmentVariableIsSet("VYR_KEEP_PDF"))
            QFile::copy(pdf, QStringLiteral("/tmp/asce-report-%1.pdf").arg(probes));
        ASSERT_EQ(PdfPageCount(pdf), pages);
        int pictures = 0;
        for (int page = 1; page <= pages; ++page) {
            EXPECT_TRUE(PdfPageText(pdf, page).simplified().contains(QStringLiteral("VYR Version 3.00")))
                << page;
            pictures += PdfImageCount(pdf, page);
        }
        EXPECT_EQ(pictures, 1);
        EXPECT_TRUE(
            PdfPageText(pdf, 1).simplified().contains(QStringLiteral("Hinweise Luftdruck nicht gegeben")));
        // The name proposed for its PDF names the report without the slash of its title.
        dialogs.clear();
        window.actPdf->trigger();
        ASSERT_EQ(dialogs.saveRequests.size(), 1);
        EXPECT_EQ(dialogs.saveRequests[0].fileName, QStringLiteral("versuch-ASCE-EWRI 2-06.pdf"));
        window.close();
    }
}

}  // namespace

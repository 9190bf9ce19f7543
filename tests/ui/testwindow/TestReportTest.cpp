// The report of a test of several probes: the filled page, its pictures in memory, and the PDF of
// the report window with one page up to 8 probes, two beyond, and the footer on every page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "LocalNumbers.h"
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
    EXPECT_TRUE(window.HtmlViewer1->toPlainText().contains(QStringLiteral("KA Musterstadt, Becken 2")));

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

}  // namespace

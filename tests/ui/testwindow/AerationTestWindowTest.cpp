// The window of a test of several probes: opening, the range of a probe, excluding a probe, adding
// probes from measurement files, saving and reopening, closing with changes, and the evaluation by
// ASCE/EWRI 2-06 beside the program's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "AerationTestWindow.h"
#include "AerationTestWindowFixture.h"
#include "ChartSetup.h"
#include "DrawnChartTexts.h"
#include "LocalNumbers.h"
#include "MeasurementFile.h"
#include "MessageOf.h"
#include "ModifiedFlag.h"
#include "NativeFileNames.h"
#include "ProbeTable.h"
#include "Quantities.h"
#include "ScratchDir.h"
#include "ScriptedDialogs.h"
#include "TEditFloat.h"
#include "TestCharts.h"
#include "TestFile.h"
#include "TestKeys.h"
#include "TestRecords.h"

namespace {

const QString kExample = QStringLiteral(VYR_SOURCE_DIR "/examples/versuch4.vyrm");

// A barometric pressure as the panel of the evaluation by ASCE/EWRI 2-06 shows it.
QString ShownPressure(double hPa) {
    return FormatLocalFixed(hPa, 0, InfoOf(Quantity::AscePressure).panelDecimals);
}

QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class AerationTestWindowTest : public AerationTestWindowFixture {
  protected:
    QString cell(int row, int column) const { return table()->item(row, column)->text(); }
    QString label(const char* name) const { return find<QLabel>(name)->text(); }
    QString notes() const { return find<QPlainTextEdit>("KommentarVersuch")->toPlainText(); }
    QString asceNotes() const { return find<QLabel>("KommentarAsce")->text(); }
    // Types a test value into its field of the strip and confirms it.
    void typeValue(const char* name, const QString& text) {
        TEditFloat* field = find<TEditFloat>(name);
        field->setText(text);
        field->Validate();
    }
    // Types a range field's new value as the user does: all of it selected, then the digits.
    void typeInto(const char* name, const QString& digits) {
        QSpinBox* spin = find<QSpinBox>(name);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, digits);
    }
};

TEST_F(AerationTestWindowTest, OpensATestAndShowsWhatItsEvaluationGives) {
    ASSERT_TRUE(window->ReadFile(kExample));
    EXPECT_EQ(window->windowTitle(), kExample + "[*]");
    EXPECT_EQ(ShownCaption(*window), kExample);
    EXPECT_FALSE(window->InputModified());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    const TestEvaluation expected = EvaluateTest(*ReadTestFile(kExample.toStdString()));
    ASSERT_EQ(table()->rowCount(), 4);
    EXPECT_EQ(cell(0, ProbeTable::Name), QStringLiteral("S1"));
    EXPECT_EQ(cell(3, ProbeTable::From), QStringLiteral("7"));
    const ProbeEvaluation& s1 = expected.probes[0];
    EXPECT_EQ(cell(0, ProbeTable::KLA20), FormatLocalFixed(*s1.q.kLa20, 0, 2) + QStringLiteral(" ± ") +
                                              FormatLocalFixed(s1.uncertainties.KLA20->halfWidth, 0, 2));
    EXPECT_EQ(cell(3, ProbeTable::Notes), QStringLiteral("Bereichsende unter 98 % von C* !"));
    const TestSummary& s = expected.summary;
    EXPECT_EQ(label("vlSonden"), QStringLiteral("4 von 4"));
    EXPECT_EQ(label("vlKla20Mw"), QStringLiteral("7,73"));
    EXPECT_EQ(label("vlKla20Vb"), QStringLiteral("6,73 … 8,73"));
    EXPECT_EQ(label("vlKla20S"), FormatLocalFixed(*s.kLa20Sd, 0, 3));
    EXPECT_EQ(label("vlKla20Vk"), QStringLiteral("8,1"));
    EXPECT_EQ(label("vlSotr"), QStringLiteral("129,9"));
    EXPECT_EQ(label("vlSsote"), FormatLocalFixed(*s.SSOTE, 0, 2));
    EXPECT_EQ(notes(), QStringLiteral("Sonde S4 weicht um 12 % vom Mittel ab !"));
    EXPECT_EQ(find<TEditFloat>("edTemp")->text(), QStringLiteral("12,3"));
    EXPECT_EQ(find<QSpinBox>("edVon")->value(), 7);

    // Hiding a probe from the chart keeps its legend entry.
    QChart* chart = window->chartByName(QStringLiteral("ChartSonden"));
    window->SetProbeShownInChart(1, false);
    EXPECT_EQ(ProbeCurve(*chart, 1)->count(), 0);
    EXPECT_GT(ProbeCurve(*chart, 0)->count(), 0);
    QApplication::processEvents();  // the legend lays out its entries when the event loop turns
    EXPECT_TRUE(chart->legend()->markers(ProbeCurve(*chart, 1)).first()->isVisible());
    EXPECT_FALSE(window->InputModified());

    // A file that breaks a rule is refused with its message; the window keeps its test.
    const QString broken = dir.filePath(QStringLiteral("kaputt.vyrm"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"format": "vyr-test", "version": 1, "test": {}, "probes": []})");
    f.close();
    EXPECT_FALSE(window->ReadFile(broken));
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().startsWith(
        QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.\nVersuchsdaten: ")
            .arg(FileNameForDisplay(broken))))
        << dialogs.errors().first().toStdString();
    EXPECT_EQ(window->FileId(), kExample);
    EXPECT_EQ(table()->rowCount(), 4);

    // The first probe's residual chart shares a row with the kLa20 chart: few enough labels
    // that Qt cuts none (at the frame's designed size seven value labels became "...").
    const QChart* residuals = window->chartByName(QStringLiteral("ChartR"));
    EXPECT_LE(LeftAxis(*residuals)->tickCount(), 5);
    EXPECT_LE(TimeAxis(*residuals)->categoriesLabels().size(), 4);
}

TEST_F(AerationTestWindowTest, TypingARangeReevaluatesThatProbeAtOnce) {
    ASSERT_TRUE(window->ReadFile(kExample));
    window->SelectProbe(1);
    typeInto("edVon", QStringLiteral("30"));
    typeInto("edBis", QStringLiteral("200"));
    const ProbeSeries& s2 = window->Test().probes[1];
    EXPECT_EQ(s2.from, 30);
    EXPECT_EQ(s2.to, 200);
    EXPECT_TRUE(window->InputModified());
    EXPECT_EQ(cell(1, ProbeTable::From), QStringLiteral("30"));
    EXPECT_EQ(cell(1, ProbeTable::To), QStringLiteral("200"));

    // The probe, the summary and the residuals are those of the new range; the others stay.
    MultiProbeTest expected = *ReadTestFile(kExample.toStdString());
    expected.probes[1].from = 30;
    expected.probes[1].to = 200;
    const TestEvaluation e = EvaluateTest(expected);
    EXPECT_EQ(window->Evaluation().probes[1].values.kLa, e.probes[1].values.kLa);
    EXPECT_EQ(window->Evaluation().probes[0].values.kLa, e.probes[0].values.kLa);
    EXPECT_EQ(window->Evaluation().summary.kLa20Mean, e.summary.kLa20Mean);
    EXPECT_EQ(label("vlKla20Mw"), FormatLocalFixed(*e.summary.kLa20Mean, 0, 2));
    EXPECT_EQ(
        window->chartByName(QStringLiteral("ChartR"))->series().first()->property("barWidth").toInt() > 0,
        true);

    // A range of fewer than six readings gives the probe no result, and says so.
    typeInto("edBis", QStringLiteral("33"));
    EXPECT_FALSE(window->Evaluation().probes[1].valid);
    EXPECT_TRUE(notes().contains(QStringLiteral("Sonde S2 ohne Ergebnis !")));
    EXPECT_EQ(label("vlSonden"), QStringLiteral("3 von 4"));
}

TEST_F(AerationTestWindowTest, ShowsTheFitOfAProbeThatDidNotConvergeGreyedAndLeavesItOutOfTheTest) {
    MultiProbeTest t = ModelTest(3, 60);
    t.probes.push_back(NonConvergingProbe("DO1"));
    window->SetTest(t, false);

    // The row keeps the fit's values, in grey, with the stop reason first among its notes.
    const ProbeEvaluation& stuck = window->Evaluation().probes[3];
    ASSERT_TRUE(stuck.fit);
    EXPECT_FALSE(stuck.valid);
    EXPECT_EQ(cell(3, ProbeTable::CX), FormatLocalFixed(stuck.q.CX, 0, 2));
    EXPECT_TRUE(cell(3, ProbeTable::KLA20).startsWith(FormatLocalFixed(*stuck.q.kLa20, 0, 2) + " ± "));
    EXPECT_EQ(table()->item(3, ProbeTable::KLA)->foreground().color(), QColor(140, 140, 140));
    EXPECT_EQ(table()->item(0, ProbeTable::KLA)->foreground().color(), QColor(Qt::black));
    EXPECT_TRUE(cell(3, ProbeTable::Notes)
                    .startsWith(QStringLiteral("ohne Ergebnis: Anpassung nicht konvergiert (Iterationsgrenze "
                                               "erreicht); ")))
        << cell(3, ProbeTable::Notes).toStdString();
    EXPECT_TRUE(cell(3, ProbeTable::Notes).contains(QStringLiteral("Anpassung nicht konvergiert !")));

    // The test is that of the other three.
    EXPECT_EQ(label("vlSonden"), QStringLiteral("3 von 4"));
    EXPECT_EQ(notes(), QStringLiteral("Sonde DO1 ohne Ergebnis !"));
    EXPECT_EQ(window->Evaluation().summary.kLa20Mean, EvaluateTest(ModelTest(3, 60)).summary.kLa20Mean);

    // Selected, its curve (dashed) and residuals stand, and its notes say why it does not count.
    window->SelectProbe(3);
    EXPECT_TRUE(find<QPlainTextEdit>("KommentarSonde")
                    ->toPlainText()
                    .startsWith(QStringLiteral("Kein Ergebnis für den Versuch: Anpassung nicht konvergiert "
                                               "(Iterationsgrenze erreicht) !\n")));
    const QLineSeries* curve = ProbeCurve(*window->chartByName(QStringLiteral("ChartSonden")), 3);
    EXPECT_GT(curve->count(), 0);
    EXPECT_EQ(curve->pen().style(), Qt::DashLine);
    EXPECT_EQ(ProbeCurve(*window->chartByName(QStringLiteral("ChartSonden")), 0)->pen().style(),
              Qt::SolidLine);
    EXPECT_EQ(FindSeries(*window->chartByName(QStringLiteral("ChartR")), QStringLiteral("SeriesR"))->count(),
              43);
}

TEST_F(AerationTestWindowTest, ShowsProbeNamesWithMarkupCharactersAsWritten) {
    MultiProbeTest t = ModelTest(3, 60);
    t.probes[0].name = "<17 & x";
    t.probes[1].name = "<171262512034";
    t.probes[2].name = ">171262512051";
    t.probes[2].included = false;
    window->SetTest(t, false);
    window->SelectProbe(1);
    QApplication::processEvents();  // the charts lay out their texts when the event loop turns

    const QStringList probes = DrawnChartTexts(*window->chartByName(QStringLiteral("ChartSonden")));
    EXPECT_TRUE(probes.contains(QStringLiteral("<17 & x"))) << probes.join(" | ").toStdString();
    EXPECT_TRUE(probes.contains(QStringLiteral("<171262512034"))) << probes.join(" | ").toStdString();
    EXPECT_TRUE(probes.contains(QStringLiteral(">171262512051 (ausgeschl.)")))
        << probes.join(" | ").toStdString();
    // Under the α·kLa20 chart too, whole: serial numbers differ in their last digits.
    const QStringList kla20 = DrawnChartTexts(*window->chartByName(QStringLiteral("ChartKla20")));
    for (const char* name : {"<17 & x", "<171262512034", ">171262512051"})
        EXPECT_TRUE(kla20.contains(QString::fromUtf8(name)))
            << name << ": " << kla20.join(" | ").toStdString();

    EXPECT_EQ(cell(0, ProbeTable::Name), QStringLiteral("<17 & x"));
    EXPECT_EQ(find<QGroupBox>("grpSonde")->title(), QStringLiteral("Sonde <171262512034"));
    EXPECT_TRUE(notes().contains(QStringLiteral("Sonde >171262512051 ausgeschlossen")));
}

TEST_F(AerationTestWindowTest, ExcludesAProbeOnlyWithAReason) {
    ASSERT_TRUE(window->ReadFile(kExample));
    QTableWidgetItem* box = table()->item(3, ProbeTable::Included);

    dialogs.textAnswers = {std::nullopt, QString()};
    box->setCheckState(Qt::Unchecked);  // cancelled
    EXPECT_TRUE(window->Test().probes[3].included);
    EXPECT_EQ(box->checkState(), Qt::Checked);
    box->setCheckState(Qt::Unchecked);  // no reason
    EXPECT_TRUE(window->Test().probes[3].included);
    EXPECT_EQ(box->checkState(), Qt::Checked);
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("ohne Grund")));
    EXPECT_EQ(dialogs.textRequests.size(), 2);
    EXPECT_TRUE(dialogs.textRequests.first().contains(QStringLiteral("S4")));
    EXPECT_FALSE(window->InputModified());

    dialogs.textAnswers = {QStringLiteral("Totzone hinter dem Rührwerk")};
    box->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(window->Test().probes[3].included);
    EXPECT_EQ(window->Test().probes[3].reason, "Totzone hinter dem Rührwerk");
    EXPECT_TRUE(window->InputModified());
    EXPECT_EQ(cell(3, ProbeTable::Notes), QStringLiteral("ausgeschlossen: Totzone hinter dem Rührwerk"));
    EXPECT_EQ(cell(3, ProbeTable::KLA20), QString());
    EXPECT_EQ(label("vlSonden"), QStringLiteral("3 von 4"));
    EXPECT_EQ(notes(), QStringLiteral("Sonde S4 ausgeschlossen: Totzone hinter dem Rührwerk"));

    // Included again, the reason goes.
    table()->item(3, ProbeTable::Included)->setCheckState(Qt::Checked);
    EXPECT_TRUE(window->Test().probes[3].included);
    EXPECT_TRUE(window->Test().probes[3].reason.empty());
    EXPECT_EQ(label("vlSonden"), QStringLiteral("4 von 4"));
}

TEST_F(AerationTestWindowTest, AddsProbesFromFilesThatAgreeAndRefusesOthers) {
    ASSERT_TRUE(window->ReadFile(kExample));
    const QString agree = vyrFile(QStringLiteral("nord.vyr"));
    EXPECT_TRUE(window->AddProbesFromFiles({agree, vyrFile(QStringLiteral("sued.vyr"))}));
    ASSERT_EQ(table()->rowCount(), 6);
    EXPECT_EQ(cell(4, ProbeTable::Name), QStringLiteral("nord"));  // "S1" is taken
    EXPECT_EQ(window->SelectedProbe(), 4);
    EXPECT_EQ(label("vlSonden"), QStringLiteral("6 von 6"));
    EXPECT_TRUE(window->InputModified());

    const QString warm = vyrFile(QStringLiteral("warm.vyr"), 14);
    EXPECT_FALSE(window->AddProbesFromFiles({warm}));
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_EQ(dialogs.errors().first(),
              warm + QStringLiteral(": Temperatur 14 weicht vom Versuch ab (dort 12,3)."));
    EXPECT_EQ(table()->rowCount(), 6);

    // A new test takes the test data of its first files.
    AerationTestWindow fresh;
    EXPECT_TRUE(fresh.AddProbesFromFiles({warm}));
    EXPECT_EQ(fresh.Test().data.Temp, 14);
    EXPECT_EQ(fresh.Test().data.Kennung, "KA Musterstadt, Becken 1");
    EXPECT_EQ(fresh.findChild<TEditFloat*>(QStringLiteral("edTemp"))->text(), QStringLiteral("14"));
}

// Names in Latin-1 bytes, as a folder copied from an old disk holds them: probes are added from such
// files, and the test is saved and reopened under such a name.
TEST_F(AerationTestWindowTest, AddsProbesAndSavesUnderNamesThatAreNotUtf8) {
    ScratchDir scratch;
    const std::filesystem::path probe = scratch /
                                        "S\xfc"
                                        "d.vyr";
    std::filesystem::copy_file(vyrFile(QStringLiteral("sued.vyr")).toStdString(), probe);
    ASSERT_TRUE(window->ReadFile(kExample));
    EXPECT_TRUE(window->AddProbesFromFiles({FileNameFromBytes(QByteArray::fromStdString(probe.string()))}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    ASSERT_EQ(table()->rowCount(), 5);

    const std::filesystem::path test = scratch / "Versuch M\xe4rz.vyrm";
    const QString testName = FileNameFromBytes(QByteArray::fromStdString(test.string()));
    ASSERT_TRUE(window->WriteFile(testName));
    EXPECT_TRUE(std::filesystem::is_regular_file(test));
    EXPECT_EQ(window->FileId(), testName);
    EXPECT_EQ(ShownCaption(*window), FileNameForDisplay(testName));

    AerationTestWindow reopened;
    ASSERT_TRUE(reopened.ReadFile(testName));
    EXPECT_EQ(reopened.Test().probes.size(), 5u);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(AerationTestWindowTest, SavesAndReopensByteForByte) {
    ASSERT_TRUE(window->ReadFile(kExample));
    const QString first = dir.filePath(QStringLiteral("a.vyrm"));
    ASSERT_TRUE(window->WriteFile(first));
    EXPECT_EQ(window->FileId(), first);

    AerationTestWindow reopened;
    ASSERT_TRUE(reopened.ReadFile(first));
    const QString second = dir.filePath(QStringLiteral("b.vyrm"));
    ASSERT_TRUE(reopened.WriteFile(second));
    EXPECT_EQ(Bytes(first), Bytes(second));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // An edit reaches the file; a value the strip cannot hold exactly stays as it was.
    MultiProbeTest odd = *ReadTestFile(first.toStdString());
    odd.data.Kennung = std::string(100, 'K');
    odd.data.VersNr = "4a";
    const QString oddFile = dir.filePath(QStringLiteral("odd.vyrm"));
    ASSERT_EQ(ErrorText(WriteTestFile(odd, oddFile.toStdString())), "");
    ASSERT_TRUE(reopened.ReadFile(oddFile));
    TEditFloat* temp = reopened.findChild<TEditFloat*>(QStringLiteral("edTemp"));
    temp->setText(QStringLiteral("13,5"));
    temp->Validate();
    EXPECT_TRUE(reopened.InputModified());
    ASSERT_TRUE(reopened.WriteFile(oddFile));
    const MultiProbeTest saved = *ReadTestFile(oddFile.toStdString());
    EXPECT_EQ(saved.data.Temp, 13.5);
    EXPECT_EQ(saved.data.Kennung, odd.data.Kennung);
    EXPECT_EQ(saved.data.VersNr, "4a");
    EXPECT_FALSE(reopened.InputModified());

    // A failed save keeps the name and the changes.
    temp->setText(QStringLiteral("14"));
    temp->Validate();
    EXPECT_FALSE(reopened.WriteFile(dir.filePath(QStringLiteral("fehlt/c.vyrm"))));
    EXPECT_EQ(dialogs.errors(), QStringList({QStringLiteral("Fehler beim Öffnen der Datei.")}));
    EXPECT_EQ(reopened.FileId(), oddFile);
    EXPECT_TRUE(reopened.InputModified());
}

// An imported test has no test number, and no date unless its logger file had one: the strip
// shows what the test holds, and the file keeps it.
TEST_F(AerationTestWindowTest, TheStripShowsAnEmptyTestNumberAndDate) {
    MultiProbeTest test = *ReadTestFile(kExample.toStdString());
    test.data.VersNr = "";
    test.data.Datum = "";
    window->SetTest(test, true);
    EXPECT_EQ(find<QSpinBox>("edVersNr")->text(), "");
    EXPECT_EQ(find<QDateEdit>("edDatum")->text().trimmed(), "");
    const QString path = dir.filePath(QStringLiteral("import.vyrm"));
    ASSERT_TRUE(window->WriteFile(path));
    const MultiProbeTest saved = *ReadTestFile(path.toStdString());
    EXPECT_EQ(saved.data.VersNr, "");
    EXPECT_EQ(saved.data.Datum, "");

    test.data.Datum = "29.05.2019";
    window->SetTest(test, true);
    EXPECT_EQ(find<QDateEdit>("edDatum")->text(), "29.05.2019");
}

// Each key of the test data has its entry field, and a test shown is saved with every key as it
// was: the window shows and collects the test data by the table of keys.
TEST_F(AerationTestWindowTest, EveryTestKeyHasItsFieldAndIsSavedAsShown) {
    MultiProbeTest test = *ReadTestFile(kExample.toStdString());
    double v = 1.25;
    for (const TestKey& k : TestKeys()) {
        EXPECT_NE(window->findChild<QWidget*>(QString::fromUtf8(k.field.data(), k.field.size())), nullptr)
            << k.key;
        if (k.IsValue()) test.data.*k.value = (v += 1);
    }
    test.data.Kennung = "Becken 7";
    test.data.VersNr = "4";
    test.data.Datum = "01.02.2020";
    window->SetTest(test, false);
    const QString path = dir.filePath(QStringLiteral("alle.vyrm"));
    ASSERT_TRUE(window->WriteFile(path));
    const MultiProbeTest saved = *ReadTestFile(path.toStdString());
    for (const TestKey& k : TestKeys()) {
        if (k.IsValue())
            EXPECT_EQ(saved.data.*k.value, test.data.*k.value) << k.key;
        else
            EXPECT_EQ(saved.data.*k.text, test.data.*k.text) << k.key;
    }
}

// The close question names the test; "Abbrechen" keeps it, "Speichern" saves and then closes (a
// failed save keeps the window with its changes), "Verwerfen" closes. A changed test shows "*".
TEST_F(AerationTestWindowTest, ClosingAChangedTestAsksFirst) {
    const QString file = dir.filePath(QStringLiteral("versuch4.vyrm"));
    ASSERT_TRUE(QFile::copy(kExample, file));
    ASSERT_TRUE(window->ReadFile(file));
    find<QLineEdit>("edKennung")->setText(QStringLiteral("Becken 3"));
    EXPECT_TRUE(window->InputModified());
    EXPECT_EQ(ShownCaption(*window), file + "*");
    EXPECT_EQ(window->Test().data.Kennung, "Becken 3");

    dialogs.unsavedAnswers = {UnsavedChangesChoice::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(dialogs.unsavedQuestions(),
              QStringList({QStringLiteral("Die Daten von versuch4.vyrm wurden verändert.")}));
    EXPECT_TRUE(window->InputModified());

    // Without a frame, "Speichern" writes the test to its file.
    window->setFileId(dir.filePath(QStringLiteral("fehlt/versuch4.vyrm")));
    dialogs.unsavedAnswers = {UnsavedChangesChoice::Save};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(window->InputModified());
    window->setFileId(file);
    dialogs.unsavedAnswers = {UnsavedChangesChoice::Save};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(ReadTestFile(file.toStdString())->data.Kennung, "Becken 3");
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull());
}

// The evaluation by ASCE/EWRI 2-06 stands beside the program's own: every value of the test, the
// pressure's source and the notes, and each probe's KLa20 and C*∞20 in the probe table.
TEST_F(AerationTestWindowTest, ShowsTheEvaluationByAsceBesideItsOwn) {
    MultiProbeTest test = *ReadTestFile(kExample.toStdString());
    test.data.Luftdruck = 980.0;
    const QString file = dir.filePath(QStringLiteral("druck.vyrm"));
    ASSERT_EQ(ErrorText(WriteTestFile(test, file.toStdString())), "");
    ASSERT_TRUE(window->ReadFile(file));
    find<QTabBar>("tabAuswertung")->setCurrentIndex(1);

    const TestEvaluation expected = EvaluateTest(test);
    const AsceSummary& asce = expected.summary.asce;
    EXPECT_EQ(label("vlAscePb"), ShownPressure(980));
    EXPECT_EQ(label("vlAscePbQuelle"), QStringLiteral("gemessen"));
    EXPECT_EQ(label("vlAsceOmega"), FormatLocalFixed(980.0 / 1013.25, 0, 4));
    EXPECT_EQ(label("vlAsceSonden"), QStringLiteral("4 von 4"));
    EXPECT_EQ(label("vlAsceKla20Mw"), FormatLocalFixed(*asce.kLa20Mean, 0, 2));
    EXPECT_EQ(label("vlAsceCinf20Vk"), FormatLocalFixed(*asce.cInf20Cv * 100, 0, 1));
    EXPECT_EQ(label("vlAsceSotr"), FormatLocalFixed(*asce.SOTR, 0, 1));
    EXPECT_EQ(label("vlAsceDeHe"), FormatLocalFixed(*asce.DERatio, 0, 3));
    EXPECT_EQ(asceNotes(), QString());
    // The program's own evaluation is as it was.
    EXPECT_EQ(label("vlKla20Mw"), QStringLiteral("7,73"));
    EXPECT_EQ(label("vlSotr"), QStringLiteral("129,9"));

    EXPECT_EQ(table()->horizontalHeaderItem(ProbeTable::AsceKLA20)->text(), QStringLiteral("KLa20 (ASCE)"));
    EXPECT_EQ(table()->horizontalHeaderItem(ProbeTable::AsceCINF20)->text(), QStringLiteral("C*∞20 (ASCE)"));
    for (int row = 0; row < 4; ++row) {
        const AsceProbeValues& probe = *asce.probeValues[static_cast<std::size_t>(row)];
        EXPECT_EQ(cell(row, ProbeTable::AsceKLA20), FormatLocalFixed(probe.kLa20, 0, 2)) << row;
        EXPECT_EQ(cell(row, ProbeTable::AsceCINF20), FormatLocalFixed(probe.cInf20, 0, 2)) << row;
    }

    // An excluded probe has no values by ASCE/EWRI 2-06 and leaves that evaluation too.
    dialogs.textAnswers = {QStringLiteral("Totzone")};
    table()->item(3, ProbeTable::Included)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(cell(3, ProbeTable::AsceKLA20), QStringLiteral("-"));
    EXPECT_EQ(cell(3, ProbeTable::AsceCINF20), QStringLiteral("-"));
    EXPECT_EQ(label("vlAsceSonden"), QStringLiteral("3 von 4"));
    EXPECT_EQ(label("vlAsceKla20Mw"),
              FormatLocalFixed(*EvaluateTest(window->Test()).summary.asce.kLa20Mean, 0, 2));

    // Without a temperature nothing of it is computable but the pressure; its notes wrap, and
    // none is cut.
    typeValue("edTemp", QString());
    EXPECT_EQ(label("vlAscePb"), ShownPressure(980));
    EXPECT_EQ(label("vlAsceTau"), QStringLiteral("-"));
    EXPECT_EQ(label("vlAsceSotr"), QStringLiteral("-"));
    EXPECT_EQ(cell(0, ProbeTable::AsceCINF20), QStringLiteral("-"));
    typeValue("edLuftdruck", QString());
    typeValue("edHe", QStringLiteral("6,5"));
    EXPECT_EQ(asceNotes(), QStringLiteral("Luftdruck nicht gegeben: 1013,25 hPa angenommen\n"
                                          "Einblastiefe über 6 m: Ω ohne Tiefenkorrektur"));
    QApplication::processEvents();  // the layout follows the new text when the event loop turns
    const QLabel* notesLabel = find<QLabel>("KommentarAsce");
    EXPECT_TRUE(notesLabel->wordWrap());
    EXPECT_GE(notesLabel->height(), notesLabel->heightForWidth(notesLabel->width()));
}

// The pressure and the elevation are typed into the strip after the other test data: the
// evaluation by ASCE/EWRI 2-06 follows at once, the test counts as changed, and the file keeps them.
TEST_F(AerationTestWindowTest, APressureOrElevationTypedUpdatesTheAsceValuesAndIsSaved) {
    const QString file = dir.filePath(QStringLiteral("versuch4.vyrm"));
    ASSERT_TRUE(QFile::copy(kExample, file));
    ASSERT_TRUE(window->ReadFile(file));
    find<QTabBar>("tabAuswertung")->setCurrentIndex(1);
    EXPECT_EQ(label("vlAscePbQuelle"), QStringLiteral("angenommen"));
    EXPECT_EQ(asceNotes(), QStringLiteral("Luftdruck nicht gegeben: 1013,25 hPa angenommen"));

    // The keyboard reaches the two fields at the end of their rows.
    find<QLineEdit>("edLeitf")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>("edLuftdruck"));
    find<QLineEdit>("edHe")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>("edHoehe"));

    const double kLa20Before = *window->Evaluation().probes[0].q.kLa20;
    typeValue("edLuftdruck", QStringLiteral("950"));
    EXPECT_TRUE(window->InputModified());
    EXPECT_EQ(window->Test().data.Luftdruck, 950.0);
    EXPECT_EQ(label("vlAscePb"), ShownPressure(950));
    EXPECT_EQ(label("vlAscePbQuelle"), QStringLiteral("gemessen"));
    EXPECT_EQ(asceNotes(), QString());
    const AsceSummary expected = EvaluateTest(window->Test()).summary.asce;
    EXPECT_EQ(label("vlAsceCinf20Mw"), FormatLocalFixed(*expected.cInf20Mean, 0, 2));
    EXPECT_EQ(cell(1, ProbeTable::AsceCINF20), FormatLocalFixed(expected.probeValues[1]->cInf20, 0, 2));
    // The program's own evaluation takes no pressure.
    EXPECT_EQ(*window->Evaluation().probes[0].q.kLa20, kLa20Before);
    EXPECT_EQ(label("vlKla20Mw"), QStringLiteral("7,73"));

    ASSERT_TRUE(window->WriteFile(file));
    EXPECT_TRUE(Bytes(file).contains("\"LUFTDRUCK\": 950"));
    EXPECT_EQ(ReadTestFile(file.toStdString())->data.Luftdruck, 950.0);

    // Without the pressure, the elevation gives it.
    typeValue("edLuftdruck", QString());
    typeValue("edHoehe", QStringLiteral("500"));
    EXPECT_EQ(label("vlAscePb"), ShownPressure(1013.25 * std::pow(1 - 2.25577e-5 * 500, 5.25588)));
    EXPECT_EQ(label("vlAscePbQuelle"), QStringLiteral("Höhe"));
    EXPECT_EQ(asceNotes(), QStringLiteral("Luftdruck aus der Höhe geschätzt"));
    ASSERT_TRUE(window->WriteFile(file));
    const MultiProbeTest saved = *ReadTestFile(file.toStdString());
    EXPECT_EQ(saved.data.Luftdruck, std::nullopt);
    EXPECT_EQ(saved.data.Hoehe, 500.0);
}

// Tabs or side by side: the user's choice holds for the windows opened after it; where the window
// is too narrow for two columns, the two stand as tabs until it is wide enough again.
TEST_F(AerationTestWindowTest, TheChoiceOfTabsOrColumnsIsRemembered) {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "KQ", "VYR").remove("TestSummariesSideBySide");
    const auto shows = [](const AerationTestWindow& w, const char* name) {
        const QWidget* widget = w.findChild<QWidget*>(QString::fromLatin1(name));
        return widget && widget->isVisible();
    };
    // The first window knows no choice: tabs, the program's own evaluation first.
    AerationTestWindow first;
    first.resize(1200, 800);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    EXPECT_TRUE(shows(first, "tabAuswertung"));
    EXPECT_TRUE(shows(first, "pnlVersuch"));
    EXPECT_FALSE(shows(first, "pnlAsce"));
    first.findChild<QTabBar*>(QStringLiteral("tabAuswertung"))->setCurrentIndex(1);
    EXPECT_FALSE(shows(first, "pnlVersuch"));
    EXPECT_TRUE(shows(first, "pnlAsce"));

    QCheckBox* sideBySide = first.findChild<QCheckBox*>(QStringLiteral("cbNebeneinander"));
    QTest::mouseClick(sideBySide, Qt::LeftButton);
    EXPECT_TRUE(sideBySide->isChecked());
    for (const char* name : {"pnlVersuch", "pnlAsce", "lbVersuch", "lbAsce"})
        EXPECT_TRUE(shows(first, name)) << name;
    EXPECT_FALSE(shows(first, "tabAuswertung"));

    AerationTestWindow second;
    second.resize(1200, 800);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    EXPECT_TRUE(second.findChild<QCheckBox*>(QStringLiteral("cbNebeneinander"))->isChecked());
    EXPECT_TRUE(shows(second, "pnlVersuch"));
    EXPECT_TRUE(shows(second, "pnlAsce"));
    // Too narrow for both beside the charts: tabs, until there is room again.
    second.resize(760, 800);
    QApplication::processEvents();
    EXPECT_TRUE(shows(second, "tabAuswertung"));
    EXPECT_FALSE(shows(second, "pnlVersuch") && shows(second, "pnlAsce"));
    second.resize(1200, 800);
    QApplication::processEvents();
    EXPECT_TRUE(shows(second, "pnlVersuch"));
    EXPECT_TRUE(shows(second, "pnlAsce"));

    QTest::mouseClick(sideBySide, Qt::LeftButton);
    AerationTestWindow third;
    third.resize(1200, 800);
    third.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&third));
    EXPECT_FALSE(third.findChild<QCheckBox*>(QStringLiteral("cbNebeneinander"))->isChecked());
    EXPECT_TRUE(shows(third, "tabAuswertung"));
}

// A report that fails: the preview shows nothing, the print says so, as in the document window.
TEST_F(AerationTestWindowTest, AFailedPrintOfTheTestSaysSo) {
    ASSERT_TRUE(window->ReadFile(kExample));
    QStringList calls;
    window->setReportRunner([&](const ReportInput&, ReportKind kind, bool preview) -> bool {
        calls.append(QString::fromLatin1(ReportKindInfoOf(kind).templateName) +
                     (preview ? " preview" : " print"));
        throw std::runtime_error("printer on fire");
    });
    window->VersuchDrucken(true);
    EXPECT_TRUE(dialogs.errors().isEmpty());
    window->VersuchDrucken(false);
    window->setReportRunner([](const ReportInput&, ReportKind, bool) { return false; });
    window->VersuchDrucken(false);
    EXPECT_EQ(calls, (QStringList{"StdVersuch.htm preview", "StdVersuch.htm print"}));
    EXPECT_EQ(dialogs.errors(), (QStringList{"Der Bericht konnte nicht gedruckt werden.",
                                             "Der Bericht konnte nicht gedruckt werden."}));
}

}  // namespace

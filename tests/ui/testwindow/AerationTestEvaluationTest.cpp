// A large test is evaluated on a worker thread: the window says so and takes no edits meanwhile,
// shows the result when it arrives, drops a result whose test has changed since, and closes (with
// its question) while a worker still runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QThreadPool>

#include "AerationTestStrip.h"
#include "AerationTestWindow.h"
#include "LocalNumbers.h"
#include "ProbeTable.h"
#include "Quantities.h"
#include "ScratchDir.h"
#include "ScriptedDialogs.h"
#include "TEditFloat.h"
#include "TestEvaluationRunner.h"
#include "TestFile.h"
#include "TestRecords.h"

namespace {

// A test whose evaluation goes to a worker: more readings than are evaluated at once.
MultiProbeTest LargeTest(int probes, double kLaStep = 0) {
    const int readings = static_cast<int>(TestEvaluationRunner::ImmediateReadings) / probes + 1000;
    MultiProbeTest t = ModelTest(probes, readings);
    for (ProbeSeries& p : t.probes)
        p.values[5] += kLaStep;
    return t;
}

void ExpectEvaluationOf(const AerationTestWindow& window, const MultiProbeTest& test) {
    const TestEvaluation expected = EvaluateTest(test);
    ASSERT_EQ(window.Evaluation().probes.size(), expected.probes.size());
    for (std::size_t k = 0; k < expected.probes.size(); ++k)
        EXPECT_EQ(window.Evaluation().probes[k].q.kLa20, expected.probes[k].q.kLa20) << k;
    EXPECT_EQ(window.Evaluation().summary.kLa20Mean, expected.summary.kLa20Mean);
    // The evaluation by ASCE/EWRI 2-06 shown is that of the same test.
    EXPECT_EQ(window.Evaluation().summary.asce.SOTR, expected.summary.asce.SOTR);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("vlAsceKla20Mw"))->text(),
              FormatLocalFixed(*expected.summary.asce.kLa20Mean, 0, 2));
}

QString Shown(const AerationTestWindow& window, const char* name) {
    return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// A barometric pressure as the panel of the evaluation by ASCE/EWRI 2-06 shows it.
QString ShownPressure(double hPa) {
    return FormatLocalFixed(hPa, 0, InfoOf(Quantity::AscePressure).panelDecimals);
}

class AerationTestEvaluationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        window = new AerationTestWindow;
        window->resize(1200, 800);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override {
        delete window.data();
        // A worker left running by a closed window ends on its own.
        QThreadPool::globalInstance()->waitForDone();
        QApplication::processEvents();
    }
    // Whether the window takes edits: the strip, the probe table and the side panel.
    bool TakesEdits() const {
        return window->findChild<AerationTestStrip*>()->isEnabled() &&
               window->findChild<QTableWidget*>(QStringLiteral("GridSonden"))->isEnabled() &&
               window->findChild<QWidget*>(QStringLiteral("PanelVersuch"))->isEnabled();
    }
    bool SaysBusy() const {
        return window->findChild<QLabel*>(QStringLiteral("lbAuswertungLaeuft"))->isVisible() &&
               window->cursor().shape() == Qt::BusyCursor;
    }

    ScriptedDialogs dialogs;
    QPointer<AerationTestWindow> window;
};

TEST_F(AerationTestEvaluationTest, ALargeTestIsEvaluatedByAWorkerWhileTheWindowWaits) {
    const MultiProbeTest large = LargeTest(4);
    QWidget* temperature = window->findChild<QWidget*>(QStringLiteral("edTemp"));
    temperature->setFocus();
    window->SetTest(large, false);
    EXPECT_TRUE(window->Evaluating());
    EXPECT_TRUE(SaysBusy());
    EXPECT_FALSE(TakesEdits());

    window->waitForEvaluation();
    EXPECT_FALSE(window->Evaluating());
    EXPECT_FALSE(SaysBusy());
    EXPECT_TRUE(TakesEdits());
    // The field that had the focus has it again.
    EXPECT_TRUE(temperature->hasFocus());
    ExpectEvaluationOf(*window, large);
    EXPECT_EQ(window->findChild<QTableWidget*>(QStringLiteral("GridSonden"))->rowCount(), 4);
    EXPECT_EQ(window->SelectedProbe(), 0);

    // A change of one probe is evaluated at once.
    const MultiProbeTest small = ModelTest(3, 60);
    window->SetTest(small, false);
    EXPECT_FALSE(window->Evaluating());
    ExpectEvaluationOf(*window, small);
}

// The test changes while a worker evaluates the one before: its result is dropped and the test as
// it stands is evaluated, large or small.
TEST_F(AerationTestEvaluationTest, AResultOfATestThatHasChangedSinceIsDropped) {
    window->SetTest(LargeTest(4), false);
    const MultiProbeTest second = LargeTest(2, 0.5);
    window->SetTest(second, false);
    window->waitForEvaluation();
    ExpectEvaluationOf(*window, second);

    window->SetTest(LargeTest(4), false);
    const MultiProbeTest small = ModelTest(3, 60);
    window->SetTest(small, true);
    window->waitForEvaluation();
    ExpectEvaluationOf(*window, small);
    EXPECT_TRUE(window->InputModified());
    EXPECT_TRUE(TakesEdits());
}

// While a worker evaluates, the evaluation by ASCE/EWRI 2-06 waits with the rest of the side panel
// and shows no value of the test before. A barometric pressure typed in refits no probe: even a
// large test shows the new values at once.
TEST_F(AerationTestEvaluationTest, TheAsceValuesWaitForTheWorkerAndAPressureRefitsNoProbe) {
    MultiProbeTest small = ModelTest(3, 60);
    small.data.Luftdruck = 950.0;
    window->SetTest(small, false);
    EXPECT_EQ(Shown(*window, "vlAscePb"), ShownPressure(950));

    const MultiProbeTest large = LargeTest(4);
    window->SetTest(large, false);
    ASSERT_TRUE(window->Evaluating());
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("pnlAsce"))->isEnabled());
    for (const char* name : {"vlAscePb", "vlAsceTau", "vlAsceKla20Mw", "vlAsceSotr", "vlAscePbQuelle"})
        EXPECT_TRUE(Shown(*window, name) == QStringLiteral("-") || Shown(*window, name).isEmpty()) << name;
    window->waitForEvaluation();
    ExpectEvaluationOf(*window, large);
    EXPECT_EQ(Shown(*window, "vlAscePb"), ShownPressure(1013.25));

    TEditFloat* pressure = window->findChild<TEditFloat*>(QStringLiteral("edLuftdruck"));
    pressure->setText(QStringLiteral("990"));
    pressure->Validate();
    EXPECT_FALSE(window->Evaluating());
    EXPECT_TRUE(window->InputModified());
    EXPECT_EQ(Shown(*window, "vlAscePb"), ShownPressure(990));
    MultiProbeTest withPressure = large;
    withPressure.data.Luftdruck = 990.0;
    ExpectEvaluationOf(*window, withPressure);

    // A temperature refits every probe, on the worker; meanwhile no probe shows its values by
    // ASCE/EWRI 2-06 of the temperature before.
    TEditFloat* temperature = window->findChild<TEditFloat*>(QStringLiteral("edTemp"));
    temperature->setText(QStringLiteral("14"));
    temperature->Validate();
    ASSERT_TRUE(window->Evaluating());
    const QTableWidget* table = window->findChild<QTableWidget*>(QStringLiteral("GridSonden"));
    EXPECT_EQ(table->item(0, ProbeTable::AsceKLA20)->text(), QString());
    EXPECT_EQ(table->item(3, ProbeTable::AsceCINF20)->text(), QString());
    EXPECT_EQ(Shown(*window, "vlAsceKla20Mw"), QStringLiteral("-"));
    window->waitForEvaluation();
    withPressure.data.Temp = 14.0;
    ExpectEvaluationOf(*window, withPressure);
    EXPECT_EQ(table->item(0, ProbeTable::AsceKLA20)->text(),
              FormatLocalFixed(EvaluateTest(withPressure).summary.asce.probeValues[0]->kLa20, 0, 2));
}

// The question before closing works while a worker runs, and "Speichern" saves the test.
TEST_F(AerationTestEvaluationTest, ClosingWhileAWorkerRunsAsksAndSaves) {
    ScratchDir dir;
    const QString file = QString::fromStdString((dir / "gross.vyrm").string());
    const MultiProbeTest large = LargeTest(4);
    window->SetTest(large, true);
    window->setFileId(file);
    ASSERT_TRUE(window->Evaluating());
    dialogs.unsavedAnswers = {UnsavedChangesChoice::Cancel};
    EXPECT_FALSE(window->close());
    dialogs.unsavedAnswers = {UnsavedChangesChoice::Save};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(dialogs.unsavedQuestions().size(), 2);
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull());
    const Outcome<MultiProbeTest> saved = ReadTestFile(file.toStdString());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->probes.size(), 4u);
    EXPECT_EQ(saved->probes[3].values, large.probes[3].values);
}

}  // namespace

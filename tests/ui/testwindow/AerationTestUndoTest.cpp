// Undo and redo of every kind of change of a test with the window's modified state, and copying the
// probe table's cells and the result as tab-separated text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QPointer>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <sstream>

#include "AerationTestWindow.h"
#include "AerationTestWindowFixture.h"
#include "MeasurementFile.h"
#include "ProbeTable.h"
#include "ScriptedDialogs.h"
#include "TEditFloat.h"
#include "TestRecords.h"

namespace {

// The example that every case reads again, so each change starts from the same test with an empty
// undo history.
const QString kExample = QStringLiteral(VYR_SOURCE_DIR "/examples/versuch4.vyrm");

// What the undo must bring back of a test: its data as far as a change here touches them, and each
// probe's name, position, range and inclusion.
std::string Fingerprint(const MultiProbeTest& test) {
    // Joins the kept parts into one string with '|' between them, so two tests compare equal only
    // when all of them match; a missing temperature is written as -1.
    std::ostringstream out;
    out << test.data.Kennung << '|' << test.data.Temp.value_or(-1) << '|' << test.probes.size();
    for (const ProbeSeries& p : test.probes)
        out << '|' << p.name << ',' << p.position << ',' << p.from << '-' << p.to << ',' << p.included << ','
            << p.reason << ',' << p.values.size();
    return out.str();
}

class AerationTestUndoTest : public AerationTestWindowFixture {
  protected:
    // Waits after the command because undoing or redoing a change may send the evaluation to a
    // worker; the checks that follow must see the result of the test as it now stands.
    void run(EditCommand command) {
        window->RunEdit(command);
        window->waitForEvaluation();
    }
};

TEST_F(AerationTestUndoTest, EveryKindOfChangeIsUndoneAndRedoneWithTheModifiedState) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // Each case changes a different part of the test: a field of the strip, a probe's range,
    // inclusion, name or position, or the set of probes.
    const Case cases[] = {
        {"test value",
         [this] {
             TEditFloat* field = find<TEditFloat>("edTemp");
             field->setText(QStringLiteral("14,5"));
             field->Validate();
         }},
        {"text of the strip",
         [this] {
             QLineEdit* field = find<QLineEdit>("edKennung");
             field->setFocus();
             field->selectAll();
             QTest::keyClicks(field, QStringLiteral("Becken 2"));
         }},
        {"range",
         [this] {
             window->SelectProbe(1);
             QSpinBox* from = find<QSpinBox>("edVon");
             from->setValue(from->value() + 3);
         }},
        {"exclusion",
         [this] {
             // Excluding a probe asks for a reason; the scripted answer supplies it.
             dialogs.textAnswers = {QStringLiteral("Totzone")};
             table()->item(2, ProbeTable::Included)->setCheckState(Qt::Unchecked);
         }},
        {"name", [this] { table()->item(0, ProbeTable::Name)->setText("Nord"); }},
        {"position", [this] { table()->item(3, ProbeTable::Position)->setText("2 m"); }},
        {"adding probes",
         [this] {
             EXPECT_TRUE(window->AddProbesFromFiles({vyrFile("nord.vyr"), vyrFile("sued.vyr")}));
         }},
        {"removing a probe",
         [this] {
             window->SelectProbe(1);
             // Removing a probe asks for confirmation first; answering yes lets the removal go
             // ahead.
             dialogs.confirmAnswers = {true};
             EXPECT_TRUE(window->RemoveSelectedProbe());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading the file forgets the changes of the case before, so the first undo of this case
        // can only take back this case's change.
        ASSERT_TRUE(window->ReadFile(kExample));
        window->waitForEvaluation();
        EXPECT_FALSE(window->CanRunEdit(EditCommand::Undo));
        const std::string before = Fingerprint(window->Test());
        // The first probe's shown result, to prove that undo brings back the evaluation as well as
        // the data.
        const QString kla20Before = table()->item(0, ProbeTable::KLA20)->text();

        c.change();
        window->waitForEvaluation();
        const std::string after = Fingerprint(window->Test());
        // Stops the case if the change took no effect, since the undo checks would then prove
        // nothing.
        ASSERT_NE(after, before);
        EXPECT_TRUE(window->InputModified());
        ASSERT_TRUE(window->CanRunEdit(EditCommand::Undo));

        run(EditCommand::Undo);
        EXPECT_EQ(Fingerprint(window->Test()), before);
        EXPECT_FALSE(window->InputModified());
        EXPECT_EQ(table()->rowCount(), static_cast<int>(window->Test().probes.size()));
        EXPECT_EQ(table()->item(0, ProbeTable::KLA20)->text(), kla20Before);

        run(EditCommand::Redo);
        EXPECT_EQ(Fingerprint(window->Test()), after);
        EXPECT_TRUE(window->InputModified());

        // Saved, the test has no changes; taking back the change makes it changed again.
        const QString saved = dir.filePath(QStringLiteral("saved.vyrm"));
        // Saving makes the present state the unchanged one; undo and redo then move away from it
        // and back to it.
        ASSERT_TRUE(window->WriteFile(saved));
        EXPECT_FALSE(window->InputModified());
        run(EditCommand::Undo);
        EXPECT_TRUE(window->InputModified());
        run(EditCommand::Redo);
        EXPECT_FALSE(window->InputModified());
    }
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A test read from a file replaces the one being edited, together with its history of changes.
TEST_F(AerationTestUndoTest, ANewTestForgetsTheChangesOfTheOneBefore) {
    ASSERT_TRUE(window->ReadFile(kExample));
    table()->item(0, ProbeTable::Name)->setText("Nord");
    EXPECT_TRUE(window->CanRunEdit(EditCommand::Undo));
    ASSERT_TRUE(window->ReadFile(kExample));
    EXPECT_FALSE(window->CanRunEdit(EditCommand::Undo));
    EXPECT_FALSE(window->InputModified());
}

TEST_F(AerationTestUndoTest, CopiesCellsAndTheResultAsTabSeparatedText) {
    ASSERT_TRUE(window->ReadFile(kExample));
    window->waitForEvaluation();
    table()->setFocus();
    table()->clearSelection();
    // Rows 0 and 1, from the Name column to the Values column; as the expected text shows, these
    // are the three columns Name, Position and Values.
    table()->setRangeSelected(QTableWidgetSelectionRange(0, ProbeTable::Name, 1, ProbeTable::Values), true);
    ASSERT_TRUE(window->CanRunEdit(EditCommand::Copy));
    run(EditCommand::Copy);
    const auto row = [this](int r) {
        return QStringList{table()->item(r, ProbeTable::Name)->text(),
                           table()->item(r, ProbeTable::Position)->text(),
                           table()->item(r, ProbeTable::Values)->text()}
            .join(u'\t');
    };
    // Cells of a row are joined by tabs and each row ends with a newline, the last one included:
    // "row0\nrow1\n".
    EXPECT_EQ(QApplication::clipboard()->text(), row(0) + u'\n' + row(1) + u'\n');
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("S1\t")));

    ASSERT_TRUE(window->CanRunEdit(EditCommand::CopyResult));
    run(EditCommand::CopyResult);
    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    // The probe table with its header, then the summary's lines of caption, value and unit, its notes.
    ASSERT_GT(lines.size(), 8);
    EXPECT_TRUE(lines[0].contains(u'\t'));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("ja\tS1\t"))) << lines[1].toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Sonde S4 weicht um 12 % vom Mittel ab !")));
    // Each summary line holds caption, value and unit separated by tabs; a note stands alone on
    // its own line.
    for (const char* line :
         {"Ausgewertet\t4 von 4", "α·kLa20 Mittel\t7,73\t1/h", "95 %-Bereich\t6,73 … 8,73\t1/h",
          "KLa20 Mittel\t7,43\t1/h", "Luftdruck nicht gegeben: 1013,25 hPa angenommen"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
}

}  // namespace

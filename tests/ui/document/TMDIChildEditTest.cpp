// Undo and redo of the changes of a measurement with the window's modified state, and copying,
// cutting and deleting the concentration table's cells and copying the result.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QUndoStack>
#include <functional>

#include "DocumentTestSupport.h"

namespace {

// Adds to DocumentTest a snapshot of the shown and stored state, a saved starting measurement, and
// row selection in the table.
class DocumentEditTest : public DocumentTest {
  protected:
    // What the undo must bring back: the first cells, a test value, a text, the range; as shown
    // and as the document holds them.
    QString state() const {
        QStringList parts;
        // Twelve rows cover every cell the cases change, plus rows after them, so a shift of rows
        // would show as well.
        for (int row = 1; row <= 12; ++row)
            parts.append(cell(row));
        parts << floatField("edTemp")->text() << find<QLineEdit>("edKennung")->text()
              << QString::number(spin("edVon")->value()) << QString::number(child->Daten.Temp)
              << QString::number(child->Daten.E.Anf);
        // Joined with '|', the snapshot compares as one string, and a failure prints where it
        // differs.
        return parts.join(u'|');
    }
    // A saved measurement of ten readings, its result shown.
    void savedMeasurement() {
        enterSeries(ModelSeries(10));
        typeAndEnter("edTemp", QStringLiteral("12,5"));
        showResult();
        // Saving makes this state the clean one, so the modified flag afterwards reflects only the
        // case's change.
        ASSERT_TRUE(child->WriteFile(dir.filePath(QStringLiteral("m.vyr"))));
        ASSERT_FALSE(child->InputModified());
    }
    void selectCells(int first, int last) {
        grid()->setFocus();
        grid()->clearSelection();
        // Rows are 1-based in these helpers and 0-based in the grid, hence first - 1 and last - 1.
        grid()->setRangeSelected(QTableWidgetSelectionRange(first - 1, 0, last - 1, 0), true);
    }

    QTemporaryDir dir;
};

TEST_F(DocumentEditTest, EveryKindOfChangeIsUndoneAndRedoneWithTheModifiedState) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // Each case makes one kind of undoable change: a cell, a float field, a text field, a spin
    // box, a paste, a delete and a cut.
    const Case cases[] = {
        {"reading",
         [this] {
             enterCell(4, QStringLiteral("77,5"));
             // Moving to another row commits the edited cell to the document.
             grid()->setCurrentCell(6, 0);
         }},
        {"test value", [this] { typeAndEnter("edTemp", QStringLiteral("18")); }},
        {"text of the strip",
         [this] {
             QLineEdit* field = find<QLineEdit>("edKennung");
             field->setFocus();
             QTest::keyClicks(field, QStringLiteral("Becken 2"));
         }},
        {"range", [this] { spin("edVon")->setValue(3); }},
        {"paste into the table",
         [this] {
             QApplication::clipboard()->setText(QStringLiteral("1,5\n2,5\n"));
             grid()->setFocus();
             grid()->setCurrentCell(1, 0);
             child->PasteAny();
         }},
        {"deleted cells",
         [this] {
             selectCells(2, 3);
             child->RunEdit(EditCommand::Delete);
         }},
        {"cut cells",
         [this] {
             selectCells(5, 5);
             child->RunEdit(EditCommand::Cut);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts in a fresh window, so no change or undo history of an earlier case
        // carries over.
        delete child.data();
        child = new TMDIChild;
        child->show();
        child->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(child));
        savedMeasurement();
        const QString before = state();

        c.change();
        const QString after = state();
        ASSERT_NE(after, before);
        EXPECT_TRUE(child->InputModified());
        ASSERT_TRUE(child->CanRunEdit(EditCommand::Undo));

        child->RunEdit(EditCommand::Undo);
        // Converted with toStdString, so gtest prints both snapshots readably when they differ.
        EXPECT_EQ(state().toStdString(), before.toStdString());
        EXPECT_FALSE(child->InputModified());
        EXPECT_TRUE(child->CanRunEdit(EditCommand::Redo));

        child->RunEdit(EditCommand::Redo);
        EXPECT_EQ(state().toStdString(), after.toStdString());
        EXPECT_TRUE(child->InputModified());
        // Back and saved: the state saved is the clean one.
        ASSERT_TRUE(child->WriteFile(dir.filePath(QStringLiteral("m2.vyr"))));
        // Saving in the redone state makes it clean, so undoing from there marks the window
        // modified again.
        EXPECT_FALSE(child->InputModified());
        child->RunEdit(EditCommand::Undo);
        EXPECT_TRUE(child->InputModified());
    }
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(DocumentEditTest, UndoNamesTheChangeAndTakesBackTheResult) {
    savedMeasurement();
    const QString kla = label("vl00");
    spin("edVon")->setValue(4);
    EXPECT_NE(label("vl00"), kla);
    // The undo entry of a range change is named "Bereich"; undoing it restores the start row 1 and
    // the result shown before.
    EXPECT_EQ(child->undoStack()->undoText(), QStringLiteral("Bereich"));
    child->RunEdit(EditCommand::Undo);
    EXPECT_EQ(label("vl00"), kla);
    EXPECT_EQ(child->Daten.E.Anf, 1);
}

TEST_F(DocumentEditTest, CopiesCellsAndTheResultAsTabSeparatedText) {
    enterSeries({QStringLiteral("1,25"), QStringLiteral("2,5"), QStringLiteral("3")});
    selectCells(1, 3);
    ASSERT_TRUE(child->CanRunEdit(EditCommand::Copy));
    child->RunEdit(EditCommand::Copy);
    // Each selected cell becomes one line ending in a newline, with its decimal comma as shown;
    // copying leaves the cells as they were.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1,25\n2,5\n3\n"));
    EXPECT_EQ(cell(1), QStringLiteral("1,25"));

    // The result: every line of the panel and of the fit's quality as caption, value and unit.
    delete child.data();
    // A fresh window, so the result comes from the ten model values only.
    child = new TMDIChild;
    child->show();
    child->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(child));
    enterSeries(ModelSeries(10));
    showResult();
    child->RunEdit(EditCommand::CopyResult);
    // Blank lines are dropped; the panel and the fit's quality give at least 11 lines.
    const QStringList lines = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 11);
    EXPECT_EQ(lines[0].split(u'\t').size(), 3) << lines[0].toStdString();
    // Captions may be rich text; converted to plain text, they match what the clipboard carries.
    const auto plain = [this](const char* name) {
        const QLabel* caption = find<QLabel>(name);
        return caption->textFormat() == Qt::RichText
                   ? QTextDocumentFragment::fromHtml(caption->text()).toPlainText()
                   : caption->text();
    };
    // Values without the panel's padding.
    EXPECT_EQ(lines[0], plain("hl00") + u'\t' + label("vl00").trimmed() + u'\t' + plain("hl20"));
    EXPECT_EQ(lines[1], plain("hl01") + u'\t' + label("vl01").trimmed() + u'\t' + plain("hl21"));
}

}  // namespace

// The document window: creation, views, raw chart, resizing, close question, reports, pictures.
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScatterSeries>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QValueAxis>

#include "DocumentTestSupport.h"
#include "MeasurementFile.h"
#include "ModifiedFlag.h"
#include "NativeFileNames.h"

namespace {

using WindowTest = DocumentTest;

// A point counts as hidden only when its configuration explicitly sets Visibility to false,
// because a point with no stored configuration falls back to true.
bool PointVisible(QXYSeries* s, int k) {
    return s->pointConfiguration(k).value(QXYSeries::PointConfiguration::Visibility, true).toBool();
}

TEST_F(WindowTest, NewWindowStartsEmptyInTheInputView) {
    EXPECT_TRUE(action("ViewInput")->isChecked());
    EXPECT_FALSE(action("ViewResult")->isChecked());
    EXPECT_EQ(find<QTabWidget>("PageControl1")->currentWidget()->objectName(), "TabSheetM");
    EXPECT_EQ(child->viewMenu()->title(), "&Ansicht");
    EXPECT_EQ(child->minimumSize(), QSize(750, 550));
    EXPECT_TRUE(child->testAttribute(Qt::WA_DeleteOnClose));

    // The table has 100 rows with vertical headers numbered from 1, and cell() takes the same
    // 1-based row numbers.
    ASSERT_EQ(grid()->rowCount(), 100);
    for (int r = 1; r <= 100; ++r) {
        EXPECT_EQ(grid()->model()->headerData(r - 1, Qt::Vertical).toString(), QString::number(r));
        EXPECT_EQ(cell(r), "");
    }
    // The raw series already holds one point per row, so each of its 100 points must exist but be
    // hidden while its cell is empty.
    QXYSeries* raw = child->seriesByName("SeriesM");
    ASSERT_EQ(raw->count(), 100);
    for (int k = 0; k < 100; ++k)
        EXPECT_FALSE(PointVisible(raw, k)) << k;

    EXPECT_EQ(spin("edInterv")->value(), 60);
    EXPECT_EQ(child->Messtakt(), 60);
    EXPECT_EQ(spin("edVersNr")->value(), 1);
    EXPECT_EQ(find<QDateEdit>("edDatum")->date(), QDate::currentDate());
    EXPECT_EQ(find<QDateEdit>("edDatum")->text(), QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_EQ(spin("edVon")->value(), 0);
    EXPECT_EQ(spin("edBis")->value(), 0);
    // Untouched test values are not given.
    for (const char* name : {"edVolumen", "edTemp", "edLeitf", "edLeistung", "edQLuft", "edHe", "edCS"}) {
        EXPECT_EQ(floatField(name)->text(), "") << name;
        // An untouched number field shows empty text and reports -1 as its value.
        EXPECT_EQ(floatField(name)->Value(), -1) << name;
    }
    EXPECT_EQ(child->windowTitle(), "");
    EXPECT_FALSE(child->InputModified());
    EXPECT_FALSE(child->CalcFlag());
    EXPECT_EQ(child->iMax(), 0);
    // On an empty document iMax() is 0 while LastRow() already names row 1.
    EXPECT_EQ(child->LastRow(), 1);
    EXPECT_EQ(child->Daten.AnzWert, 0);
    EXPECT_FALSE(child->Daten.E.Flag);

    // An untouched document closes without a question.
    EXPECT_TRUE(child->close());
    // Closing sent no question through the test dialogs.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(WindowTest, ControlsCarryNamesHintsAndHelpContexts) {
    // Each control needs its help context and a non-empty tooltip; when tip is nullptr, the
    // tooltip's exact text is not checked.
    struct Expected {
        const char* name;
        int help;
        const char* tip;
    };
    for (const Expected& e : {Expected{"edKennung", 1101, "Bezeichnung der Anlage \n(zur Dokumentation)"},
                              Expected{"edVolumen", 1005, "Volumen des Versuchsbeckens"},
                              Expected{"edLeitf", 1006, nullptr}, Expected{"edDatum", 1003, nullptr},
                              Expected{"edVersNr", 1002, nullptr}, Expected{"edHe", 1009, nullptr},
                              Expected{"edCS", 1102, nullptr}, Expected{"edInterv", 1103, nullptr},
                              Expected{"GridKonz", 1104, nullptr}, Expected{"edVon", 1105, nullptr},
                              Expected{"edBis", 1106, nullptr}, Expected{"ChartM", 1202, nullptr},
                              Expected{"ChartF", 1202, nullptr}, Expected{"ChartR", 1203, nullptr}}) {
        QWidget* w = find<QWidget>(e.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->property("helpContext").toInt(), e.help) << e.name;
        EXPECT_FALSE(w->toolTip().isEmpty()) << e.name;
        // Line breaks in tooltips must be a bare "\n", as in edKennung's tip, never with a
        // carriage return.
        EXPECT_FALSE(w->toolTip().contains('\r')) << e.name;
        if (e.tip) {
            EXPECT_EQ(w->toolTip(), QString::fromUtf8(e.tip));
        }
    }
    // These widgets are only checked to exist under their names.
    for (const char* name : {"vl00", "vl05", "vl10", "hl00", "hl010", "hl20", "hl210", "lbAnz", "lbEinhQL",
                             "EinhVol", "Kommentar", "pnlRes", "Panel1", "Splitter1"})
        EXPECT_NE(child->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(label("hl28"), "g/(m³·m)");
    EXPECT_EQ(label("hl210"), "kg/kWh");
    EXPECT_EQ(label("lbEinhLeitf"), "µS/cm");
    // This label text carries HTML sub tags to show the subscript L.
    EXPECT_EQ(label("hl01"), "α·k<sub>L</sub>a");
    for (const char* name : {"SeriesM", "SeriesM1", "SeriesF", "SeriesR"})
        EXPECT_NE(child->seriesByName(name), nullptr) << name;
    EXPECT_EQ(child->chartByName("ChartF")->title(), "Messreihe und Ausgleichsfunktion");
    // The calendar popup of the date field runs in its own window with this title.
    EXPECT_EQ(find<QDateEdit>("edDatum")->calendarWidget()->window()->windowTitle(), "Datum...");
}

// Switching the tab to index 1 must check ViewResult and uncheck ViewInput, just as the action
// does.
TEST_F(WindowTest, ViewsSwitchByActionsAndTabsAndKeepTheCalcFlag) {
    auto* tabs = find<QTabWidget>("PageControl1");
    // A click on the tab "Ergebnis" is the result view.
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(action("ViewResult")->isChecked());
    EXPECT_FALSE(action("ViewInput")->isChecked());
    // Entering the result view sets CalcFlag, and going back to the input view leaves it set.
    EXPECT_TRUE(child->CalcFlag());
    EXPECT_EQ(find<QWidget>("PageR")->isVisible(), true);

    action("ViewInput")->trigger();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(action("ViewInput")->isChecked());
    EXPECT_FALSE(action("ViewResult")->isChecked());
    EXPECT_TRUE(child->CalcFlag());
    EXPECT_TRUE(find<QWidget>("PageM")->isVisible());
}

TEST_F(WindowTest, UntouchedWindowShownInResultViewIsModifiedAndHasNoResult) {
    showResult();
    // With no readings the result view still runs: edVon becomes 1, edBis stays 0, and no
    // evaluation or fitted points come out.
    EXPECT_EQ(label("lbAnz"), "Messreihe umfasst   0 Werte,\nauswerten");
    EXPECT_EQ(spin("edVon")->value(), 1);
    EXPECT_EQ(spin("edBis")->value(), 0);
    EXPECT_FALSE(child->Daten.E.Flag);
    EXPECT_EQ(child->seriesByName("SeriesM1")->count(), 0);
    // Showing the result view counts as a change even though no data was typed.
    EXPECT_TRUE(child->InputModified());
}

TEST_F(WindowTest, ClickOnARawPointSelectsItsRowAndCommitsTheRowLeft) {
    enterSeries(ModelSeries(10));
    grid()->setCurrentCell(0, 0);
    enterCell(2, "");  // row 2 emptied, not yet committed
    QXYSeries* raw = child->seriesByName("SeriesM");
    ASSERT_TRUE(PointVisible(raw, 4));
    QChartView* view = find<QChartView>("ChartM");
    // Point 4 (row 5) is mapped from chart values to scene coordinates and then to the view's
    // viewport, where the click is sent.
    const QPoint at = view->mapFromScene(view->chart()->mapToPosition(raw->at(4), raw));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // Lets any queued handling of the click run before the selection is checked.
    QCoreApplication::processEvents();
    // currentRow() is 0-based, so 4 is row 5, the row that LastRow() reports 1-based.
    EXPECT_EQ(grid()->currentRow(), 4);
    EXPECT_EQ(child->LastRow(), 5);
    // Row 2 was emptied but left uncommitted; the click moved away from it, which committed it and
    // hid its point.
    EXPECT_FALSE(PointVisible(raw, 1));
}

// Readings show two decimals; the cell, and so the evaluation, keeps the number as entered.
TEST_F(WindowTest, TableShowsReadingsWithTwoDecimals) {
    enterSeries({QStringLiteral("0,864"), QStringLiteral("7.5"), QStringLiteral("12"),
                 QStringLiteral("-0,254"), QStringLiteral("1.500")});
    // Reads the text the cell's delegate would paint under the default locale, which main sets to
    // German.
    const auto shown = [this](int row) {
        const QModelIndex index = grid()->model()->index(row - 1, 0);
        const auto* delegate = qobject_cast<QStyledItemDelegate*>(grid()->itemDelegateForIndex(index));
        // Without a styled delegate the lambda returns a marker string, so the comparison fails
        // instead of dereferencing null.
        return delegate ? delegate->displayText(index.data(), QLocale()) : QStringLiteral("no delegate");
    };
    EXPECT_EQ(shown(1), QStringLiteral("0,86"));
    EXPECT_EQ(shown(2), QStringLiteral("7,50"));
    EXPECT_EQ(shown(3), QStringLiteral("12,00"));
    EXPECT_EQ(shown(4), QStringLiteral("-0,25"));
    EXPECT_EQ(shown(5), QStringLiteral("1.500"));  // either 1,5 or 1500: shown as written
    EXPECT_EQ(shown(6), QString());
    EXPECT_EQ(cell(1), QStringLiteral("0,864"));
    // The stored point keeps 0.864 as entered, not the 0,86 that is shown.
    EXPECT_EQ(child->seriesByName("SeriesM")->at(0).y(), 0.864);
}

TEST_F(WindowTest, TableShowsWholeRowsOnly) {
    QWidget* sheet = find<QWidget>("TabSheetM");
    // At a height of 499 the sheet leaves room for a 400-pixel grid; one pixel less drops the grid
    // by 19 pixels to 381, so only whole rows are shown.
    sheet->resize(sheet->width(), 499);
    EXPECT_EQ(grid()->height(), 400);
    sheet->resize(sheet->width(), 498);
    EXPECT_EQ(grid()->height(), 381);
}

TEST_F(WindowTest, CloseAsksWhenModifiedAndCancelKeepsEverything) {
    // "[*]" is Qt's placeholder, so the close question names the document "Noname1" without it.
    child->setWindowTitle("Noname1[*]");
    QTest::keyClicks(find<QLineEdit>("edKennung"), "B");
    ASSERT_TRUE(child->InputModified());
    // The answers are used in order: the first close gets Cancel, the second gets Discard.
    dialogs.unsavedAnswers = {UnsavedChangesChoice::Cancel, UnsavedChangesChoice::Discard};
    EXPECT_FALSE(child->close());
    EXPECT_EQ(dialogs.unsavedQuestions(), QStringList{"Die Daten von Noname1 wurden verändert."});
    EXPECT_TRUE(child->InputModified());
    EXPECT_EQ(find<QLineEdit>("edKennung")->text(), "B");

    EXPECT_TRUE(child->close());
    // With WA_DeleteOnClose the window is deleted through a posted deferred delete, so sending
    // those events must clear the guarded pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
}

// "Speichern" in the close question saves and then closes; a save that fails or is cancelled keeps
// the window with its changes.
TEST_F(WindowTest, SaveInTheCloseQuestionSavesFirst) {
    QTemporaryDir dir;
    const QString path = dir.filePath("becken1.vyr");
    // Writing once gives the document a file, so the close question later names becken1.vyr.
    ASSERT_TRUE(child->WriteFile(path));
    QTest::keyClicks(find<QLineEdit>("edKennung"), "B");
    int saves = 0;
    bool saveSucceeds = false;
    // The save command counts its calls and returns false without writing while saveSucceeds is
    // false.
    child->setSaveCommand([&] {
        ++saves;
        return saveSucceeds && child->WriteFile(path);
    });
    dialogs.unsavedAnswers = {UnsavedChangesChoice::Save, UnsavedChangesChoice::Save};
    // A failed save under "Speichern" refuses the close and leaves the changes in place.
    EXPECT_FALSE(child->close());
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(child->InputModified());
    EXPECT_EQ(dialogs.unsavedQuestions(), QStringList{"Die Daten von becken1.vyr wurden verändert."});

    saveSucceeds = true;
    EXPECT_TRUE(child->close());
    EXPECT_EQ(saves, 2);
    TDaten saved;
    // Loading the file back proves that the typed "B" was written before the window closed.
    ASSERT_TRUE(LoadFromFile(FileNamePath(path), saved).ok());
    EXPECT_EQ(saved.Kennung.str(), "B");
}

// The caption is the file's name with Qt's placeholder, which shows "*" while the document has
// unsaved changes.
TEST_F(WindowTest, FileIdIsTheCaptionWithAStarWhileModified) {
    child->setFileId("/tmp/Becken 1.vyr");
    // setFileId adds the "[*]" placeholder to the title, while FileId() returns the plain path.
    EXPECT_EQ(child->windowTitle(), "/tmp/Becken 1.vyr[*]");
    EXPECT_EQ(ShownCaption(*child), "/tmp/Becken 1.vyr");
    EXPECT_EQ(child->FileId(), "/tmp/Becken 1.vyr");
    QTest::keyClicks(find<QLineEdit>("edKennung"), "B");
    EXPECT_TRUE(child->isWindowModified());
    EXPECT_EQ(ShownCaption(*child), "/tmp/Becken 1.vyr*");
    QTemporaryDir dir;
    // Writing the file clears the modified state and makes the written path the caption.
    ASSERT_TRUE(child->WriteFile(dir.filePath("becken.vyr")));
    EXPECT_FALSE(child->isWindowModified());
    EXPECT_EQ(ShownCaption(*child), dir.filePath("becken.vyr"));
    child->setFileId("");
    // An empty file id gives an empty title with no placeholder.
    EXPECT_EQ(child->windowTitle(), "");
}

TEST_F(WindowTest, ReportsCollectEvaluateAndAFailedPrintSaysSo) {
    enterSeries(ModelSeries(20));
    QStringList calls;
    bool evaluatedBefore = false;
    // The runner records each template name with "preview" or "print", and it throws on every
    // call.
    child->setReportRunner([&](const ReportInput& input, ReportKind kind, bool preview) -> bool {
        calls.append(QString::fromLatin1(ReportKindInfoOf(kind).templateName) +
                     (preview ? " preview" : " print"));
        // Collected and evaluated, with the quality of that evaluation and the notes of its result.
        evaluatedBefore = input.record.E.Flag && input.record.AnzWert == 20 && input.evaluation.quality &&
                          input.evaluation.quality->n == 20 && input.notes && !input.notes->empty();
        throw std::runtime_error("printer on fire");
    });
    child->GrafikDrucken(true);
    child->ListeDrucken(false);
    EXPECT_EQ(calls, (QStringList{"StdDgm.htm preview", "StdTab.htm print"}));
    // Each call overwrites evaluatedBefore, so this checks the input of the last call, the list
    // print.
    EXPECT_TRUE(evaluatedBefore);
    // The preview fails silently; the print without a printer says what the preview's print says.
    EXPECT_EQ(dialogs.errors(), QStringList{"Der Bericht konnte nicht gedruckt werden."});
}

TEST_F(WindowTest, ChartPicturesHaveTheAskedSizeAndShowTheResult) {
    enterSeries(ModelSeries(30));
    showResult();
    ASSERT_TRUE(child->Daten.E.Flag);
    for (const QString& name : {QStringLiteral("ChartF"), QStringLiteral("ChartR")}) {
        // The picture is rendered at the asked size, not at the size of the on-screen view.
        const QImage image = child->chartImage(name, QSize(600, 240));
        ASSERT_EQ(image.size(), QSize(600, 240)) << name.toStdString();
        // A white page behind the chart, as printed on paper.
        EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white)) << name.toStdString();
        // The points, the curve or the bars are drawn in blue.
        int blue = 0;
        // Counts strongly blue pixels (blue above 120, red and green below 80); more than 50 are
        // needed to show that the result was drawn.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() > 120 && c.red() < 80 && c.green() < 80) ++blue;
            }
        EXPECT_GT(blue, 50) << name.toStdString();
    }
    // An unknown chart name gives a null image.
    EXPECT_TRUE(child->chartImage("nonsense", QSize(10, 10)).isNull());
    // The on-screen chart keeps its own size.
    EXPECT_NE(find<QChartView>("ChartF")->size(), QSize(600, 240));
}

}  // namespace

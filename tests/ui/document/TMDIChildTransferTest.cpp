// Entry transfer, the concentration table, the interval and the paste command.
#include <QChart>
#include <QClipboard>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QValueAxis>
#include <QXYSeries>

#include "ChartSetup.h"
#include "Codepage.h"
#include "ConcentrationTable.h"
#include "DocumentTestSupport.h"

namespace {

using TransferTest = DocumentTest;

// Reads the Visibility entry of point k's configuration and counts a point with no such entry as
// visible, so only points explicitly hidden report false.
bool PointVisible(QXYSeries* s, int k) {
    return s->pointConfiguration(k).value(QXYSeries::PointConfiguration::Visibility, true).toBool();
}

// The time of the last point, which the axis shows with a margin after it.
double RawBottomMax(TMDIChild& child) {
    // The horizontal axis of the raw chart ends at the last point's time plus a margin of
    // PlotMarginShare of it; dividing that factor back out recovers the time.
    const double end =
        qobject_cast<QValueAxis*>(child.chartByName("ChartM")->axes(Qt::Horizontal).first())->max();
    // Rounding to three decimals removes the floating error of the division, so a last point at
    // 180 s compares exactly equal to 180.
    return std::round(end / (1 + PlotMarginShare) * 1000) / 1000;
}

// A value's time comes from its table row, (row − 1) × interval, so row 4 at the default 60 s is
// 180 s even though only three values are entered.
TEST_F(TransferTest, TypedRowsWithAGapBecomeValuesWithTheirTimes) {
    // Rows 1, 2 and 4 typed as the user does, row 3 left empty.
    grid()->setFocus();
    for (const auto& [row, text] : {std::pair{1, "7,5"}, std::pair{2, "7,6"}, std::pair{4, "7,9"}}) {
        // The grid's rows count from zero, while the rows named in this test count from one.
        grid()->setCurrentCell(row - 1, 0);
        // The first key opens the cell editor, which takes the rest.
        QTest::keyClick(grid(), text[0]);
        // text + 1 is the rest of the text after the first character, which the already opened
        // editor receives.
        QTest::keyClicks(QApplication::focusWidget(), text + 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Moving to the next row closes and confirms the editor of row 4; cell() counts rows from one.
    grid()->setCurrentCell(4, 0);
    EXPECT_EQ(cell(4), "7,9");
    // iMax is the zero-based index of the last filled row: row 4 gives 3.
    EXPECT_EQ(child->iMax(), 3);
    EXPECT_EQ(RawBottomMax(*child), 180);

    showResult();
    const TDaten& d = child->Daten;
    // Collection skips the empty row, so the values are numbered 1 to 3 but keep the times of
    // their rows: T[3] is 180, not 120.
    ASSERT_EQ(d.AnzWert, 3);
    EXPECT_DOUBLE_EQ(d.C[1], 7.5);
    EXPECT_DOUBLE_EQ(d.C[2], 7.6);
    EXPECT_DOUBLE_EQ(d.C[3], 7.9);
    EXPECT_EQ(d.T[1], 0);
    EXPECT_EQ(d.T[2], 60);
    EXPECT_EQ(d.T[3], 180);
    // The raw series holds one point per table row; index 2 is the empty row 3 and stays hidden.
    EXPECT_FALSE(PointVisible(child->seriesByName("SeriesM"), 2));
    EXPECT_EQ(child->seriesByName("SeriesM")->at(3), QPointF(180, 7.9));
}

// A single point followed by one or two digits reads as a decimal point, but "1.500" could be 1,5
// or 1500 and is treated as no value.
TEST_F(TransferTest, PointInACellIsADecimalSeparatorToo) {
    enterSeries({"7,5", "7.6", "1.500", "7,7"});
    QXYSeries* raw = child->seriesByName("SeriesM");
    EXPECT_EQ(raw->at(1), QPointF(60, 7.6));
    // An ambiguous text set by the program is no number.
    EXPECT_FALSE(PointVisible(raw, 2));
    showResult();
    // The ambiguous row drops out of the record like an empty one, so row 4's value keeps its 180
    // s as T[3].
    EXPECT_EQ(child->Daten.AnzWert, 3);
    EXPECT_DOUBLE_EQ(child->Daten.C[2], 7.6);
    EXPECT_EQ(child->Daten.T[3], 180);
}

TEST_F(TransferTest, ValueTypedLastIsCollectedWithoutLeavingItsRow) {
    enterSeries({"7,5", "7,6"});
    grid()->setFocus();
    grid()->setCurrentCell(2, 0);
    // Typing into the grid opens the cell editor without confirming it; showResult must collect
    // the open editor's text too.
    QTest::keyClicks(grid(), "7");  // opens the editor, which stays open
    QTest::keyClicks(QApplication::focusWidget(), ",7");
    showResult();
    EXPECT_EQ(child->Daten.AnzWert, 3);
    EXPECT_DOUBLE_EQ(child->Daten.C[3], 7.7);
    EXPECT_EQ(cell(3), "7,7");
}

TEST_F(TransferTest, FieldsGoIntoTheRecord) {
    find<QLineEdit>("edKennung")->setText(QString::fromUtf8("Kläranlage Süd"));
    find<QLineEdit>("edMessBez")->setText("S1234567");
    spin("edVersNr")->setValue(7);
    typeAndEnter("edVolumen", "1500");
    typeAndEnter("edTemp", "12.3");
    typeAndEnter("edLeitf", "");
    floatField("edQLuft")->setText("900");  // still being typed: not validated
    showResult();
    const TDaten& d = child->Daten;
    EXPECT_EQ(Cp1252ToUtf8(d.Kennung.str()), "Kläranlage Süd");
    // The probe name is cut to its first six characters.
    EXPECT_EQ(d.SondBez.str(), "S12345");
    EXPECT_EQ(d.VersNr.str(), "7");
    EXPECT_EQ(d.Volumen, 1500);
    EXPECT_DOUBLE_EQ(d.Temp, 12.3);
    // An entered but empty field stores -1, the same "not given" as a field never touched.
    EXPECT_EQ(d.Leitf, -1);  // entered and left empty: not given
    EXPECT_EQ(d.QL, -1);     // never validated: not given, as at creation
    EXPECT_EQ(d.Leistung, -1);
    EXPECT_EQ(d.Interv, 60);
    // The date defaults to today, stored as dd.MM.yyyy.
    EXPECT_EQ(QString::fromStdString(d.Datum.str()), QDate::currentDate().toString("dd.MM.yyyy"));
}

TEST_F(TransferTest, RangeFieldsAreCorrectedOnCollection) {
    enterSeries(ModelSeries(40));
    showResult();
    EXPECT_EQ(spin("edVon")->value(), 1);
    EXPECT_EQ(spin("edBis")->value(), 40);
    EXPECT_EQ(child->Daten.E.Anf, 1);
    EXPECT_EQ(child->Daten.E.Ende, 40);
    // The count takes three places, so 40 follows two spaces.
    EXPECT_EQ(label("lbAnz"), "Messreihe umfasst  40 Werte,\nauswerten");

    spin("edBis")->setValue(55);
    // An end beyond the value count is clamped to the count, in the field and in the record.
    EXPECT_EQ(spin("edBis")->value(), 40);
    EXPECT_EQ(child->Daten.E.Ende, 40);

    spin("edBis")->setValue(20);
    spin("edVon")->setValue(30);
    // A start after the end is kept as typed; it only leaves the record without a result.
    EXPECT_EQ(spin("edVon")->value(), 30);
    EXPECT_EQ(child->Daten.E.Anf, 30);
    EXPECT_EQ(child->Daten.E.Ende, 20);
    EXPECT_FALSE(child->Daten.E.Flag);
}

TEST_F(TransferTest, IntervalChangeRescalesThePointsButNotTheTable) {
    enterSeries({"7,5", "", "7,9"});
    QXYSeries* raw = child->seriesByName("SeriesM");
    // Row 3 at 60 s lies at 120 s; at 30 s the same row lies at 60 s.
    ASSERT_EQ(raw->at(2).x(), 120);
    spin("edInterv")->setValue(30);
    EXPECT_EQ(child->Messtakt(), 30);
    EXPECT_EQ(raw->at(0).x(), 0);
    EXPECT_EQ(raw->at(2).x(), 60);
    // The empty row 2 stays hidden after rescaling.
    EXPECT_FALSE(PointVisible(raw, 1));
    EXPECT_EQ(cell(3), "7,9");
    EXPECT_EQ(RawBottomMax(*child), 60);
    // Changing the interval alters the measurement, so the input counts as changed although no
    // cell did.
    EXPECT_TRUE(child->InputModified());
    // The interval field takes no interval below one second.
    spin("edInterv")->setValue(0);
    // The spin box's minimum is 1, so 0 becomes 1.
    EXPECT_EQ(spin("edInterv")->value(), 1);
}

// One clipboard case: startRow counts from one, visiblePoints are zero-based point indexes, and
// lastRow is one past the last filled row.
struct Paste {
    const char* name;
    const char* clipboard;
    int startRow;
    QStringList cells;  // rows startRow, startRow + 1, …
    int lastRow;
    QList<int> visiblePoints;
    const char* message;  // the one message shown, or ""
};

class PasteTest : public DocumentTest, public ::testing::WithParamInterface<Paste> {};

TEST_P(PasteTest, ColumnOfNumbersGoesIntoTheTable) {
    const Paste& p = GetParam();
    grid()->setFocus();
    // startRow − 1 turns the one-based start row into the grid's zero-based row.
    grid()->setCurrentCell(p.startRow - 1, 0);
    QApplication::clipboard()->setText(QString::fromUtf8(p.clipboard));
    child->PasteAny();
    for (int i = 0; i < p.cells.size(); ++i)
        EXPECT_EQ(cell(p.startRow + i), p.cells[i]) << "row " << p.startRow + i;
    EXPECT_EQ(child->LastRow(), p.lastRow);
    // The current row stays at the paste's start and does not follow the pasted lines.
    EXPECT_EQ(grid()->currentRow(), p.startRow - 1);
    // The input counts as changed exactly when at least one value was inserted.
    EXPECT_EQ(child->InputModified(), !p.visiblePoints.isEmpty());
    QStringList messages;
    for (const ScriptedDialogs::Message& m : dialogs.messages)
        messages.append(m.text);
    EXPECT_EQ(messages, *p.message ? QStringList{QString::fromUtf8(p.message)} : QStringList());
    QXYSeries* raw = child->seriesByName("SeriesM");
    // The table has 100 rows, one point each, whatever was pasted.
    ASSERT_EQ(raw->count(), 100);
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(PointVisible(raw, k), p.visiblePoints.contains(k)) << "point " << k;
    // Moving on commits the row after the paste; past the table it touches no point.
    grid()->setCurrentCell(p.startRow < 50 ? 60 : 10, 0);
    EXPECT_EQ(raw->count(), 100);
}

// Point decimals and grouped numbers are shown with the decimal comma and without grouping, and
// blanks around a number are dropped. From row 99 only rows 99 and 100 take values and the other
// three are reported. One ambiguous or unreadable line refuses the whole paste, naming its
// clipboard line.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, PasteTest,
    ::testing::Values(
        Paste{"CrLfLines", "7,5\r\n7,6\r\n", 1, {"7,5", "7,6", ""}, 3, {0, 1}, ""},
        Paste{"NoFinalLineBreak", "7,5\r\n7,6", 1, {"7,5", "7,6", ""}, 3, {0, 1}, ""},
        Paste{"PointDecimals", "7.51\n12.3\n", 5, {"7,51", "12,3"}, 7, {4, 5}, ""},
        Paste{"GroupedAndSigned", "1.234,5\n-3,2\n 8 \n", 5, {"1234,5", "-3,2", "8"}, 8, {4, 5, 6}, ""},
        Paste{"EmptyLineIsEmptyCell", "1\n\n3\n", 1, {"1", "", "3"}, 4, {0, 2}, ""},
        Paste{"StopsAfterTheLastRow",
              "1\n2\n3\n4\n5\n",
              99,
              {"1", "2"},
              101,
              {98, 99},
              "Die Tabelle endet mit Zeile 100: 3 weitere Werte der Zwischenablage wurden nicht eingefügt."},
        Paste{"AmbiguousRefusesAll",
              "7,5\n1.500\n7,7",
              1,
              {"", "", ""},
              1,
              {},
              "Zeile 2 der Zwischenablage: \"1.500\" ist nicht eindeutig: 1,5 oder 1500? Bitte mit "
              "Dezimalkomma oder ohne Tausenderpunkt angeben. Es wurde nichts eingefügt."},
        Paste{"JunkRefusesAll",
              "7,5\na1b2\n",
              1,
              {"", ""},
              1,
              {},
              "Zeile 2 der Zwischenablage: \"a1b2\" ist keine Zahl. Es wurde nichts eingefügt."}),
    [](const ::testing::TestParamInfo<Paste>& info) { return std::string(info.param.name); });

TEST_F(TransferTest, PasteIntoAFloatFieldValidatesIt) {
    enterSeries(ModelSeries(30));
    typeAndEnter("edTemp", "12,3");
    showResult();
    const QString sotr = label("vl07");
    // A float field takes a paste as validated input at once, unlike text set directly, which
    // waits for Enter.
    TEditFloat* volume = floatField("edVolumen");
    volume->setFocus();
    QApplication::clipboard()->setText("2000");
    child->PasteAny();
    EXPECT_EQ(volume->Value(), 2000);
    EXPECT_EQ(child->Daten.Volumen, 2000);
    // The new volume reaches the record and recomputes SOTR without another showResult.
    EXPECT_NE(label("vl07"), sotr);
}

TEST_F(TransferTest, TypingIntoAFieldThatShowsNothingStartsAfresh) {
    // -1 means "not given", so both fields show empty text after SetInput.
    child->Daten.CS = -1;
    child->Daten.Volumen = -1;
    child->SetInput();
    TEditFloat* cs = floatField("edCS");
    EXPECT_EQ(cs->text(), "");
    QTest::mouseClick(cs, Qt::LeftButton, {}, QPoint(4, cs->height() / 2));
    QTest::keyClicks(cs, "9,1");
    QTest::keyClick(cs, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(cs->Value(), 9.1);
    // Entering the one field leaves the other empty field untouched.
    EXPECT_EQ(floatField("edVolumen")->text(), "");
}

struct FieldPaste {
    const char* name;
    const char* clipboard;
    // The expected temperature after the paste; a refusal keeps the 12.3 typed before.
    double temperature;  // 12.3 unchanged when refused
    const char* message;
};

class FieldPasteTest : public DocumentTest, public ::testing::WithParamInterface<FieldPaste> {};

// A pasted temperature with a decimal point is the same temperature, so kLa20 stays; an ambiguous
// or unreadable one changes nothing and says so.
TEST_P(FieldPasteTest, TemperatureTakesEitherSeparatorOrIsRefused) {
    enterSeries(ModelSeries(30));
    typeAndEnter("edTemp", "12,3");
    showResult();
    const QString kla20 = label("vl02");
    ASSERT_NE(kla20, "-");
    TEditFloat* temp = floatField("edTemp");
    temp->setFocus();
    temp->selectAll();
    QApplication::clipboard()->setText(QString::fromUtf8(GetParam().clipboard));
    child->PasteAny();
    // Handles events posted by the paste before the field and the record are checked.
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(temp->Value(), GetParam().temperature);
    EXPECT_DOUBLE_EQ(child->Daten.Temp, GetParam().temperature);
    if (*GetParam().message) {
        EXPECT_EQ(dialogs.errors(), QStringList{QString::fromUtf8(GetParam().message)});
        // A refused paste restores neither more nor less than the text shown before it.
        EXPECT_EQ(temp->text(), "12,3");
    } else {
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
    // kLa20 depends on the temperature, so it can only stay the same when the temperature did.
    if (GetParam().temperature == 12.3) {
        EXPECT_EQ(label("vl02"), kla20);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clipboard, FieldPasteTest,
    ::testing::Values(FieldPaste{"German", "12,3", 12.3, ""}, FieldPaste{"PointDecimal", "12.3", 12.3, ""},
                      FieldPaste{"OtherTemperature", "15.0", 15, ""},
                      FieldPaste{"Ambiguous", "12.300", 12.3,
                                 "\"12.300\" ist nicht eindeutig: 12,3 oder 12300? Bitte mit Dezimalkomma "
                                 "oder ohne Tausenderpunkt angeben. Der Wert wurde nicht geändert."},
                      FieldPaste{"Junk", "12,3 °C", 12.3,
                                 "\"12,3 °C\" ist keine Zahl. Der Wert wurde nicht geändert."}),
    [](const ::testing::TestParamInfo<FieldPaste>& info) { return std::string(info.param.name); });

TEST_F(TransferTest, PasteIntoTheOpenCellEditor) {
    grid()->setFocus();
    grid()->setCurrentCell(2, 0);
    // F2 opens the cell editor of row 3 without typing into it.
    QTest::keyClick(grid(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // One value goes into the editor, to be confirmed as typed.
    QApplication::clipboard()->setText("7.5\r\n");
    child->PasteAny();
    // A single line goes into the open editor as text, its line break dropped and its point kept,
    // and waits to be confirmed.
    EXPECT_EQ(editor->text(), "7.5");
    // Several lines are a column from the editor's row on.
    QApplication::clipboard()->setText("8,5\r\n9,5");
    child->PasteAny();
    EXPECT_EQ(cell(3), "8,5");
    EXPECT_EQ(cell(4), "9,5");
    // Rows 3 and 4 are filled, so LastRow is 5 and iMax, zero-based, is 3.
    EXPECT_EQ(child->LastRow(), 5);
    EXPECT_EQ(child->iMax(), 3);
    // Pasting several lines closes the editor.
    EXPECT_EQ(child->findChild<ConcentrationTable*>()->openEditor(), nullptr);
}

// One record to place: times in seconds, the expected cells of rows 1 onward, iMax, and the raw
// axis's last time.
struct Placement {
    const char* name;
    double interval;
    std::vector<double> times;
    QStringList cells;  // rows 1 … cells.size()
    int iMax;
    double bottomMax;  // -1: not checked
};

class SetInputTest : public DocumentTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(SetInputTest, ValuesGoToTheRowsOfTheirTimes) {
    const Placement& p = GetParam();
    TDaten& d = child->Daten;
    d.Interv = p.interval;
    d.AnzWert = static_cast<uint16_t>(p.times.size());
    for (size_t i = 0; i < p.times.size(); ++i) {
        d.T[i + 1] = p.times[i];
        // The values rise by 0.1 in record order, so each cell shows which time landed in it.
        d.C[i + 1] = 7.5 + 0.1 * i;
    }
    child->SetInput();
    for (int r = 1; r <= p.cells.size(); ++r)
        EXPECT_EQ(cell(r), p.cells[r - 1]) << "row " << r;
    EXPECT_EQ(child->iMax(), p.iMax);
    if (p.bottomMax >= 0) {
        EXPECT_EQ(RawBottomMax(*child), p.bottomMax);
    }
    // Showing a record does not mark the input as changed.
    EXPECT_FALSE(child->InputModified());
}

INSTANTIATE_TEST_SUITE_P(
    Records, SetInputTest,
    ::testing::Values(Placement{"GapStaysAGap", 60, {0, 60, 180}, {"7,5", "7,6", "", "7,7"}, 3, 180},
                      Placement{"SameRowOverwritten", 60, {0, 59, 121}, {"7,6", "", "7,7"}, 2, 121},
                      Placement{"FractionalInterval", 30.5, {0, 30.5, 61}, {"7,5", "7,6", "7,7"}, 2, 61},
                      Placement{"OutsideTheTableSkipped", 60, {0, 60, 6000, -60}, {"7,5", "7,6", ""}, 1, 60},
                      Placement{"ZeroIntervalPlacesNothing", 0, {0, 60}, {"", ""}, 0, -1}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

TEST_F(TransferTest, SetInputShowsTheRecord) {
    TDaten& d = child->Daten;
    d.Kennung = Utf8ToCp1252("Becken Süd");
    // The leading blank of the stored test number does not stop the spin box from reading 3.
    d.VersNr = " 3";
    d.Datum = "29.05.2019";
    d.Temp = 12.3;
    d.Volumen = 1500;
    d.Leitf = -1;
    d.CS = -1;
    d.SondBez = "S1";
    d.Interv = 30.5;
    d.AnzWert = 51;
    for (int i = 1; i <= 51; ++i)
        d.T[i] = (i - 1) * 30.5, d.C[i] = 5;
    d.E.Anf = 2;
    d.E.Ende = 50;
    child->SetInput();
    EXPECT_EQ(find<QLineEdit>("edKennung")->text(), QString::fromUtf8("Becken Süd"));
    EXPECT_EQ(spin("edVersNr")->value(), 3);
    EXPECT_EQ(find<QDateEdit>("edDatum")->text(), "29.05.2019");
    EXPECT_EQ(floatField("edTemp")->text(), "12,3");
    EXPECT_EQ(floatField("edVolumen")->Value(), 1500);
    EXPECT_EQ(floatField("edLeitf")->Value(), -1);
    EXPECT_EQ(floatField("edLeitf")->text(), "");
    // The interval spin box holds whole seconds, so 30.5 shows as 30 and becomes the measuring
    // interval.
    EXPECT_EQ(spin("edInterv")->value(), 30);
    EXPECT_EQ(child->Messtakt(), 30);
    EXPECT_EQ(d.Interv, 30.5);  // until the next collection
    EXPECT_EQ(spin("edVon")->value(), 2);
    EXPECT_EQ(spin("edBis")->value(), 50);
    // The raw chart's markers use size 3, unlike the result chart's 4.
    EXPECT_EQ(child->seriesByName("SeriesM")->markerSize(), MarkerPixelSize(3));
    EXPECT_FALSE(child->InputModified());
    showResult();
    // Collection writes the field's whole-second interval back into the record.
    EXPECT_EQ(d.Interv, 30);
}

}  // namespace

// Evaluation of the range and the result page.
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QXYSeries>

#include "ChartSetup.h"
#include "DocumentTestSupport.h"
#include "LocalNumbers.h"
#include "Quantities.h"

namespace {

class ResultsTest : public DocumentTest {
  protected:
    // A label of the quality group as read: its lines joined, wherever the page's width broke them.
    QString shown(const char* name) const { return label(name).replace(u'\n', u' '); }
};

// Each line of the result panel and each interval of the quality group stands with the caption,
// the unit and the value of its own quantity, and the panel's labels are named after their line.
TEST_F(ResultsTest, PanelLinesAndIntervalsShowTheirOwnQuantity) {
    enterSeries(ModelSeries(40));
    typeAndEnter("edVolumen", "1500");
    typeAndEnter("edTemp", "12,3");
    showResult();
    ASSERT_TRUE(child->Daten.E.Flag);
    const auto rowOf = [](QWidget* w) {
        auto* grid = qobject_cast<QGridLayout*>(w->parentWidget()->layout());
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rowSpan, &columnSpan);
        return row;
    };
    const std::span<const Quantity> lines = ResultPanelQuantities();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QuantityInfo& info = InfoOf(lines[i]);
        SCOPED_TRACE(info.caption);
        auto* caption = find<QLabel>(("hl0" + std::to_string(i)).c_str());
        auto* value = find<QLabel>(QString::asprintf("vl%02d", static_cast<int>(i)).toLatin1().constData());
        auto* unit = find<QLabel>(("hl2" + std::to_string(i)).c_str());
        ASSERT_TRUE(caption && value && unit);
        EXPECT_EQ(rowOf(caption), static_cast<int>(i));
        EXPECT_EQ(rowOf(value), static_cast<int>(i));
        EXPECT_EQ(rowOf(unit), static_cast<int>(i));
        EXPECT_EQ(caption->text(), FromUtf8View(info.richCaption));
        EXPECT_EQ(unit->text(), FromUtf8View(info.unit));
    }
    const DerivedQuantities q = DeriveQuantities(child->Daten);
    EXPECT_EQ(label("vl07"), FormatLocalFixed(*q.SOTR, 5, 1));
    EXPECT_EQ(label("vl02"), FormatLocalFixed(*q.kLa20, 5, 2));

    // The intervals, each beside its own unit.
    for (const Quantity quantity : IntervalQuantities()) {
        const QuantityInfo& info = InfoOf(quantity);
        SCOPED_TRACE(info.caption);
        auto* interval = find<QLabel>(std::string(info.intervalWidgetName).c_str());
        ASSERT_NE(interval, nullptr);
        auto* grid = qobject_cast<QGridLayout*>(interval->parentWidget()->layout());
        const QLayoutItem* unit = grid->itemAtPosition(rowOf(interval), 2);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(qobject_cast<QLabel*>(unit->widget())->text(), FromUtf8View(info.unit));
    }
    EXPECT_TRUE(shown("qualitySOTR").startsWith(FormatLocalFixed(*q.SOTR, 0, 1) + " ± "))
        << shown("qualitySOTR").toStdString();
    EXPECT_TRUE(shown("qualityC0").startsWith(FormatLocalFixed(q.C0, 0, 2) + " ± "))
        << shown("qualityC0").toStdString();
}

TEST_F(ResultsTest, ResultViewEvaluatesAndFillsThePanelChartsAndNotes) {
    enterSeries(ModelSeries(40));
    showResult();
    const TDaten& d = child->Daten;
    ASSERT_TRUE(d.E.Flag);
    EXPECT_NEAR(d.E.kLa, 4.8, 1e-4);
    EXPECT_NEAR(d.E.c0, 0.5, 1e-4);
    EXPECT_NEAR(d.E.cx, 9, 1e-4);

    QXYSeries* points = child->seriesByName("SeriesM1");
    ASSERT_EQ(points->count(), 40);
    EXPECT_DOUBLE_EQ(points->at(39).y(), d.C[40]);
    EXPECT_EQ(points->markerSize(), MarkerPixelSize(4));
    EXPECT_EQ(child->seriesByName("SeriesF")->count(), 40);
    QXYSeries* residuals = child->seriesByName("SeriesR");
    EXPECT_EQ(residuals->count(), 40);
    EXPECT_EQ(residuals->property("barWidth").toInt(), 4);
    // Both result charts share one time axis, in seconds: 39 minutes between first and last point.
    EXPECT_NEAR(points->at(39).x() - points->at(0).x(), 39 * 60.0, 1e-6);

    // "%5.2f" and friends with the decimal comma; "-" where a quantity is not computable.
    EXPECT_EQ(label("vl00"), "  135");
    EXPECT_EQ(label("vl01"), " 4,80");
    EXPECT_EQ(label("vl03"), " 0,50");
    EXPECT_EQ(label("vl04"), " 9,00");
    EXPECT_EQ(label("vl05"), "0,000");
    EXPECT_EQ(label("vl06"), " 9,09");
    EXPECT_EQ(label("vl07"), "-");  // a new document has no volume
    EXPECT_EQ(label("vl08"), "-");
    EXPECT_EQ(label("vl09"), "-");
    EXPECT_EQ(label("vl10"), "-");
    // The plausibility notes, then the notes on the fit's quality; a new document's test values
    // are not given.
    auto* notes = find<QPlainTextEdit>("Kommentar");
    EXPECT_EQ(notes->toPlainText(),
              "tA/t90 < 150% !\nBereichsende unter 98 % von C* !\nTemperatur fehlt !\nVolumen fehlt !");
    EXPECT_TRUE(notes->isVisible());

    // The quality group: a noise-free series leaves no uncertainty.
    EXPECT_EQ(label("qualityPoints"), "40");
    EXPECT_EQ(label("qualityDof"), "37");
    EXPECT_EQ(shown("qualityStop"), "konvergiert (Parameteränderung unter 0,001 %)");
    EXPECT_EQ(shown("qualityC0"), "0,50 ± 0,00");
    EXPECT_EQ(shown("qualityCX"), "9,00 ± 0,00");
    EXPECT_EQ(shown("qualityKLA"), "4,80 ± 0,00");
    EXPECT_EQ(label("qualitySOTR"), "-");  // no volume
}

TEST_F(ResultsTest, NotesBoxIsHiddenWithoutNotes) {
    enterSeries(ModelSeries(40, 9, 0.5, 0.1));
    typeAndEnter("edTemp", "12,3");
    typeAndEnter("edVolumen", "1500");
    showResult();
    ASSERT_TRUE(child->Daten.E.Flag);
    EXPECT_EQ(find<QPlainTextEdit>("Kommentar")->toPlainText(), "");
    EXPECT_FALSE(find<QPlainTextEdit>("Kommentar")->isVisible());
}

// A reaeration curve with a lag (an S-curve) that the model cannot follow: the fit ends at the
// iteration cap. The group shows its values grey and the stop reason in red.
TEST_F(ResultsTest, NotConvergedFitShowsGreyValuesAndItsNoteInRed) {
    QStringList texts;
    for (int t = 0; t < 40; ++t)
        texts.append(QLocale().toString(0.1 + 8 / (1 + std::exp(-(t - 25) / 4.0)), 'f', 2));
    enterSeries(texts);
    typeAndEnter("edVolumen", "1500");
    showResult();
    ASSERT_TRUE(child->Daten.E.Flag);
    EXPECT_EQ(label("qualityIterations"), "11");
    EXPECT_EQ(shown("qualityStop"), "nicht konvergiert (Iterationsgrenze erreicht)");
    EXPECT_EQ(find<QLabel>("qualityStop")->palette().color(QPalette::WindowText), QColor(Qt::red));
    for (const char* name : {"qualityPoints", "qualityKLA", "qualityRunsZ"})
        EXPECT_EQ(find<QLabel>(name)->palette().color(QPalette::WindowText), QColor(128, 128, 128)) << name;
    EXPECT_TRUE(find<QPlainTextEdit>("Kommentar")->toPlainText().contains("Anpassung nicht konvergiert !"));

    // The part after the bend converges: its values show in the normal colours again.
    spin("edVon")->setValue(28);
    ASSERT_TRUE(child->Daten.E.Flag);
    EXPECT_TRUE(shown("qualityStop").startsWith("konvergiert "));
    EXPECT_EQ(find<QLabel>("qualityKLA")->palette().color(QPalette::WindowText),
              find<QLabel>("qualityStop")->palette().color(QPalette::WindowText));
    EXPECT_FALSE(find<QPlainTextEdit>("Kommentar")->toPlainText().contains("Anpassung nicht konvergiert !"));
}

// However wide the intervals of a poor fit and however low the window (the group then scrolls),
// the group keeps to the page's width: its labels break their lines instead.
TEST_F(ResultsTest, QualityGroupKeepsToThePageWidth) {
    QStringList texts;
    for (int t = 0; t < 40; ++t)
        texts.append(QLocale().toString(0.1 + 8 / (1 + std::exp(-(t - 25) / 4.0)), 'f', 2));
    enterSeries(texts);
    showResult();
    const QString cx = shown("qualityCX");
    ASSERT_GE(cx.size(), 14) << cx.toStdString();  // "20,21 ± 171,85"
    for (const QSize size : {QSize(1000, 800), QSize(750, 550)}) {
        child->resize(size);
        QTest::qWait(20);
        const auto* area = find<QScrollArea>("qualityArea");
        EXPECT_LE(find<QWidget>("fitQuality")->width(), area->viewport()->width());
        for (const char* name : {"qualityStop", "qualityC0", "qualityCX", "qualityKLA", "qualityKLA20"}) {
            const QLabel* l = find<QLabel>(name);
            for (const QString& line : l->text().split(u'\n'))
                EXPECT_LE(l->fontMetrics().horizontalAdvance(line), l->contentsRect().width()) << name;
        }
        EXPECT_EQ(shown("qualityCX"), cx);
    }
}

// Emptying or filling the temperature while the result is shown updates the values that need it,
// their intervals and the note at once, without a new fit.
TEST_F(ResultsTest, TemperatureNoteFollowsTheTemperatureField) {
    enterSeries(ModelSeries(40, 9, 0.5, 0.1));
    typeAndEnter("edTemp", "12,3");
    typeAndEnter("edVolumen", "1500");
    typeAndEnter("edTemp", "12,5");
    showResult();
    auto* notes = find<QPlainTextEdit>("Kommentar");
    ASSERT_EQ(notes->toPlainText(), "");
    const QString kla20 = label("qualityKLA20");
    ASSERT_NE(kla20, "-");

    typeAndEnter("edTemp", "");
    EXPECT_EQ(child->Daten.Temp, -1);
    EXPECT_EQ(notes->toPlainText(), "Temperatur fehlt !");
    EXPECT_TRUE(notes->isVisible());
    EXPECT_EQ(label("vl02"), "-");
    EXPECT_EQ(label("qualityKLA20"), "-");
    EXPECT_EQ(label("qualitySOTR"), "-");

    typeAndEnter("edTemp", "12,5");
    EXPECT_EQ(notes->toPlainText(), "");
    EXPECT_FALSE(notes->isVisible());
    EXPECT_EQ(label("qualityKLA20"), kla20);
}

TEST_F(ResultsTest, SpecificValuesNeedAirFlowSubmergenceAndPower) {
    enterSeries(ModelSeries(40));
    typeAndEnter("edTemp", "12,3");
    typeAndEnter("edVolumen", "1500");
    typeAndEnter("edQLuft", "900");
    typeAndEnter("edHe", "0");
    typeAndEnter("edLeistung", "22,5");
    showResult();
    EXPECT_EQ(label("vl08"), "-");
    EXPECT_EQ(label("vl09"), "-");
    EXPECT_EQ(label("vl10"), FormatLocalFixed(child->Daten.E.OC / 22.5, 5, 2));
    typeAndEnter("edHe", "4,8");
    EXPECT_EQ(label("vl08"), FormatLocalFixed(child->Daten.E.OC / 900 / 4.8 * 1000, 5, 2));
    EXPECT_EQ(label("vl09"), FormatLocalFixed(child->Daten.E.OC / 900 / 4.8 * 1000 / 3, 5, 2));
    typeAndEnter("edLeistung", "");
    EXPECT_EQ(label("vl10"), "-");
}

TEST_F(ResultsTest, ConfirmedVolumeRecomputesTheResultsButConductivityWaits) {
    enterSeries(ModelSeries(40));
    typeAndEnter("edTemp", "12,3");
    showResult();
    ASSERT_EQ(label("vl07"), "-");
    typeAndEnter("edVolumen", "1500");
    EXPECT_GT(child->Daten.E.OC, 0);
    const QString sotr = label("vl07");
    EXPECT_EQ(sotr, FormatLocalFixed(child->Daten.E.OC, 5, 1));
    EXPECT_FALSE(child->Daten.E.Flag);  // a change of an entry

    const QString kla20 = label("vl02");
    typeAndEnter("edLeitf", "3000");
    EXPECT_EQ(label("vl07"), sotr);
    EXPECT_EQ(label("vl02"), kla20);
    // The next collection takes the conductivity along.
    showResult();
    EXPECT_NE(label("vl07"), sotr);
    EXPECT_NE(label("vl02"), kla20);
}

TEST_F(ResultsTest, RangeChangeReevaluatesOnlyAfterTheResultViewWasShown) {
    enterSeries(ModelSeries(40));
    spin("edVon")->setValue(5);
    EXPECT_EQ(child->seriesByName("SeriesM1")->count(), 0);
    EXPECT_FALSE(child->Daten.E.Flag);

    showResult();
    EXPECT_EQ(child->seriesByName("SeriesM1")->count(), 36);
    spin("edVon")->setValue(11);
    EXPECT_EQ(child->Daten.E.Anf, 11);
    EXPECT_EQ(child->seriesByName("SeriesM1")->count(), 30);
    EXPECT_EQ(label("qualityPoints"), "30");
    ASSERT_TRUE(child->Daten.E.Flag);
    EXPECT_NEAR(child->Daten.E.c0, child->Daten.C[11], 1e-4);

    // Typing the end digit by digit evaluates at every keystroke; beyond the count it is the count.
    spin("edBis")->setFocus();
    spin("edBis")->selectAll();
    QTest::keyClicks(spin("edBis"), "75");
    EXPECT_EQ(spin("edBis")->value(), 40);
    EXPECT_EQ(child->Daten.E.Ende, 40);
    EXPECT_TRUE(child->Daten.E.Flag);
}

TEST_F(ResultsTest, OnlyAChangedValueOfTheTableMarksModifiedAndTheResultStays) {
    enterSeries(ModelSeries(30));
    showResult();
    QTemporaryDir dir;
    child->WriteFile(dir.filePath("saved.vyr"));
    ASSERT_FALSE(child->InputModified());
    // Browsing the table changes nothing.
    for (int row : {7, 0, 29, 40, 3})
        grid()->setCurrentCell(row, 0);
    EXPECT_FALSE(child->InputModified());
    // A value typed into the table does.
    action("ViewInput")->trigger();
    grid()->setFocus();
    QTest::keyClicks(grid(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();  // the editor confirms after the key
    EXPECT_EQ(cell(4), "5");
    EXPECT_EQ(grid()->currentRow(), 4);
    EXPECT_TRUE(child->InputModified());
    EXPECT_TRUE(child->Daten.E.Flag);
}

// A range that cannot be fitted empties every result and says why, as the test window does; the
// record then holds no result either, and a valid range brings the result back.
TEST_F(ResultsTest, ARangeWithoutResultEmptiesEveryResultAndSaysWhy) {
    enterSeries(ModelSeries(40));
    showResult();
    ASSERT_EQ(label("vl01"), " 4,80");
    struct Case {
        int von;
        int bis;
        int points;  // shown in the fit chart
        const char* note;
    };
    const Case cases[] = {
        {1, 5, 5, "Kein Ergebnis: der Bereich braucht mindestens 6 Werte !"},
        {1, 4, 4, "Kein Ergebnis: der Bereich braucht mindestens 6 Werte !"},
        {35, 10, 0, "Bereich ungültig: \"von\" liegt hinter \"bis\" !"},
    };
    auto* notes = find<QPlainTextEdit>("Kommentar");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.von << " … " << c.bis);
        spin("edVon")->setValue(1);
        spin("edBis")->setValue(40);
        ASSERT_TRUE(child->Daten.E.Flag);
        spin("edVon")->setValue(c.von);
        spin("edBis")->setValue(c.bis);
        EXPECT_EQ(spin("edVon")->value(), c.von);
        EXPECT_FALSE(child->Daten.E.Flag);
        for (int row = 0; row < static_cast<int>(ResultPanelQuantities().size()); ++row)
            EXPECT_EQ(label(QString::asprintf("vl%02d", row).toLatin1().constData()), "-") << row;
        EXPECT_EQ(child->seriesByName("SeriesM1")->count(), c.points);
        EXPECT_EQ(child->seriesByName("SeriesF")->count(), 0);
        EXPECT_EQ(child->seriesByName("SeriesR")->count(), 0);
        EXPECT_EQ(child->seriesByName("ResidualGuideUpper")->count(), 0);
        EXPECT_EQ(label("qualityPoints"), "-");
        EXPECT_EQ(shown("qualityKLA"), "-");
        EXPECT_EQ(notes->toPlainText(), QString::fromUtf8(c.note));
        EXPECT_TRUE(notes->isVisible());
        EXPECT_EQ(child->Daten.E.kLa, 0);
        EXPECT_EQ(child->Daten.E.c0, 0);
        EXPECT_EQ(child->Daten.E.OC, 0);
    }
    // A confirmed test value has no result to recompute.
    typeAndEnter("edVolumen", "1500");
    EXPECT_EQ(label("vl01"), "-");
    EXPECT_EQ(label("vl07"), "-");

    spin("edVon")->setValue(1);
    spin("edBis")->setValue(40);
    EXPECT_TRUE(child->Daten.E.Flag);
    EXPECT_EQ(label("vl01"), " 4,80");
    EXPECT_EQ(label("qualityPoints"), "40");
    EXPECT_EQ(child->seriesByName("SeriesF")->count(), 40);
    EXPECT_FALSE(notes->toPlainText().contains(QStringLiteral("Kein Ergebnis")));
}

// The fit runs at once and without turning the event loop: an edit or a close queued before it
// runs after it, on its result, and the close asks its question.
TEST_F(ResultsTest, QueuedRequestsRunAfterTheFit) {
    enterSeries(ModelSeries(40));
    bool flagWhenRun = false;
    dialogs.unsavedDefault = UnsavedChangesChoice::Discard;
    QTimer::singleShot(0, child, [&] {
        flagWhenRun = child->Daten.E.Flag;
        spin("edVon")->setValue(5);
        child->close();
    });
    showResult();
    ASSERT_FALSE(child.isNull());
    EXPECT_TRUE(child->Daten.E.Flag);
    EXPECT_EQ(child->seriesByName("SeriesM1")->count(), 40);
    QTest::qWait(20);
    EXPECT_TRUE(flagWhenRun);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogs.unsavedQuestions().size(), 1);
    EXPECT_TRUE(child.isNull());
}

}  // namespace

// The import dialog: what it shows for each kind of export, its re-import on a changed setting,
// the pasted tables it takes and what an accepted import becomes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QXYSeries>
#include <filesystem>

#include "DrawnChartTexts.h"
#include "DroppedRowsModel.h"
#include "ImportDialog.h"
#include "ImportPreviewChart.h"
#include "ImportSettingsPanel.h"
#include "ImportTarget.h"
#include "ImportedTest.h"
#include "MessageText.h"
#include "NativeFileNames.h"
#include "RawLinesView.h"
#include "ReadingsTableModel.h"
#include "ScratchDir.h"

namespace {

QString Fixture(const char* name) {
    return QStringLiteral(VYR_IMPORT_TEST_DIR "/") + QLatin1String(name);
}

ImportSource Source(const char* name) {
    Outcome<ImportSource> source = ReadImportSource(Fixture(name));
    EXPECT_TRUE(source.ok()) << MessageText(source.error());
    return source.ok() ? std::move(*source) : ImportSource{};
}

QString Cell(const QAbstractItemModel& model, int row, int column) {
    return model.data(model.index(row, column)).toString();
}

template <class T>
T* Find(const QWidget& parent, const char* name) {
    T* w = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Waits until a changed setting has been imported.
void WaitForReparse(const ImportDialog& dialog) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.reparsePending() && !dialog.importRunning(); }, 5000));
}

}  // namespace

// ---- Every kind of export shows the readings that ImportFile gives --------------------------------

struct KindCase {
    const char* name;
    const char* file;
    const char* interval;  // typed into the interval field: the file has no times; "" otherwise
};

class ImportDialogKinds : public testing::TestWithParam<KindCase> {};

TEST_P(ImportDialogKinds, ShowsTheReadingsOfTheImport) {
    const KindCase& c = GetParam();
    ImportDialog dialog(Source(c.file));
    if (*c.interval) {
        // A bare column: the dialog asks for the interval and takes nothing until it has one.
        EXPECT_FALSE(dialog.importResult()->ok());
        EXPECT_FALSE(dialog.acceptButton()->isEnabled());
        EXPECT_FALSE(Find<QLabel>(dialog, "lbIntervalNeeded")->isHidden());
        Find<QLineEdit>(dialog, "edInterval")->setText(QString::fromLatin1(c.interval));
        EXPECT_TRUE(dialog.reparsePending());
        WaitForReparse(dialog);
        EXPECT_TRUE(Find<QLabel>(dialog, "lbIntervalNeeded")->isHidden());
    }
    ImportSettings settings;
    if (*c.interval) settings.interval = QLocale().toDouble(QString::fromLatin1(c.interval));
    const ImportResult expected = ImportFile(Fixture(c.file).toStdString(), settings);
    ASSERT_TRUE(expected.ok()) << MessageText(expected.error());
    const ImportResult& shown = *dialog.importResult();
    ASSERT_TRUE(shown.ok()) << MessageText(shown.error());
    EXPECT_TRUE(dialog.acceptButton()->isEnabled());
    EXPECT_EQ(shown.plant, expected.plant);
    EXPECT_EQ(shown.date, expected.date);
    EXPECT_EQ(shown.temperature, expected.temperature);

    // The table: every reading once, in file order, with its probe, time and value as written.
    const ReadingsTableModel& table = *dialog.readingsModel();
    int rows = 0;
    for (const ImportedProbe& p : expected.probes)
        rows += static_cast<int>(p.values.size());
    ASSERT_EQ(table.rowCount(), rows);
    int previousLine = 0;
    for (int row = 0; row < rows; ++row) {
        const int line = Cell(table, row, ReadingsTableModel::LineColumn).toInt();
        EXPECT_LE(previousLine, line);
        previousLine = line;
        const QString probe = Cell(table, row, ReadingsTableModel::ProbeColumn);
        const auto p =
            std::find_if(expected.probes.begin(), expected.probes.end(),
                         [&](const ImportedProbe& e) { return QString::fromStdString(e.name) == probe; });
        ASSERT_NE(p, expected.probes.end()) << probe.toStdString();
        const auto j =
            static_cast<std::size_t>(std::find(p->lines.begin(), p->lines.end(), line) - p->lines.begin());
        ASSERT_LT(j, p->lines.size());
        EXPECT_EQ(QLocale().toDouble(Cell(table, row, ReadingsTableModel::TimeColumn)), p->times[j]);
        EXPECT_EQ(QLocale().toDouble(Cell(table, row, ReadingsTableModel::ValueColumn)), p->values[j]);
    }

    // The chart: one series per probe with its readings.
    const QList<QAbstractSeries*> series = dialog.chart()->chart()->series();
    ASSERT_EQ(series.size(), static_cast<int>(expected.probes.size()));
    for (int k = 0; k < series.size(); ++k) {
        const auto* xy = qobject_cast<QXYSeries*>(series[k]);
        EXPECT_EQ(xy->name().toStdString(), expected.probes[k].name);
        ASSERT_EQ(xy->count(), static_cast<int>(expected.probes[k].values.size()));
        EXPECT_EQ(xy->at(1).y(), expected.probes[k].values[1]);
    }

    // The dropped rows, and the first line of the file as it is.
    const DroppedRowsModel& dropped = *dialog.droppedModel();
    ASSERT_EQ(dropped.rowCount(), static_cast<int>(expected.dropped.size()));
    for (int row = 0; row < dropped.rowCount(); ++row) {
        EXPECT_EQ(Cell(dropped, row, DroppedRowsModel::LineColumn).toInt(), expected.dropped[row].line);
        EXPECT_EQ(Cell(dropped, row, DroppedRowsModel::ReasonColumn).toStdString(),
                  MessageText(expected.dropped[row].reason));
    }
    ASSERT_FALSE(dialog.rawLines()->lines().empty());
    EXPECT_TRUE(dialog.rawLines()->toPlainText().startsWith(
        QStringLiteral("   1 │ ") + QString::fromStdString(dialog.rawLines()->lines().front())));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportDialogKinds,
    testing::Values(KindCase{"memory_export_cp1252", "speicher_de_cp1252.csv", ""},
                    KindCase{"meter_lines", "zeilen_de.txt", ""}, KindCase{"logger_us", "logger_us.csv", ""},
                    KindCase{"sonde_utf16", "sonde_utf16.csv", ""},
                    KindCase{"sonde_sep_line", "sonde_sep.csv", ""}, KindCase{"handheld", "handheld.csv", ""},
                    KindCase{"lab_day_fraction", "labor_tage.txt", ""},
                    KindCase{"lab_seconds", "labor_sekunden.txt", ""},
                    KindCase{"column_with_header", "spalte_mit_kopf.txt", "30"},
                    KindCase{"column_without_header", "spalte_ohne_kopf.txt", "2,5"},
                    KindCase{"column_with_times", "spalte_mit_zeit.txt", ""},
                    KindCase{"percent_saturation", "prozent_saettigung.csv", ""}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// ---- Changed settings ----------------------------------------------------------------------------

TEST(ImportDialogSettings, AChangedSettingImportsAgain) {
    ImportDialog dialog(Source("labor_tage.txt"));
    ASSERT_EQ(dialog.importResult()->probes.size(), 2u);
    auto* oxygen = Find<QComboBox>(dialog, "cbOxygenColumn");
    EXPECT_EQ(oxygen->itemText(0), QStringLiteral("automatisch: 2: DO1, 3: DO2"));

    // One oxygen column: one probe.
    oxygen->setCurrentIndex(oxygen->findText(QStringLiteral("3: DO2")));
    EXPECT_TRUE(dialog.reparsePending());
    WaitForReparse(dialog);
    ASSERT_EQ(dialog.importResult()->probes.size(), 1u);
    EXPECT_EQ(dialog.importResult()->probes[0].values[1], 0.864);
    EXPECT_EQ(dialog.readingsModel()->rowCount(), 8);
    EXPECT_EQ(dialog.chart()->chart()->series().size(), 1);
    // "automatisch" still names what the detection found, not the choice.
    EXPECT_EQ(oxygen->itemText(0), QStringLiteral("automatisch: 2: DO1, 3: DO2"));
    auto* decimal = Find<QComboBox>(dialog, "cbDecimal");
    EXPECT_EQ(decimal->itemText(0), QStringLiteral("automatisch: Punkt ."));
    decimal->setCurrentIndex(decimal->findData(QStringLiteral(",")));
    dialog.Reparse();
    EXPECT_EQ(decimal->itemText(0), QStringLiteral("automatisch: Punkt ."));
    decimal->setCurrentIndex(0);

    // A delimiter that splits nothing: the message with its line, nothing to take.
    auto* delimiter = Find<QComboBox>(dialog, "cbDelimiter");
    delimiter->setCurrentIndex(delimiter->findData(QStringLiteral(";")));
    dialog.Reparse();
    EXPECT_FALSE(dialog.importResult()->ok());
    EXPECT_TRUE(dialog.statusLabel()->text().startsWith(QStringLiteral("Datei \"labor_tage.txt\": Zeile ")))
        << dialog.statusLabel()->text().toStdString();
    EXPECT_FALSE(dialog.acceptButton()->isEnabled());
    EXPECT_EQ(dialog.readingsModel()->rowCount(), 0);
    EXPECT_TRUE(dialog.chart()->chart()->series().isEmpty());
    EXPECT_EQ(delimiter->itemText(0), QStringLiteral("automatisch: Tabulator"));

    // Back to the detection: as at first, but for the chosen column.
    delimiter->setCurrentIndex(0);
    dialog.accept();
    dialog.waitForImport();  // "Übernehmen" takes the import once it is done
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.importResult()->probes.size(), 1u);
}

// A changed setting is imported off the GUI thread: meanwhile the dialog shows that it is busy and
// takes nothing, "Übernehmen" waits for it, and "Abbrechen" stops it.
TEST(ImportDialogSettings, ImportRunsOffTheGuiThreadAndStops) {
    ImportDialog dialog(Source("labor_tage.txt"));
    EXPECT_TRUE(dialog.busyIndicator()->isHidden());
    auto* oxygen = Find<QComboBox>(dialog, "cbOxygenColumn");
    oxygen->setCurrentIndex(oxygen->findText(QStringLiteral("3: DO2")));
    dialog.accept();
    EXPECT_TRUE(dialog.importRunning());
    EXPECT_FALSE(dialog.busyIndicator()->isHidden());
    EXPECT_FALSE(dialog.acceptButton()->isEnabled());
    EXPECT_TRUE(dialog.statusLabel()->text().startsWith(QStringLiteral("Wird eingelesen")));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.reject();
    EXPECT_FALSE(dialog.importRunning());
    QTest::qWait(50);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(ImportDialogSettings, ErrorsThatSettingsMendStayInTheDialog) {
    // Times that go back: the message names the file and the line; "Übernehmen" takes nothing.
    ImportDialog dialog(Source("zeit_zurueck.csv"));
    EXPECT_EQ(dialog.statusLabel()->text().toStdString(),
              "Datei \"zeit_zurueck.csv\": " + MessageText(dialog.importResult()->error()));
    EXPECT_TRUE(
        dialog.statusLabel()->text().startsWith(QStringLiteral("Datei \"zeit_zurueck.csv\": Zeile 6:")));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // The way out that the message names: a Messtakt in place of the times.
    Find<QLineEdit>(dialog, "edInterval")->setText(QStringLiteral("5"));
    dialog.Reparse();
    EXPECT_TRUE(dialog.importResult()->ok()) << dialog.statusLabel()->text().toStdString();
    EXPECT_TRUE(dialog.acceptButton()->isEnabled());
}

// Serial numbers of a hand-held meter's export begin with "<" or ">" where the meter marks them.
TEST(ImportDialogNames, ProbeNamesWithMarkupCharactersStandAsWritten) {
    QString text = QString::fromStdString(Source("handheld.csv").bytes);
    text.replace(QStringLiteral("171200001"), QStringLiteral("<171262512034"));
    text.replace(QStringLiteral("171200002"), QStringLiteral(">17 & x"));
    ImportDialog dialog(ClipboardImportSource(text));
    ASSERT_TRUE(dialog.importResult()->ok()) << MessageText(dialog.importResult()->error());
    ASSERT_EQ(dialog.importResult()->probes.size(), 2u);
    dialog.show();
    QApplication::processEvents();  // the chart lays out its legend when the event loop turns

    const QStringList drawn = DrawnChartTexts(*dialog.chart()->chart());
    EXPECT_TRUE(drawn.contains(QStringLiteral("<171262512034"))) << drawn.join(" | ").toStdString();
    EXPECT_TRUE(drawn.contains(QStringLiteral(">17 & x"))) << drawn.join(" | ").toStdString();
    EXPECT_EQ(Cell(*dialog.readingsModel(), 0, ReadingsTableModel::ProbeColumn),
              QStringLiteral("<171262512034"));
    EXPECT_EQ(dialog.statusLabel()->textFormat(), Qt::PlainText);
}

// ---- Pasted tables ---------------------------------------------------------------------------------

// An export copied from an old disk may be named in Latin-1 bytes; it is read by its name's bytes.
TEST(ImportSource, FileNamedInBytesThatAreNotUtf8IsRead) {
    ScratchDir scratch;
    const std::filesystem::path copy = scratch / "M\xe4rz.csv";
    std::filesystem::copy_file(Fixture("handheld.csv").toStdString(), copy);
    const Outcome<ImportSource> read =
        ReadImportSource(FileNameFromBytes(QByteArray::fromStdString(copy.string())));
    ASSERT_TRUE(read.ok()) << MessageText(read.error());
    const ImportSource& source = *read;
    EXPECT_EQ(source.caption, QStringLiteral("M\uFFFDrz.csv"));
    EXPECT_EQ(source.bytes, Source("handheld.csv").bytes);
}

TEST(ImportClipboard, SeveralColumnsAreATable) {
    const struct {
        const char* text;
        bool table;
    } cases[] = {
        {"7,5\n7,6\n7,9\n8,1\n8,3\n8,4\n", false},                  // one column, decimal comma
        {"0.40\n0.74\n1.06\n1.37\n1.67\n1.96\n", false},            // one column, decimal point
        {"0\t7,5\n60\t7,6\n120\t7,9\n180\t8,1\n240\t8,3\n", true},  // time and value from a spreadsheet
        {"Zeit;O2\n0;7,5\n60;7,6\n120;7,9\n180;8,1\n240;8,3\n", true},
        {"7,5\n7,6\n", false},  // two lines of it
        {"7,5", false},
        {"0,40;0,5\n0,74;1\n", true},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasSeveralColumns(QString::fromUtf8(c.text)), c.table) << c.text;
}

TEST(ImportClipboard, ATableFromTheClipboardIsImported) {
    ImportDialog dialog(
        ClipboardImportSource(QStringLiteral("Zeit [s]\tO2 [mg/l]\n0\t0,40\n20\t0,74\n40\t1,06\n"
                                             "60\t1,37\n80\t1,67\n100\t1,96\n")));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Importieren - Zwischenablage"));
    const ImportResult& r = *dialog.importResult();
    ASSERT_TRUE(r.ok()) << MessageText(r.error());
    ASSERT_EQ(r.probes.size(), 1u);
    EXPECT_EQ(r.probes[0].interval, 20);
    EXPECT_EQ(r.probes[0].values[5], 1.96);
    EXPECT_EQ(r.plant, "");
    // Values with the decimals that meters write, times to the millisecond.
    EXPECT_EQ(Cell(*dialog.readingsModel(), 0, ReadingsTableModel::ValueColumn), QStringLiteral("0,40"));
    EXPECT_EQ(Cell(*dialog.readingsModel(), 1, ReadingsTableModel::TimeColumn), QStringLiteral("20,000"));
}

// ---- What an accepted import becomes -----------------------------------------------------------------

TEST(ImportTarget, OneProbeThatTheTableHoldsGivesADocument) {
    ImportSettings none;
    ImportSettings everyTwoAndAHalfSeconds;
    everyTwoAndAHalfSeconds.interval = 2.5;
    const struct {
        const char* file;
        ImportSettings settings;
        ImportTarget target;
    } cases[] = {
        {"spalte_mit_zeit.txt", none, ImportTarget::SingleProbeDocument},       // every 20 s
        {"logger_us.csv", none, ImportTarget::SingleProbeDocument},             // every 10 s, one gap
        {"labor_sekunden.txt", none, ImportTarget::Test},                       // 10.5 s: between two rows
        {"spalte_ohne_kopf.txt", everyTwoAndAHalfSeconds, ImportTarget::Test},  // no whole seconds
        {"speicher_de_cp1252.csv", none, ImportTarget::Test},                   // two probes
    };
    for (const auto& c : cases) {
        const ImportResult r = ImportFile(Fixture(c.file).toStdString(), c.settings);
        ASSERT_TRUE(r.ok()) << c.file << ": " << MessageText(r.error());
        EXPECT_EQ(TargetOf(r), c.target) << c.file;
    }
}

TEST(ImportTarget, TheDocumentHoldsWholeSecondsInItsRows) {
    TDaten d;
    d.Interv = 10;
    d.AnzWert = 3;
    d.T[1] = 0, d.T[2] = 10, d.T[3] = 40;  // a gap is an empty row
    EXPECT_TRUE(SingleProbeDocumentHolds(d));
    d.T[3] = 990;  // row 100
    EXPECT_TRUE(SingleProbeDocumentHolds(d));
    d.T[3] = 1000;  // row 101: none
    EXPECT_FALSE(SingleProbeDocumentHolds(d));
    d.T[3] = 40.001;
    EXPECT_FALSE(SingleProbeDocumentHolds(d));
    d.T[3] = 40;
    d.Interv = 0.5;
    EXPECT_FALSE(SingleProbeDocumentHolds(d));

    // 101 readings are a test, 100 a document.
    ImportResult r;
    r.probes.resize(1);
    ImportedProbe& p = r.probes[0];
    for (int j = 0; j < 101; ++j) {
        p.times.push_back(j * 5.0);
        p.values.push_back(1 + j * 0.01);
        p.lines.push_back(j + 1);
    }
    p.interval = 5;
    p.to = 101;
    EXPECT_EQ(TargetOf(r), ImportTarget::Test);
    p.times.pop_back(), p.values.pop_back(), p.lines.pop_back();
    p.to = 100;
    EXPECT_EQ(TargetOf(r), ImportTarget::SingleProbeDocument);
}

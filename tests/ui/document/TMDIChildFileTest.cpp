// Opening and saving a document.
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <filesystem>
#include <set>

#include "DocumentTestSupport.h"
#include "ModifiedFlag.h"
#include "NativeFileNames.h"
#include "ScratchDir.h"
#include "VyrFile.h"

namespace {

// Builds VYR files in a temporary folder and reads files back as raw bytes for byte-wise
// comparison.
class FileTest : public DocumentTest {
  protected:
    // A version-5 file of n values a minute apart, with the stored range anf … ende and the stored
    // kLa (the other stored results 0).
    QString writeVyr(const QString& name, int n, int anf, int ende, double kLa = 0) {
        // Header lines in the fixed widths the reader expects, ending with the value count n
        // right-aligned in four columns.
        QStringList lines = {
            "VYR5",   "Becken 1", " 3",     "29.05.2019", "  12.3", "  1500", "   850",
            " 22.50", "  4.80",   "   900", "-1.000",     "S1",     "    60", QString::asprintf("%4d", n)};
        // Each value line holds the time j*60, then a curve rising from 0.5 towards 9, then two
        // zero columns. For j = 0 this gives "     0  0.50  0.00  0.00", shown as "0,5" in cell 1.
        for (int j = 0; j < n; ++j)
            lines.append(
                QString::asprintf("%6.0f%6.2f%6.2f%6.2f", j * 60.0, 9 - 8.5 * std::exp(-0.08 * j), 0.0, 0.0));
        // The trailer holds a flag of 0, the range anf and ende in three columns each, three zero
        // results, the stored kLa in "%6.2f", and a final zero.
        lines += {"  0",
                  QString::asprintf("%3d", anf),
                  QString::asprintf("%3d", ende),
                  "  0.00",
                  "  0.00",
                  "  0.00",
                  QString::asprintf("%6.2f", kLa),
                  "   0.0"};
        // Every line, the last one included, ends in CR LF.
        return writeText(name, lines.join("\r\n") + "\r\n");
    }
    QString writeText(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // toLatin1 writes each character as one byte.
    QString writeText(const QString& name, const QString& text) { return writeText(name, text.toLatin1()); }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        // A missing or unreadable file gives an empty array, which then fails the comparison it
        // feeds.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(FileTest, ReadingShowsTheTestUnderItsName) {
    const QString path = writeVyr("becken.vyr", 40, 1, 40);
    // All 40 values fit, so FileFlag stays false, iMax is 39 and edBis shows 40.
    ASSERT_TRUE(child->ReadFile(path));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(ShownCaption(*child), path);
    EXPECT_EQ(child->FileId(), path);
    EXPECT_FALSE(child->InputModified());
    EXPECT_FALSE(child->FileFlag());
    EXPECT_EQ(child->Daten.AnzWert, 40);
    EXPECT_EQ(find<QLineEdit>("edKennung")->text(), "Becken 1");
    EXPECT_EQ(floatField("edVolumen")->Value(), 1500);
    EXPECT_EQ(floatField("edVolumen")->text(), "1500");
    EXPECT_EQ(floatField("edCS")->Value(), -1);
    EXPECT_EQ(cell(1), "0,5");
    // Cells show the stored two decimals with the German comma.
    EXPECT_EQ(cell(40), QLocale().toString(9 - 8.5 * std::exp(-0.08 * 39), 'f', 2));
    EXPECT_EQ(child->iMax(), 39);
    EXPECT_EQ(spin("edBis")->value(), 40);
    showResult();
    // The stored range 1 to 40 yields a result once the result is shown.
    EXPECT_TRUE(child->Daten.E.Flag);
}

// Opening a file and saving it at once changes no byte, its validity line included.
TEST_F(FileTest, AnOpenedFileSavedAtOnceKeepsEveryByte) {
    // Each example file is copied into the temporary folder first, so saving never touches the
    // file under VYR_SOURCE_DIR.
    for (const char* name : {"becken1.vyr", "entgasung.vyr", "grossbuettel.vyr", "hinweise.vyr"}) {
        SCOPED_TRACE(name);
        const QByteArray original = contents(QStringLiteral(VYR_SOURCE_DIR "/examples/") + name);
        const QString path = writeText(QString::fromLatin1(name), original);
        ASSERT_TRUE(child->ReadFile(path));
        EXPECT_FALSE(child->InputModified());
        ASSERT_TRUE(child->WriteFile(path));
        // Split on '\n' alone, so every line keeps its '\r' and a change of line endings would
        // fail too.
        const QList<QByteArray> saved = contents(path).split('\n');
        const QList<QByteArray> lines = original.split('\n');
        ASSERT_EQ(saved.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_EQ(saved[i], lines[i]) << "line " << i + 1;
    }
}

struct BadFile {
    const char* name;
    const char* content;  // nullptr: the file does not exist
    const char* message;
};

class BadFileTest : public FileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, LeavesTheWindowAndTheRecordAsTheyWere) {
    // Builds an unsaved state with a result, so the test can show that a failed read changes none
    // of it.
    child->setFileId("Noname1");
    find<QLineEdit>("edKennung")->setText("Becken Nord");
    enterSeries({"7,5", "7,6"});
    showResult();
    // A copy of the record, compared field by field after the failed read.
    const TDaten before = child->Daten;
    const QString path = GetParam().content ? writeText("bad.vyr", QByteArray(GetParam().content))
                                            : dir.filePath("missing.vyr");
    EXPECT_FALSE(child->ReadFile(path));
    EXPECT_EQ(dialogs.errors(), QStringList{QString::fromUtf8(GetParam().message)});
    // The title keeps the old name with Qt's [*] placeholder for the modified marker.
    EXPECT_EQ(child->windowTitle(), "Noname1[*]");
    EXPECT_EQ(find<QLineEdit>("edKennung")->text(), "Becken Nord");
    EXPECT_EQ(cell(2), "7,6");
    EXPECT_EQ(child->Daten.Kennung.str(), before.Kennung.str());
    EXPECT_EQ(child->Daten.AnzWert, before.AnzWert);
    EXPECT_EQ(child->Daten.C, before.C);
    EXPECT_EQ(child->Daten.E.kLa, before.E.kLa);
    EXPECT_FALSE(child->FileFlag());
}

// The cases are a missing file, a wrong first line, an empty file, and a VYR5 header whose fifth
// line writes a number with a comma. Each case has its own message.
INSTANTIATE_TEST_SUITE_P(
    Reader, BadFileTest,
    ::testing::Values(BadFile{"Missing", nullptr, "Datei nicht gefunden."},
                      BadFile{"NotVyr", "Hello\r\n", "Datei ist keine VYR-Datei."},
                      BadFile{"Empty", "", "Datei ist keine VYR-Datei."},
                      BadFile{"UnreadableNumber", "VYR5\r\nX\r\n 1\r\n01.01.2020\r\n12,3\r\n",
                              "Fehler beim Lesen der Datei."}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

struct DamagedFile {
    const char* name;
    const char* content;
    int values;  // shown in the table
};

class DamagedFileTest : public FileTest, public ::testing::WithParamInterface<DamagedFile> {};

// Read as always, but said once and marked modified, so that saving it back is a conscious act.
TEST_P(DamagedFileTest, OpensWithOneMessageAndMarkedModified) {
    const QString path = writeText("damaged.vyr", QByteArray(GetParam().content));
    // ReadFile still succeeds: the message names the path, and the window takes the file's name
    // but stays modified.
    ASSERT_TRUE(child->ReadFile(path));
    EXPECT_EQ(
        dialogs.errors(),
        QStringList{QStringLiteral("Die Datei \"%1\" ist unvollständig oder beschädigt. Angezeigt wird, was "
                                   "gelesen werden konnte; bitte prüfen Sie die Werte, bevor Sie speichern.")
                        .arg(path)});
    EXPECT_EQ(child->FileId(), path);
    EXPECT_TRUE(child->InputModified());
    EXPECT_EQ(child->Daten.AnzWert, GetParam().values);
}

// EndsInTheValues declares 5 values but holds two value lines and no trailer, yet 5 are shown.
// CountBelowZero declares -1 and shows 100.
INSTANTIATE_TEST_SUITE_P(
    Reader, DamagedFileTest,
    ::testing::Values(
        DamagedFile{
            "EndsInTheValues",
            "VYR5\r\nTest\r\n 1\r\n29.05.2019\r\n  12.3\r\n  1500\r\n   850\r\n 22.50\r\n  4.80\r\n   "
            "900\r\n-1.000\r\nS1\r\n    60\r\n   5\r\n     0  1.00  0.50  0.00\r\n    60  2.00  1.50  "
            "0.01\r\n",
            5},
        DamagedFile{
            "CountBelowZero",
            "VYR5\r\nTest\r\n 1\r\n29.05.2019\r\n  12.3\r\n  1500\r\n   850\r\n 22.50\r\n  4.80\r\n   "
            "900\r\n-1.000\r\nS1\r\n    60\r\n  -1\r\n     0  1.00  0.50  0.00\r\n  0\r\n  1\r\n  1\r\n",
            100}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

TEST_F(FileTest, SavingAThinnedSeriesOverItsFileWarnsFirst) {
    // 250 values exceed the 100 named in the warning, so the series is thinned. Keeping every
    // third value leaves 84 values (0, 3 … 249), and the interval grows from 60 to 180.
    const QString longFile = writeVyr("long.vyr", 250, 10, 240);
    ASSERT_TRUE(child->ReadFile(longFile));
    EXPECT_TRUE(child->FileFlag());
    EXPECT_EQ(child->nMax(), 250);
    EXPECT_EQ(child->Daten.AnzWert, 84);
    EXPECT_EQ(spin("edInterv")->value(), 180);
    const QByteArray before = contents(longFile);

    // The scripted confirmation answers no, so the save is dropped and the file's bytes and name
    // stay.
    dialogs.confirmAnswers = {false};
    child->WriteFile(longFile);
    // The count appears with two blanks before it, as the window formats it.
    const QString warning = QString::fromUtf8(
        "Die Ursprungsdatei enthält  250 Werte, diese Programmversion kann aber nur 100 Werte verarbeiten. "
        "Um Datenverlust zu vermeiden, sollten Sie diese Aktion abbrechen und einen anderen Dateinamen "
        "wählen. "
        "Mit \"OK\" wird die vorhandene Datei überschrieben!");
    EXPECT_EQ(dialogs.confirmations(), QStringList{warning});
    EXPECT_EQ(contents(longFile), before);
    EXPECT_EQ(child->FileId(), longFile);

    // A new name that does not exist yet: no warning; saving over it later warns again.
    dialogs.clear();
    const QString copy = dir.filePath("short.vyr");
    // A name that does not exist yet is written without asking and adopted. The next save over it
    // warns again, because the window still holds a thinned series.
    child->WriteFile(copy);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(child->FileId(), copy);
    EXPECT_FALSE(child->InputModified());
    child->WriteFile(copy);
    EXPECT_EQ(dialogs.confirmations(), QStringList{warning});
}

TEST_F(FileTest, FailedSaveKeepsNameAndModifiedFlag) {
    child->setFileId("Noname1");
    QTest::keyClicks(find<QLineEdit>("edKennung"), "A");
    // The folder does not exist, so opening fails; the name and the modified flag stay.
    child->WriteFile(dir.filePath("no/such/folder/x.vyr"));
    EXPECT_EQ(dialogs.errors(), QStringList{QString::fromUtf8("Fehler beim Öffnen der Datei.")});
    EXPECT_EQ(child->FileId(), "Noname1");
    EXPECT_TRUE(child->InputModified());
}

// A folder copied from an old disk holds names in Latin-1: the window opens the file by its bytes, warns
// before saving over it, and saves under a new such name without creating any other name.
TEST_F(FileTest, NameThatIsNotUtf8OpensAndSavesByItsBytes) {
    ScratchDir scratch;
    // The name holds a byte that is not valid UTF-8; FileNameFromBytes makes from the raw bytes
    // the QString the window uses.
    const std::filesystem::path latin1 = scratch / "M\xe4rz.vyr";
    std::filesystem::copy_file(writeVyr("long.vyr", 250, 10, 240).toStdString(), latin1);
    const QString name = FileNameFromBytes(QByteArray::fromStdString(latin1.string()));

    ASSERT_TRUE(child->ReadFile(name));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(child->FileId(), name);
    EXPECT_EQ(ShownCaption(*child),
              QString::fromStdString(scratch.path().string()) + QStringLiteral("/M\uFFFDrz.vyr"));
    EXPECT_TRUE(child->FileFlag());

    // The file exists under its name, so saving over the thinned series warns.
    dialogs.confirmAnswers = {false};
    // The warning proves the existing file was found under its byte name.
    child->WriteFile(name);
    EXPECT_EQ(dialogs.confirmations().size(), 1);

    dialogs.clear();
    const std::filesystem::path copy = scratch / "Kopie \xe4\xfc.vyr";
    const QString copyName = FileNameFromBytes(QByteArray::fromStdString(copy.string()));
    child->WriteFile(copyName);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(child->FileId(), copyName);
    // Listing the raw names shows that the save created exactly the intended new name and no
    // decoded variant.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"M\xe4rz.vyr", "Kopie \xe4\xfc.vyr"}));

    TMDIChild second;
    ASSERT_TRUE(second.ReadFile(copyName));
    EXPECT_EQ(second.Daten.AnzWert, child->Daten.AnzWert);
    EXPECT_EQ(second.findChild<QLineEdit*>("edKennung")->text(), "Becken 1");
}

TEST_F(FileTest, SavedTestReadsBackIntoANewWindow) {
    // Non-ASCII letters check the text encoding of the file, and an empty edCS stores the missing
    // value.
    find<QLineEdit>("edKennung")->setText(QString::fromUtf8("Kläranlage Süd"));
    find<QLineEdit>("edMessBez")->setText("S2");
    spin("edVersNr")->setValue(4);
    find<QDateEdit>("edDatum")->setDate(QDate(2019, 5, 29));
    typeAndEnter("edVolumen", "1500");
    typeAndEnter("edTemp", "12,3");
    typeAndEnter("edCS", "");
    enterSeries(ModelSeries(30));
    showResult();
    const QString path = dir.filePath("round.vyr");
    child->WriteFile(path);
    ASSERT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(child->InputModified());

    TMDIChild second;
    ASSERT_TRUE(second.ReadFile(path));
    EXPECT_EQ(second.findChild<QLineEdit*>("edKennung")->text(), QString::fromUtf8("Kläranlage Süd"));
    EXPECT_EQ(second.findChild<QLineEdit*>("edMessBez")->text(), "S2");
    EXPECT_EQ(second.findChild<QSpinBox*>("edVersNr")->value(), 4);
    EXPECT_EQ(second.findChild<QDateEdit*>("edDatum")->text(), "29.05.2019");
    EXPECT_EQ(second.findChild<TEditFloat*>("edTemp")->text(), "12,3");
    EXPECT_EQ(second.findChild<TEditFloat*>("edCS")->Value(), -1);
    EXPECT_EQ(second.Daten.AnzWert, 30);
    EXPECT_EQ(second.findChild<QSpinBox*>("edBis")->value(), 30);
    // The tolerance allows for kLa being stored with two decimals.
    EXPECT_NEAR(second.Daten.E.kLa, child->Daten.E.kLa, 0.006);
}

// What is saved is what the result page shows: a range without result is stored as such (flag 0,
// every result value 0), not with the values of the range before.
TEST_F(FileTest, ARangeWithoutResultIsSavedWithoutResult) {
    ASSERT_TRUE(child->ReadFile(writeVyr("becken.vyr", 40, 1, 40)));
    showResult();
    ASSERT_TRUE(child->Daten.E.Flag);
    // Narrowing the range to 1 to 5 leaves too few values for a result, so the flag and every
    // stored result must be 0.
    spin("edBis")->setValue(5);
    const QString path = dir.filePath("kurz.vyr");
    child->WriteFile(path);
    ASSERT_TRUE(dialogs.messages.isEmpty());

    const QByteArray bytes = contents(path);
    const QList<QByteArray> lines = bytes.split('\n');
    // 14 header lines plus 40 value lines put the flag at index 54, followed by anf and ende.
    ASSERT_GT(lines.size(), 57);
    EXPECT_EQ(lines[54], "  0\r");  // the flag, after the 40 value lines
    EXPECT_EQ(lines[55], "  1\r");
    EXPECT_EQ(lines[56], "  5\r");
    TDaten back;
    // ReadVyr parses the saved bytes directly, without a window, to check the stored results.
    const VyrReadResult read = ReadVyr(bytes.toStdString(), back);
    EXPECT_EQ(read.stored.kLa, 0);
    EXPECT_EQ(read.stored.c0, 0);
    EXPECT_EQ(read.stored.cx, 0);
    EXPECT_EQ(read.stored.EE, 0);
    EXPECT_EQ(read.stored.OC, 0);
    // back.E.F[1] through [40] must all read 0 as well.
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(back.E.F[i], 0) << i;
}

// A file whose stored range gives no result: its stored values are no result of that range, so the
// window shows none and its reports get none, but the reason.
TEST_F(FileTest, AStoredRangeWithoutResultIsShownAndReportedWithoutOne) {
    // The stored kLa of 5.45 belongs to a range 1 to 5 that gives no result, so the window shows 0
    // yet stays unmodified.
    ASSERT_TRUE(child->ReadFile(writeVyr("kurz.vyr", 40, 1, 5, 5.45)));
    EXPECT_EQ(child->Daten.E.kLa, 0);
    EXPECT_FALSE(child->InputModified());
    showResult();
    EXPECT_EQ(label("vl01"), "-");
    EXPECT_EQ(find<QPlainTextEdit>("Kommentar")->toPlainText(),
              "Kein Ergebnis: der Bereich braucht mindestens 6 Werte !");

    std::optional<ReportInput> reported;
    // The runner only records its input and reports success, so no real report is produced.
    child->setReportRunner([&](const ReportInput& input, ReportKind, bool) {
        reported = input;
        return true;
    });
    // The report gets no result and no quality, only the reason as its one note.
    child->GrafikDrucken(true);
    ASSERT_TRUE(reported);
    EXPECT_FALSE(reported->record.E.Flag);
    EXPECT_EQ(reported->record.E.kLa, 0);
    EXPECT_FALSE(reported->evaluation.quality);
    EXPECT_EQ(reported->notes,
              std::vector<std::string>{"Kein Ergebnis: der Bereich braucht mindestens 6 Werte !"});
}

// An imported test holds no test number and, unless its logger file had one, no date: the strip
// shows them empty, and the file stores them as the record holds them.
TEST_F(FileTest, EmptyTestNumberAndDateAreShownAndStoredEmpty) {
    // A record as an import gives it: an empty test number and an empty date.
    TDaten d;
    d.Kennung = "Logger";
    d.VersNr = "";
    d.Datum = "";
    d.Interv = 60;
    d.AnzWert = 3;
    for (int i = 1; i <= 3; ++i)
        d.T[i] = (i - 1) * 60.0, d.C[i] = i;
    child->ShowNewRecord(d);
    auto* date = find<QDateEdit>("edDatum");
    EXPECT_EQ(spin("edVersNr")->text(), "");
    EXPECT_EQ(date->text().trimmed(), "");
    const QString path = dir.filePath("import.vyr");
    child->WriteFile(path);
    QList<QByteArray> lines = contents(path).split('\n');
    ASSERT_GT(lines.size(), 4);
    // Empty texts are written as blanks of their field widths: two for the number, ten for the
    // date.
    EXPECT_EQ(lines[2], "  \r");  // the texts are written right-aligned in their widths
    EXPECT_EQ(lines[3], "          \r");

    // A date read from the logger file is shown and stored; so is a date text that is no date.
    for (const char* text : {"29.05.2019", "Mai 2019"}) {
        d.Datum = text;
        child->ShowNewRecord(d);
        // The shown text is empty exactly when the date edit sits at its minimum date; either way
        // the file stores the record's text.
        EXPECT_EQ(date->text().trimmed(), date->date() == date->minimumDate() ? "" : text);
        child->WriteFile(path);
        EXPECT_EQ(contents(path).split('\n')[3].trimmed(), QByteArray(text));
    }

    // The user types a number and a date into the empty fields, and empties them again.
    d.Datum = "";
    child->ShowNewRecord(d);
    spin("edVersNr")->setFocus();
    QTest::keyClicks(spin("edVersNr"), "7");
    date->setFocus();
    QTest::keyClicks(date, "29052019");  // each section moves on when it is full
    // Tab leaves the date edit and commits the typed date.
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(date->date(), QDate(2019, 5, 29));
    child->WriteFile(path);
    lines = contents(path).split('\n');
    EXPECT_EQ(lines[2], " 7\r");
    EXPECT_EQ(lines[3], "29.05.2019\r");
    date->setFocus();
    // Selecting all of the date edit's inner line edit and pressing Delete empties it.
    date->findChild<QLineEdit*>()->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    spin("edVersNr")->setFocus();
    spin("edVersNr")->selectAll();
    QTest::keyClick(spin("edVersNr"), Qt::Key_Delete);
    // Moving focus to the date commits the emptied spin box.
    date->setFocus();
    EXPECT_EQ(spin("edVersNr")->text(), "");
    child->WriteFile(path);
    lines = contents(path).split('\n');
    EXPECT_EQ(lines[2], "  \r");
    // Both fields are back to blanks of their widths.
    EXPECT_EQ(lines[3], "          \r");
}

}  // namespace

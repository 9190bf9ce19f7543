// Opening and saving a document.
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <filesystem>
#include <set>

#include "DocumentTestSupport.h"
#include "ModifiedFlag.h"
#include "NativeFileNames.h"
#include "ScratchDir.h"

namespace {

class FileTest : public DocumentTest {
  protected:
    // A version-5 file of n values a minute apart, with the stored range anf … ende.
    QString writeVyr(const QString& name, int n, int anf, int ende) {
        QStringList lines = {
            "VYR5",   "Becken 1", " 3",     "29.05.2019", "  12.3", "  1500", "   850",
            " 22.50", "  4.80",   "   900", "-1.000",     "S1",     "    60", QString::asprintf("%4d", n)};
        for (int j = 0; j < n; ++j)
            lines.append(
                QString::asprintf("%6.0f%6.2f%6.2f%6.2f", j * 60.0, 9 - 8.5 * std::exp(-0.08 * j), 0.0, 0.0));
        lines += {"  0",
                  QString::asprintf("%3d", anf),
                  QString::asprintf("%3d", ende),
                  "  0.00",
                  "  0.00",
                  "  0.00",
                  "  0.00",
                  "   0.0"};
        return writeText(name, lines.join("\r\n") + "\r\n");
    }
    QString writeText(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString writeText(const QString& name, const QString& text) { return writeText(name, text.toLatin1()); }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(FileTest, ReadingShowsTheTestUnderItsName) {
    const QString path = writeVyr("becken.vyr", 40, 1, 40);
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
    EXPECT_EQ(cell(40), QLocale().toString(9 - 8.5 * std::exp(-0.08 * 39), 'f', 2));
    EXPECT_EQ(child->iMax(), 39);
    EXPECT_EQ(spin("edBis")->value(), 40);
    showResult();
    EXPECT_TRUE(child->Daten.E.Flag);
}

struct BadFile {
    const char* name;
    const char* content;  // nullptr: the file does not exist
    const char* message;
};

class BadFileTest : public FileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, LeavesTheWindowAndTheRecordAsTheyWere) {
    child->setFileId("Noname1");
    find<QLineEdit>("edKennung")->setText("Becken Nord");
    enterSeries({"7,5", "7,6"});
    showResult();
    const TDaten before = child->Daten;
    const QString path = GetParam().content ? writeText("bad.vyr", QByteArray(GetParam().content))
                                            : dir.filePath("missing.vyr");
    EXPECT_FALSE(child->ReadFile(path));
    EXPECT_EQ(dialogs.errors(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_EQ(child->windowTitle(), "Noname1[*]");
    EXPECT_EQ(find<QLineEdit>("edKennung")->text(), "Becken Nord");
    EXPECT_EQ(cell(2), "7,6");
    EXPECT_EQ(child->Daten.Kennung.str(), before.Kennung.str());
    EXPECT_EQ(child->Daten.AnzWert, before.AnzWert);
    EXPECT_EQ(child->Daten.C, before.C);
    EXPECT_EQ(child->Daten.E.kLa, before.E.kLa);
    EXPECT_FALSE(child->FileFlag());
}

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
    const QString longFile = writeVyr("long.vyr", 250, 10, 240);
    ASSERT_TRUE(child->ReadFile(longFile));
    EXPECT_TRUE(child->FileFlag());
    EXPECT_EQ(child->nMax(), 250);
    EXPECT_EQ(child->Daten.AnzWert, 84);
    EXPECT_EQ(spin("edInterv")->value(), 180);
    const QByteArray before = contents(longFile);

    dialogs.confirmAnswers = {false};
    child->WriteFile(longFile);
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
    child->WriteFile(dir.filePath("no/such/folder/x.vyr"));
    EXPECT_EQ(dialogs.errors(), QStringList{QString::fromUtf8("Fehler beim Öffnen der Datei.")});
    EXPECT_EQ(child->FileId(), "Noname1");
    EXPECT_TRUE(child->InputModified());
}

// A folder copied from an old disk holds names in Latin-1: the window opens the file by its bytes, warns
// before saving over it, and saves under a new such name without creating any other name.
TEST_F(FileTest, NameThatIsNotUtf8OpensAndSavesByItsBytes) {
    ScratchDir scratch;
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
    child->WriteFile(name);
    EXPECT_EQ(dialogs.confirmations().size(), 1);

    dialogs.clear();
    const std::filesystem::path copy = scratch / "Kopie \xe4\xfc.vyr";
    const QString copyName = FileNameFromBytes(QByteArray::fromStdString(copy.string()));
    child->WriteFile(copyName);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(child->FileId(), copyName);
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
    EXPECT_NEAR(second.Daten.E.kLa, child->Daten.E.kLa, 0.006);
}

}  // namespace

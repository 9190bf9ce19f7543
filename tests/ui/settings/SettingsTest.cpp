// Folders, the settings file beside the program, the recent-files list and the stored frame rectangle.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "AppFolders.h"
#include "FrameRectStore.h"
#include "IniFile.h"
#include "NativeFileNames.h"
#include "RecentFiles.h"

namespace {

// The ASSERT ends only this helper, not the calling test, so a failed open shows up later as a
// wrong read. Truncate makes a rewrite leave exactly the given bytes.
void writeText(const QString& fileName, const QByteArray& text) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A file that cannot be opened reads as an empty string, so a missing file compares the same as an
// empty one.
QString readText(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

// dataPath and dataDir are the expected results of DataPath() and DataDir() for one case.
struct FolderCase {
    const char* name;
    const char* documents;     // the user's documents folder
    const char* settingsFile;  // contents of vyr.ini beside the program, nullptr: no such file
    const char* dataPath;
    const char* dataDir;
};

class AppFoldersTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(AppFoldersTest, ResolvesDataFolder) {
    const FolderCase& c = GetParam();
    // The file vyr is never created. Only its path goes to resolve, and vyr.ini is written into
    // the same folder when the case has settings text.
    QTemporaryDir program;
    const QString programFile = program.filePath(QStringLiteral("vyr"));
    if (c.settingsFile) writeText(program.filePath(QStringLiteral("vyr.ini")), c.settingsFile);

    const AppFolders folders = AppFolders::resolve(programFile, QString::fromUtf8(c.documents));
    // The program's folder comes back with a trailing '/', whatever the data cases give.
    EXPECT_EQ(folders.ProgramPath(), program.path() + u'/');
    EXPECT_EQ(folders.DataPath(), QString::fromUtf8(c.dataPath));
    EXPECT_EQ(folders.DataDir(), QString::fromUtf8(c.dataDir));
}

// The cases fix several rules. DataPath adds '/' to the documents folder and DataDir drops it. An
// empty or blank documents folder gives "n/a". A Path key in a [Data] section beside the program
// wins, with CRLF line ends, any letter case and spaces around '=' allowed. The value is kept
// literally: no '/' is added, and a trailing backslash is not stripped. A key of another name, or
// Path in another section, is ignored.
INSTANTIATE_TEST_SUITE_P(
    Folders, AppFoldersTest,
    ::testing::Values(FolderCase{"DocumentsFolder", "/home/a/Dokumente", nullptr, "/home/a/Dokumente/",
                                 "/home/a/Dokumente"},
                      FolderCase{"DocumentsWithDelimiter", "/home/a/Dokumente/", nullptr,
                                 "/home/a/Dokumente/", "/home/a/Dokumente"},
                      FolderCase{"UnknownDocuments", "", nullptr, "n/a/", "n/a"},
                      FolderCase{"BlankDocuments", "   ", nullptr, "n/a/", "n/a"},
                      FolderCase{"SettingsMoveData", "/home/a/Dokumente",
                                 "[Data]\r\nPath=/mnt/Messungen/\r\n", "/mnt/Messungen/", "/mnt/Messungen"},
                      FolderCase{"SettingsTakenLiterally", "/home/a", "[data]\npath = D:\\Messungen, alt\\\n",
                                 "D:\\Messungen, alt\\", "D:\\Messungen, alt\\"},
                      FolderCase{"SettingsWithoutDelimiter", "/home/a", "[Data]\nPath=/mnt/Messungen\n",
                                 "/mnt/Messungen", "/mnt/Messungen"},
                      FolderCase{"SettingsWithoutKey", "/home/a", "[Data]\nOther=/x/\n[Path]\nPath=/y/\n",
                                 "/home/a/", "/home/a"},
                      FolderCase{"SettingsKeyInOtherSection", "/home/a", "[Other]\nPath=/x/\n", "/home/a/",
                                 "/home/a"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first file quotes its value and the quotes are removed. The second holds the lone byte 0xFC,
// read as Windows-1252 'ü'. Both give the same text.
TEST(IniFileTest, ReadsUtf8AndWindows1252) {
    QTemporaryDir dir;
    const QString utf8 = dir.filePath(QStringLiteral("a.ini"));
    const QString ansi = dir.filePath(QStringLiteral("b.ini"));
    writeText(utf8, "[Data]\nPath=\"/home/J\xc3\xbcrgen/\"\n");
    writeText(ansi, "[Data]\nPath=/home/J\xfcrgen/\n");
    EXPECT_EQ(IniFile(utf8).value("Data", "Path"), QStringLiteral("/home/Jürgen/"));
    EXPECT_EQ(IniFile(ansi).value("Data", "Path"), QStringLiteral("/home/Jürgen/"));
    // A missing file gives the default passed as third argument.
    EXPECT_EQ(IniFile(dir.filePath("missing.ini")).value("Data", "Path", "-"), QStringLiteral("-"));
}

// Names are compared without regard to case, and the first spelling stays. Of eleven adds only the
// newest ten remain, F2 to F11, so F1 is dropped.
TEST(RecentFilesTest, AddKeepsOrderIgnoresDuplicatesAndDropsOldest) {
    RecentFiles recent;
    recent.add("/d/A.vyr");
    recent.add("/d/B.vyr");
    recent.add("/d/a.VYR");  // the same name in other case
    EXPECT_EQ(recent.items(), QStringList({"/d/A.vyr", "/d/B.vyr"}));

    RecentFiles eleven;
    QStringList expected;
    for (int i = 1; i <= 11; ++i) {
        eleven.add(QStringLiteral("/d/F%1.vyr").arg(i));
        if (i > 1) expected.append(QStringLiteral("/d/F%1.vyr").arg(i));
    }
    EXPECT_EQ(eleven.items(), expected);

    // Removal also ignores case, so F5 goes and 9 entries are left.
    eleven.remove("/D/F5.VYR");
    EXPECT_EQ(eleven.items().size(), 9);
    EXPECT_FALSE(eleven.items().contains("/d/F5.vyr"));

    // A name opened again from the list moves to the newest end.
    recent.moveToNewest("/D/a.vyr");
    // The moved entry takes the spelling passed in, "/D/a.vyr", in place of the stored "/d/A.vyr".
    EXPECT_EQ(recent.items(), QStringList({"/d/B.vyr", "/D/a.vyr"}));
}

// Item_1 is missing from the file, and load still keeps Item_0 and Item_2 in key order. The comma
// in a value needs no quotes.
TEST(RecentFilesTest, LoadClosesGapsAndSaveRewritesOnlyFiles) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("VYR.ini"));
    writeText(ini, "[Old]\nKey=1\n[Files]\nItem_0=/d/A.vyr\nItem_2=/d/B, C.vyr\n");

    RecentFiles recent;
    recent.load(ini);
    EXPECT_EQ(recent.items(), QStringList({"/d/A.vyr", "/d/B, C.vyr"}));

    ASSERT_TRUE(recent.save(ini));
    // Save rewrites the whole file: [Old] is gone and the items are renumbered from 0.
    EXPECT_EQ(readText(ini), QStringLiteral("[Files]\nItem_0=/d/A.vyr\nItem_1=/d/B, C.vyr\n"));

    RecentFiles again;
    again.load(ini);
    EXPECT_EQ(again.items(), recent.items());
}

TEST(IniFileTest, ReadsOnlyTheStartOfALargeFileAndNoFifo) {
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("large.ini"));
    QByteArray text = "[Files]\nItem_0=/d/A.vyr\n";
    // Each pass adds 10 bytes, so the loop ends with the size between MaxBytes−10 and MaxBytes−1.
    // The 16-byte Item_1 line then crosses the limit.
    while (text.size() < int(IniFile::MaxBytes) - 10)
        text += "; padding\n";
    // 4 << 20 adds 4 MiB after the limit. None of it should be read.
    text += "Item_1=/d/B.vyr\nItem_2=/d/C.vyr\n" + QByteArray(4 << 20, 'x');
    writeText(large, text);
    const IniFile ini(large);
    EXPECT_EQ(ini.value("Files", "Item_0"), QStringLiteral("/d/A.vyr"));
    // The line cut by the limit and all after it are not read.
    EXPECT_FALSE(ini.contains("Files", "Item_1"));
    EXPECT_FALSE(ini.contains("Files", "Item_2"));

    // A FIFO without a writer, a device and a folder read as empty, at once.
    const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A FIFO with no writer would block a plain read, /dev/zero never ends, and a folder holds no
    // text. All three must give no key.
    for (const QString& name : {fifo, QStringLiteral("/dev/zero"), dir.path()})
        EXPECT_FALSE(IniFile(name).contains("Files", "Item_0")) << name.toStdString();
}

// The list is written as every file of the program: never into a FIFO or a device, never through a
// link that another user planted in a shared folder.
TEST(IniFileTest, WritesNeitherIntoSpecialFilesNorThroughPlantedLinks) {
    QTemporaryDir dir;
    const QList<QPair<QString, QString>> keys = {{QStringLiteral("Item_0"), QStringLiteral("/d/A.vyr")}};
    const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // writeSection returns false for the FIFO.
    EXPECT_FALSE(IniFile::writeSection(fifo, QStringLiteral("Files"), keys));
    // The FIFO is still there and has not been replaced by a regular file.
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());

    const QString ok = dir.filePath(QStringLiteral("VYR.ini"));
    ASSERT_TRUE(IniFile::writeSection(ok, QStringLiteral("Files"), keys));
    EXPECT_EQ(readText(ok), QStringLiteral("[Files]\nItem_0=/d/A.vyr\n"));

    if (geteuid() != 0) return;  // only root may give a link to another user
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    // Mode 01777 lets every user write into the folder with the sticky bit set.
    ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString victim = dir.filePath(QStringLiteral("victim"));
    writeText(victim, "geheim");
    const QString link = shared + QStringLiteral("/VYR.ini");
    ASSERT_TRUE(QFile::link(victim, link));
    // lchown changes the owner of the link itself, not of its target, so the link belongs to a
    // different user.
    ASSERT_EQ(lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    EXPECT_FALSE(IniFile::writeSection(link, QStringLiteral("Files"), keys));
    // The link's target keeps its old contents after the refused write.
    EXPECT_EQ(readText(victim), QStringLiteral("geheim"));
}

// Of the equal names /d/A.vyr and /d/a.vyr, the later one is kept at its later place after B. The
// empty Item_4 is skipped.
TEST(RecentFilesTest, LoadKeepsLaterOfEqualNamesAndEmptyFileGivesEmptyList) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("VYR.ini"));
    writeText(ini, "[Files]\nItem_0=/d/A.vyr\nItem_1=/d/B.vyr\nItem_3=/d/a.vyr\nItem_4=\n");
    RecentFiles recent;
    recent.load(ini);
    EXPECT_EQ(recent.items(), QStringList({"/d/B.vyr", "/d/a.vyr"}));

    // Loading a missing file replaces the list with an empty one rather than keeping the old
    // entries.
    recent.load(dir.filePath(QStringLiteral("missing.ini")));
    EXPECT_TRUE(recent.isEmpty());

    // An empty list still leaves the file with its one section.
    ASSERT_TRUE(recent.save(ini));
    EXPECT_EQ(readText(ini), QStringLiteral("[Files]\n"));
}

TEST(RecentFilesTest, NameThatIsNotUtf8ReadsBackFromTheUtf8File) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("VYR.ini"));
    // The byte 0xE4 is not UTF-8, so this name holds a raw-byte escape.
    const QString latin1 = FileNameFromBytes("/d/M\xe4rz 50%.vyr");
    RecentFiles recent;
    recent.add(latin1);
    recent.add(QStringLiteral("/d/Größe.vyr"));
    ASSERT_TRUE(recent.save(ini));
    // The file stays UTF-8 text (so that it is not taken for Windows-1252); other names stand as they are.
    EXPECT_EQ(readText(ini),
              QStringLiteral("[Files]\nItem_0=file:///d/M%E4rz%2050%25.vyr\nItem_1=/d/Größe.vyr\n"));

    RecentFiles again;
    again.load(ini);
    ASSERT_EQ(again.items().size(), 2);
    // The byte string comes back unchanged from the URL.
    EXPECT_EQ(FileNameBytes(again.items().at(0)), QByteArray("/d/M\xe4rz 50%.vyr"));
    EXPECT_EQ(again.items().at(1), QStringLiteral("/d/Größe.vyr"));
}

TEST(FrameRectStoreTest, SixteenLittleEndianBytes) {
    const QByteArray bytes = FrameRectStore::encode(QRect(QPoint(-8, 20), QSize(800, 600)));
    ASSERT_EQ(bytes.size(), 16);
    EXPECT_EQ(bytes.toHex(), QByteArray("f8ffffff"
                                        "14000000"
                                        "18030000"
                                        "6c020000"));
    EXPECT_EQ(FrameRectStore::decode(bytes), QRect(QPoint(-8, 20), QSize(800, 600)));
    // Decode rejects 15 bytes, 17 bytes and a rectangle of zero width.
    EXPECT_FALSE(FrameRectStore::decode(bytes.left(15)));
    EXPECT_FALSE(FrameRectStore::decode(bytes + '\0'));
    EXPECT_FALSE(FrameRectStore::decode(FrameRectStore::encode(QRect(10, 10, 0, 5))));
}

// A stored place never exceeds the screens: cut to the union of their available areas and moved
// into it; the inner rectangle keeps its border or, when that leaves nothing, is dropped.
TEST(FrameRectStoreTest, PlaceIsClampedToTheScreens) {
    // The union of the screens' available areas is given directly as one rectangle.
    const QRect screens(0, 0, 2560, 1400);  // two screens of 1280 × 1400 side by side
    const struct {
        const char* what;
        FramePlace stored;
        QRect outer;
        std::optional<QRect> inner;
    } cases[] = {
        {"fits",
         {QRect(100, 50, 800, 600), QRect(102, 77, 796, 571), true},
         QRect(100, 50, 800, 600),
         QRect(102, 77, 796, 571)},
        {"100,000 px per side",
         {QRect(0, 0, 100000, 100000), QRect(2, 27, 99996, 99971), false},
         screens,
         QRect(2, 27, 2556, 1371)},
        {"far off every screen",
         {QRect(-50000, 90000, 800, 600), std::nullopt, false},
         QRect(0, 800, 800, 600),
         std::nullopt},
        {"border that leaves nothing",
         {QRect(0, 0, 100000, 100000), QRect(50000, 50000, 10, 10), false},
         screens,
         std::nullopt},
    };
    for (const auto& c : cases) {
        const FramePlace clamped = FrameRectStore::ClampedTo(c.stored, screens);
        EXPECT_EQ(clamped.outer, c.outer) << c.what;
        EXPECT_EQ(clamped.inner, c.inner) << c.what;
        // Clamping never changes the maximized flag.
        EXPECT_EQ(clamped.maximized, c.stored.maximized) << c.what;
    }
    // No screen known: the place stays as stored.
    EXPECT_EQ(FrameRectStore::ClampedTo(cases[1].stored, QRect()).outer, cases[1].stored.outer);

    // Loading applies it.
    FrameRectStore::save(cases[1].stored);
    // load with screens clamps as ClampedTo does, giving the full screens as outer.
    const std::optional<FramePlace> loaded = FrameRectStore::load(screens);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->outer, screens);
    EXPECT_EQ(loaded->inner, cases[1].inner);
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "KQ", "VYR");
    for (const char* key : {"MainFormRect", "MainFormNormalRect", "MainFormMaximized"})
        settings.remove(key);
}

TEST(FrameRectStoreTest, StoredUnderKqVyrAndOtherValuesIgnored) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "KQ", "VYR");
    settings.remove("MainFormRect");
    // sync writes the removal out and reads back other changes, so this object and the store see
    // the same stored values.
    settings.sync();
    // Without MainFormRect, load gives nothing.
    EXPECT_FALSE(FrameRectStore::load());

    FrameRectStore::save({QRect(30, 40, 700, 500), QRect(32, 65, 696, 473), true});
    settings.sync();
    // The outer rectangle is stored as a 16-byte array, the same as encode gives.
    EXPECT_EQ(settings.value("MainFormRect").toByteArray().size(), 16);
    EXPECT_EQ(FrameRectStore::decode(settings.value("MainFormRect").toByteArray()), QRect(30, 40, 700, 500));
    std::optional<FramePlace> place = FrameRectStore::load();
    ASSERT_TRUE(place);
    EXPECT_EQ(place->outer, QRect(30, 40, 700, 500));
    EXPECT_EQ(place->inner, QRect(32, 65, 696, 473));
    EXPECT_TRUE(place->maximized);

    // An outer rectangle written alone (by an older version) leaves the inner one behind.
    settings.setValue("MainFormRect", FrameRectStore::encode(QRect(500, 500, 300, 200)));
    settings.sync();
    place = FrameRectStore::load();
    ASSERT_TRUE(place);
    EXPECT_FALSE(place->inner);

    // Twelve bytes is not a valid length and is rejected.
    settings.setValue("MainFormRect", QByteArray(12, '\1'));
    settings.sync();
    EXPECT_FALSE(FrameRectStore::load());
    // A text value of sixteen characters is rejected as well, so a value of the right length but
    // not stored as bytes does not load.
    settings.setValue("MainFormRect", QStringLiteral("0123456789abcdef"));
    settings.sync();
    EXPECT_FALSE(FrameRectStore::load());
    for (const char* key : {"MainFormRect", "MainFormNormalRect", "MainFormMaximized"})
        settings.remove(key);
}

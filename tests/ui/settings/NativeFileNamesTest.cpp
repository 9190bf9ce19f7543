// File names as the file system's bytes: every byte string comes back unchanged, names that are
// not UTF-8 are shown with U+FFFD, and file URLs and relative names keep the bytes.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "NativeFileNames.h"
#include "ScratchDir.h"

namespace {

struct NameBytes {
    const char* name;
    QByteArray bytes;
    bool utf8;          // the whole string is valid UTF-8
    const char* shown;  // FileNameForDisplay as UTF-8; nullptr: the bytes themselves if UTF-8, else unchecked
};

class NativeFileNamesTest : public ::testing::TestWithParam<NameBytes> {};

TEST_P(NativeFileNamesTest, BytesComeBackUnchangedAndShowReadably) {
    const NameBytes& c = GetParam();
    const QString name = FileNameFromBytes(c.bytes);
    EXPECT_EQ(FileNameBytes(name), c.bytes);
    EXPECT_EQ(FileNamePath(name), c.bytes.toStdString());
    EXPECT_EQ(FileNameHasRawBytes(name), !c.utf8);
    // Valid UTF-8 is the very name Qt gives, so ordinary names meet Qt's names unchanged.
    if (c.utf8) {
        EXPECT_EQ(name, QString::fromUtf8(c.bytes));
    }
    const QString shown = FileNameForDisplay(name);
    if (c.shown || c.utf8) {
        EXPECT_EQ(shown.toUtf8(), c.shown ? QByteArray(c.shown) : c.bytes);
    }
}

// The byte escapes are lone surrogates; a shown name must have none left.
TEST_P(NativeFileNamesTest, ShownNameHoldsNoLoneSurrogate) {
    const QString shown = FileNameForDisplay(FileNameFromBytes(GetParam().bytes));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i].isHighSurrogate() && i + 1 < shown.size() && shown[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        EXPECT_FALSE(shown[i].isSurrogate()) << "at " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, NativeFileNamesTest,
    ::testing::Values(NameBytes{"Ascii", "/home/u/becken1.vyr", true, nullptr},
                      NameBytes{"Utf8Umlauts",
                                "/home/u/Gr\xc3\xb6\xc3\x9f"
                                "e.vyr",
                                true, nullptr},
                      NameBytes{"Utf8FourBytes", "\xf0\x9f\x98\x80.vyr", true, nullptr},
                      NameBytes{"ReplacementCharacterItself", "M\xef\xbf\xbdrz.vyr", true, nullptr},
                      NameBytes{"Latin1", "/home/u/M\xe4rz.vyr", false, "/home/u/M\xef\xbf\xbdrz.vyr"},
                      NameBytes{"Latin1BeforeUtf8", "\xe4\xc3\xa4", false, "\xef\xbf\xbd\xc3\xa4"},
                      NameBytes{"LoneContinuationBytes", "a\x80\xbf", false, "a\xef\xbf\xbd\xef\xbf\xbd"},
                      NameBytes{"TruncatedThreeBytes",
                                "a\xe2\x82"
                                "b",
                                false, nullptr},
                      NameBytes{"TruncatedAtEnd", "a\xf0\x9f\x98", false, nullptr},
                      NameBytes{"OverlongSlash", "\xc0\xaf", false, "\xef\xbf\xbd\xef\xbf\xbd"},
                      NameBytes{"OverlongThreeBytes", "\xe0\x80\xaf", false, nullptr},
                      NameBytes{"EncodedSurrogate", "\xed\xa0\x80", false, nullptr},
                      NameBytes{"BeyondUnicode", "\xf4\x90\x80\x80", false, nullptr},
                      NameBytes{"HighBytes", "\xfe\xff", false, "\xef\xbf\xbd\xef\xbf\xbd"},
                      NameBytes{"Empty", "", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NativeFileNamesTest, ByteThatIsNotUtf8BecomesItsSurrogateEscape) {
    // U+DC80 + byte − 0x80, the escape that other tools use for such bytes as well.
    EXPECT_EQ(FileNameFromBytes("M\xe4rz"), QStringLiteral("M") + QChar(0xDCE4) + QStringLiteral("rz"));
    EXPECT_EQ(FileNameFromBytes("\x80\xff"), QString(QChar(0xDC80)) + QChar(0xDCFF));
}

TEST(NativeFileNamesTest, SurrogateOfNoByteIsWrittenAsReplacementCharacter) {
    // A lone high surrogate, and a low one below the byte escapes, stand for no byte.
    EXPECT_EQ(FileNameBytes(QString(QChar(0xD800)) + u'a' + QChar(0xDC10)), QByteArray("\xef\xbf\xbd"
                                                                                       "a\xef\xbf\xbd"));
    EXPECT_FALSE(FileNameHasRawBytes(QString(QChar(0xD800))));
}

TEST(NativeFileNamesTest, FileUrlKeepsPercentEncodedBytes) {
    // As a file manager drops a file whose name is not UTF-8.
    const QUrl latin1(QStringLiteral("file:///home/u/M%E4rz%20alt.vyr"));
    EXPECT_EQ(FileNameBytes(FileNameFromUrl(latin1)), QByteArray("/home/u/M\xe4rz alt.vyr"));
    EXPECT_EQ(FileNameFromUrl(QUrl(QStringLiteral("file:///home/u/M%C3%A4rz.vyr"))),
              QStringLiteral("/home/u/März.vyr"));
    EXPECT_EQ(FileNameFromUrl(QUrl::fromLocalFile(QStringLiteral("/home/u/B, C.vyr"))),
              QStringLiteral("/home/u/B, C.vyr"));
    EXPECT_TRUE(FileNameFromUrl(QUrl(QStringLiteral("https://example.org/a.vyr"))).isEmpty());
}

TEST(NativeFileNamesTest, RelativeNameMadeAbsoluteAgainstCurrentFolderOfRawBytes) {
    ScratchDir scratch;
    const std::filesystem::path folder = scratch / "Messungen \xe4lter";
    std::filesystem::create_directory(folder);
    std::ofstream(folder / "M\xe4rz.vyr") << "VYR5\n";
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const QString relative = FileNameFromBytes("./M\xe4rz.vyr");
    const QString absolute = AbsoluteFileName(relative);
    const bool exists = FileNameExists(absolute);
    const bool relativeExists = FileNameExists(relative);
    std::filesystem::current_path(previous);

    EXPECT_EQ(FileNameBytes(absolute), QByteArray::fromStdString((folder / "M\xe4rz.vyr").string()));
    EXPECT_TRUE(exists);
    EXPECT_TRUE(relativeExists);
    EXPECT_FALSE(
        FileNameExists(FileNameFromBytes(QByteArray::fromStdString((folder / "M\xc3\xa4rz.vyr").string()))));
    EXPECT_EQ(AbsoluteFileName(FileNameFromBytes("/a/./b/../M\xe4rz.vyr")),
              FileNameFromBytes("/a/M\xe4rz.vyr"));
}

}  // namespace

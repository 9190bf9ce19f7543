// An opened file saved at once under a new name keeps every byte: showing a document changes
// nothing of it, its validity line and stored result values included.
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DocumentTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Every measurement file of the examples, the real measurements, the evaluation samples and the
// reader's fixtures.
std::vector<std::string> MeasurementFiles() {
    std::vector<std::string> files;
    for (const char* folder :
         {"/examples", "/../shared/realdata", "/../shared/vyr-eval-sample/data", "/tests/data/files"}) {
        const fs::path dir = fs::path(VYR_SOURCE_DIR) / fs::path(folder).relative_path();
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir, error))
            if (entry.is_regular_file() && entry.path().extension() == ".vyr")
                files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Files that are rightly saved otherwise than they were read, by name.
const std::map<std::string, const char*> kRewritten = {
    // Not in the layout that the program writes (an older header, other line ends, no last line
    // end, a line break inside a text, a text longer than its field): saved in the current layout.
    {"v1_minutes", "layout"},
    {"v3", "layout"},
    {"header_vyr1_minutes", "layout"},
    {"header_vyr2", "layout"},
    {"header_vyr3", "layout"},
    {"header_vyr4", "layout"},
    {"header_vyr5_trailing_blank", "layout"},
    {"header_vyr_other", "layout"},
    {"lf_line_ends", "layout"},
    {"file_ending_without_line_break", "layout"},
    {"text_with_lone_cr", "layout"},
    {"kennung_100_chars", "layout"},
    {"r03_rising_120s", "layout"},  // a three-digit test number
    {"x01_umlauts", "layout"},      // a probe name of more than six characters
    // The stored range gives no result: the stored values are no result of it, and the document
    // shows, reports and saves none.
    {"g05_range_5_values", "no result"},
    {"count_0", "no result"},
    {"range_0_0", "no result"},
    {"range_end_beyond_values", "no result"},
    {"umlauts_cp1252", "no result"},
};

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RoundTripTest : public DocumentTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RoundTripTest, OpenedAndSavedAtOnceKeepsEveryByte) {
    const QString source = QString::fromStdString(GetParam());
    const QByteArray original = Contents(source);
    if (!child->ReadFile(source)) GTEST_SKIP() << "not readable";
    // A damaged file was said to be damaged and counts as changed; a thinned one warns before it
    // is saved over its file (SavingAThinnedSeriesOverItsFileWarnsFirst). Both are saved as shown.
    if (child->InputModified()) {
        EXPECT_EQ(dialogs.errors().size(), 1);
        return;
    }
    if (child->FileFlag()) return;
    const auto rewritten = kRewritten.find(fs::path(GetParam()).stem().string());
    if (rewritten != kRewritten.end() && std::string(rewritten->second) == "no result") {
        EXPECT_FALSE(child->Daten.E.Flag);
        EXPECT_EQ(child->Daten.E.kLa, 0);
        return;
    }
    if (rewritten != kRewritten.end()) return;
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.vyr"));
    ASSERT_TRUE(child->WriteFile(saved));
    // The first line that differs, as text.
    const QList<QByteArray> lines = original.split('\n');
    const QList<QByteArray> written = Contents(saved).split('\n');
    int line = 0;
    while (line < lines.size() && line < written.size() && lines[line] == written[line])
        ++line;
    if (line < lines.size() || line < written.size()) {
        ADD_FAILURE() << "line " << line + 1 << " was \"" << lines.value(line).toStdString() << "\", saved \""
                      << written.value(line).toStdString() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RoundTripTest, ::testing::ValuesIn(MeasurementFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).parent_path().filename().string() + "_" +
                                                fs::path(info.param).stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Showing the result and reporting it evaluate the file's range, but its valid stored result
// stays the document's: the page and the report show the fit, the file is saved as it was read,
// here with a stored kLa that the fit does not give.
TEST_F(DocumentTest, AFileShownAndReportedStillSavesAsItWasRead) {
    QByteArray original = Contents(QStringLiteral(VYR_SOURCE_DIR "/examples/becken1.vyr"));
    ASSERT_TRUE(original.contains("\r\n  5.45\r\n"));
    original.replace("\r\n  5.45\r\n", "\r\n  5.40\r\n");
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("becken1.vyr"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    ASSERT_TRUE(child->ReadFile(source));
    showResult();
    EXPECT_EQ(label("vl01"), QStringLiteral(" 5,45"));
    std::optional<ReportInput> reported;
    child->setReportRunner([&](const ReportInput& input, ReportKind, bool) {
        reported = input;
        return true;
    });
    child->ListeDrucken(true);
    ASSERT_TRUE(reported);
    EXPECT_NEAR(reported->record.E.kLa, 5.45, 0.005);
    EXPECT_TRUE(reported->evaluation.quality);
    EXPECT_FALSE(child->InputModified());

    const QString saved = dir.filePath(QStringLiteral("saved.vyr"));
    ASSERT_TRUE(child->WriteFile(saved));
    EXPECT_EQ(Contents(saved), original);
}

}  // namespace

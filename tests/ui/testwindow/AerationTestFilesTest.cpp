// Every test file that the window can read is saved again byte for byte when nothing was changed:
// the examples, the shared sample and real data, and the readable fixtures of the file format.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AerationTestWindow.h"
#include "ScratchDir.h"
#include "ScriptedDialogs.h"
#include "TestFile.h"
#include "TestRecords.h"

namespace {

namespace fs = std::filesystem;

// The .vyrm files of the folders that the core reads (the fixtures of broken files are refused
// alike by the window), in a stable order; a folder that is not there gives none.
std::vector<fs::path> TestFiles() {
    const fs::path source(VYR_SOURCE_DIR);
    std::vector<fs::path> files;
    for (const fs::path& folder : {source / "examples", source / ".." / "shared" / "realdata",
                                   source / ".." / "shared" / "vyr-eval-sample" / "data",
                                   source / "tests" / "data" / "files" / "vyrm"}) {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".vyrm" &&
                ReadTestFile(entry.path().string()))
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

QByteArray Bytes(const fs::path& file) {
    QFile f(QString::fromStdString(file.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class OpenAndSave : public ::testing::TestWithParam<fs::path> {};

TEST_P(OpenAndSave, GivesTheSameBytes) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const fs::path& file = GetParam();
    ScriptedDialogs dialogs;
    ScratchDir dir;
    AerationTestWindow window;
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(window.ReadFile(QString::fromStdString(file.string())));
    window.waitForEvaluation();
    EXPECT_FALSE(window.InputModified());
    const fs::path saved = dir / "saved.vyrm";
    ASSERT_TRUE(window.WriteFile(QString::fromStdString(saved.string())));
    EXPECT_EQ(Bytes(saved), Bytes(file));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A test that uses every part of the file the window does not edit as a field: readings at their
// own times, an excluded probe with its reason, unknown keys at every level, values with more
// digits than a field shows, a test number that is no number, texts beyond ASCII, no date.
TEST(OpenAndSaveRich, GivesTheSameBytes) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MultiProbeTest test = ModelTest(3, 40);
    test.data.Temp = 12.3456789;
    test.data.CS = 9.87654321;
    test.data.Leitf = std::nullopt;
    test.data.VersNr = "4a";
    test.data.Datum = "";
    test.data.Kennung = "Kläranlage Süd – Becken ½";
    test.data.unknownKeys = {{"Bemerkung", "\"frisch gereinigt\""}};
    test.unknownKeys = {{"extra", "[1,2,{\"a\":null}]"}};
    ProbeSeries& timed = test.probes[1];
    timed.interval.reset();
    for (std::size_t j = 0; j < timed.values.size(); ++j)
        timed.times.push_back(j * 10.5 + (j % 3) * 0.25);
    timed.name = "Süd-Ost µ";
    timed.unknownKeys = {{"Kalibrierung", "\"2019-05-28\""}};
    test.probes[2].included = false;
    test.probes[2].reason = "verschmutzt";
    test.probes[0].from = 7;
    test.probes[0].to = 33;

    ScriptedDialogs dialogs;
    ScratchDir dir;
    const fs::path original = dir / "reich.vyrm";
    ASSERT_TRUE(WriteTestFile(test, original.string()));
    AerationTestWindow window;
    window.show();
    ASSERT_TRUE(window.ReadFile(QString::fromStdString(original.string())));
    const fs::path saved = dir / "saved.vyrm";
    ASSERT_TRUE(window.WriteFile(QString::fromStdString(saved.string())));
    EXPECT_EQ(Bytes(saved), Bytes(original));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryTestFile, OpenAndSave, ::testing::ValuesIn(TestFiles()), [](const auto& info) {
    std::string name = info.param.parent_path().filename().string() + "_" + info.param.stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

}  // namespace

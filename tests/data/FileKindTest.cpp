#include "FileKind.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ScratchDir.h"

namespace {

struct KindCase {
    const char* name;
    std::string bytes;
    bool test;
};

class FileKind : public testing::TestWithParam<KindCase> {};

// A file's kind is told by its content alone, the same for the window, vyr-eval and vyr --report.
TEST_P(FileKind, TellsATestFileFromAMeasurementByItsContent) {
    const ScratchDir dir("vyr_file_kind");
    // The extension says nothing: a test under the name of a measurement is a test.
    const std::filesystem::path file = dir / "datei.vyr";
    std::ofstream(file, std::ios::binary) << GetParam().bytes;
    EXPECT_EQ(IsTestFile(file), GetParam().test);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileKind,
    testing::Values(KindCase{"test_file", "{\"format\": \"vyr-test\"}", true},
                    KindCase{"byte_order_mark_and_white_space", "\xEF\xBB\xBF \r\n\t{}", true},
                    // Beyond the first 64 bytes, as a test file written with wide indentation.
                    KindCase{"long_white_space_before_the_brace", std::string(300, ' ') + "{}", true},
                    KindCase{"utf16", std::string("\xFF\xFE{\0", 4), true},
                    KindCase{"measurement_file", "VYR Version 5.0\r\nKA Musterstadt\r\n", false},
                    KindCase{"empty", "", false}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(FileKindOf, FolderAndMissingFileAreNoTestFiles) {
    const ScratchDir dir("vyr_file_kind");
    EXPECT_FALSE(IsTestFile(dir.path()));
    EXPECT_FALSE(IsTestFile(dir / "fehlt.vyrm"));
    EXPECT_FALSE(IsTestFile(std::filesystem::path()));
}

}  // namespace

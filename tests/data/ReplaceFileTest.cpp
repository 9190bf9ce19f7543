#include "ReplaceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

class ReplaceFileTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vyr_replace_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    std::size_t FilesInDir() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
};

TEST_F(ReplaceFileTest, CreatesANewFile) {
    const fs::path target = dir_ / "neu.vyr";
    EXPECT_EQ(ReplaceFile(target, [](std::ostream& out) { return static_cast<bool>(out << "VYR5\r\n"); }),
              ReplaceFileStatus::Ok);
    EXPECT_EQ(Read(target), "VYR5\r\n");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(ReplaceFileTest, ReplacesAnExistingFile) {
    const fs::path target = dir_ / "alt.vyr";
    Write(target, "old contents that are longer than the new ones");
    EXPECT_EQ(ReplaceFile(target, [](std::ostream& out) { return static_cast<bool>(out << "new"); }),
              ReplaceFileStatus::Ok);
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(ReplaceFileTest, AWriteThatFailsHalfWayKeepsTheOldFile) {
    const fs::path target = dir_ / "alt.vyr";
    Write(target, "VYR5\r\nold\r\n");
    const auto failing = [](std::ostream& out) {
        out << "VYR5\r\nhalf of the new";
        out.setstate(std::ios::badbit);  // as a full disk would
        return static_cast<bool>(out);
    };
    EXPECT_EQ(ReplaceFile(target, failing), ReplaceFileStatus::WriteFailed);
    EXPECT_EQ(Read(target), "VYR5\r\nold\r\n");
    EXPECT_EQ(FilesInDir(), 1u);  // no temporary file left behind
}

TEST_F(ReplaceFileTest, AWriterThatReportsFailureKeepsTheOldFile) {
    const fs::path target = dir_ / "alt.vyr";
    Write(target, "old");
    EXPECT_EQ(ReplaceFile(target,
                          [](std::ostream& out) {
                              out << "new";
                              return false;
                          }),
              ReplaceFileStatus::WriteFailed);
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(ReplaceFileTest, AMissingFolderCannotBeOpened) {
    EXPECT_EQ(ReplaceFile(dir_ / "fehlt" / "x.vyr", [](std::ostream&) { return true; }),
              ReplaceFileStatus::OpenFailed);
}

TEST_F(ReplaceFileTest, AFolderAsTargetCannotBeOpened) {
    fs::create_directory(dir_ / "ordner");
    EXPECT_EQ(ReplaceFile(dir_ / "ordner", [](std::ostream&) { return true; }),
              ReplaceFileStatus::OpenFailed);
    EXPECT_TRUE(fs::is_directory(dir_ / "ordner"));
}

TEST_F(ReplaceFileTest, AReadOnlyFileIsNotReplaced) {
    const fs::path target = dir_ / "schreibgeschuetzt.vyr";
    Write(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(ReplaceFile(target, [](std::ostream& out) { return static_cast<bool>(out << "new"); }),
              ReplaceFileStatus::OpenFailed);
    EXPECT_EQ(Read(target), "old");
}

TEST_F(ReplaceFileTest, KeepsPermissionsAndFollowsALink) {
    const fs::path target = dir_ / "ziel.vyr";
    Write(target, "old");
    const auto perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
    fs::permissions(target, perms);
    const fs::path link = dir_ / "verweis.vyr";
    fs::create_symlink(target, link);
    EXPECT_EQ(ReplaceFile(link, [](std::ostream& out) { return static_cast<bool>(out << "new"); }),
              ReplaceFileStatus::Ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, perms);
}

}  // namespace

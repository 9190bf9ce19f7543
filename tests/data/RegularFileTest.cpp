/*
 * Checks ReadFileStart in a scratch folder. For a regular file it returns at most the given number
 * of bytes from the start: the whole text when that is shorter, the first 7 bytes for a limit of
 * 7, and an empty string for an empty file. Other kinds of path get no value.
 */
#include "RegularFile.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(ReadFileStart, ReadsAtMostTheGivenBytesOfARegularFileOnly) {
    const ScratchDir scratch("vyr_regular_file");
    const fs::path& dir = scratch.path();
    std::ofstream(dir / "liste.ini", std::ios::binary) << "[Files]\nItem_0=/a.vyr\n";
    EXPECT_EQ(ReadFileStart(dir / "liste.ini", 100), "[Files]\nItem_0=/a.vyr\n");
    EXPECT_EQ(ReadFileStart(dir / "liste.ini", 7), "[Files]");
    std::ofstream(dir / "leer.ini", std::ios::binary).flush();
    EXPECT_EQ(ReadFileStart(dir / "leer.ini", 100), "");

    // Nothing that could block or never end, and nothing that is missing.
    ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    // A FIFO without a writer and /dev/zero would block or never end if read, so each must be
    // refused, just like a folder or a missing path.
    for (const fs::path& p : {dir / "fifo.ini", fs::path("/dev/zero"), dir, dir / "fehlt.ini"})
        EXPECT_FALSE(ReadFileStart(p, 100).has_value()) << p;
}

}  // namespace

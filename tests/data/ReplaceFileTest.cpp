#include "ReplaceFile.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>

namespace fs = std::filesystem;

namespace {

class ReplaceFileTest : public testing::Test {
  protected:
    ScratchDir scratch_{"vyr_replace"};
    const fs::path dir_ = scratch_.path();

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    std::size_t FilesInDir() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) names.push_back(name);
        }
        return names;
    }
};

const auto WriteNew = [](std::ostream& out) { return static_cast<bool>(out << "new"); };

// Runs `body` in a child process that has become the scratch user `nobody` (uid and gid 65534)
// and hands back its exit status; -1 when the child could not be started or changed.
int AsOtherUser(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
            setresuid(65534, 65534, 65534) != 0)
            _exit(100);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 100) return -1;
    return WEXITSTATUS(status);
}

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

// Whatever stands at a name that the save tries for its temporary file (a link to a file of the
// user, a link to nowhere, a file) is neither followed, nor written, nor moved onto the target.
TEST_F(ReplaceFileTest, NeverWritesThroughOrMovesWhatStandsAtATemporaryName) {
    const fs::path target = dir_ / "ziel.vyr";
    const fs::path victim = dir_ / "privat.txt";
    Write(target, "old");
    Write(victim, "private");
    fs::create_symlink(victim, dir_ / ".ziel.vyr.tmp0");
    fs::create_symlink(dir_ / "entsteht.txt", dir_ / ".ziel.vyr.tmp1");
    Write(dir_ / ".ziel.vyr.tmp2", "someone else's");
    const auto names = [](const std::string& name, int attempt) {
        return "." + name + ".tmp" + std::to_string(attempt);
    };

    EXPECT_EQ(ReplaceFile(target, WriteNew, names), ReplaceFileStatus::Ok);
    EXPECT_EQ(Read(target), "new");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(Read(victim), "private");
    EXPECT_FALSE(fs::exists(dir_ / "entsteht.txt"));
    EXPECT_EQ(fs::read_symlink(dir_ / ".ziel.vyr.tmp0"), victim);
    EXPECT_EQ(Read(dir_ / ".ziel.vyr.tmp2"), "someone else's");
    EXPECT_EQ(FilesInDir(), 5u);  // the target, the victim and the three planted names

    // When every name tried is taken, the save gives up and changes nothing.
    const auto taken = [](const std::string&, int) { return std::string(".ziel.vyr.tmp0"); };
    EXPECT_EQ(ReplaceFile(
                  target, [](std::ostream& out) { return static_cast<bool>(out << "newer"); }, taken),
              ReplaceFileStatus::OpenFailed);
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Read(victim), "private");
}

// The temporary file is the user's alone while it is written, and the target keeps its mode; a
// new file gets what the umask leaves of 0666.
TEST_F(ReplaceFileTest, TheTemporaryFileIsPrivateUntilItTakesTheTargetsMode) {
    const fs::path target = dir_ / "ziel.vyr";
    Write(target, "old");
    fs::permissions(target, fs::perms(0644));
    fs::perms whileWritten = fs::perms::unknown;
    EXPECT_EQ(ReplaceFile(target,
                          [&](std::ostream& out) {
                              const std::vector<std::string> names = TemporaryFiles();
                              if (names.size() == 1) whileWritten = fs::status(dir_ / names[0]).permissions();
                              return static_cast<bool>(out << "new");
                          }),
              ReplaceFileStatus::Ok);
    EXPECT_EQ(whileWritten, fs::perms(0600));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0644));

    for (const mode_t mask : {022, 027, 077}) {
        const mode_t previous = umask(mask);
        const fs::path fresh = dir_ / ("neu" + std::to_string(mask) + ".vyr");
        EXPECT_EQ(ReplaceFile(fresh, WriteNew), ReplaceFileStatus::Ok);
        umask(previous);
        EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0666 & ~mask)) << mask;
    }
}

// A save killed between writing and renaming leaves the old file as it was, and what it left
// behind does not stand in the way of the next save (nor do a thousand leftovers of the names
// that earlier versions used).
TEST_F(ReplaceFileTest, ASaveKilledBeforeTheRenameKeepsTheOldFileAndBlocksNothing) {
    const fs::path target = dir_ / "ziel.vyr";
    Write(target, "VYR5\r\nold\r\n");
    for (int i = 0; i < 1000; ++i)
        Write(dir_ / (".ziel.vyr.tmp" + std::to_string(i)), "leftover");

    for (int round = 0; round < 2; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ReplaceFile(target, [](std::ostream& out) {
                out << "VYR5\r\nhalf of the new" << std::flush;
                raise(SIGKILL);
                return true;
            });
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(Read(target), "VYR5\r\nold\r\n");
    }
    EXPECT_EQ(TemporaryFiles().size(), 2u);  // the two killed saves' files (plus the old names)

    EXPECT_EQ(ReplaceFile(target, WriteNew), ReplaceFileStatus::Ok);
    EXPECT_EQ(Read(target), "new");
}

// The longest names that a folder takes can be saved: the temporary name is cut to fit.
TEST_F(ReplaceFileTest, SavesUnderTheLongestNames) {
    const std::string umlaut = "\xC3\xA4";  // ä, two bytes
    std::string umlauts;
    while (umlauts.size() + umlaut.size() + 4 <= 255)
        umlauts += umlaut;
    for (const std::string& name :
         {std::string(246, 'a') + ".vyr", std::string(251, 'b') + ".vyr", umlauts + ".vyr"}) {
        SCOPED_TRACE(name.size());
        const fs::path target = dir_ / name;
        EXPECT_EQ(ReplaceFile(target, WriteNew), ReplaceFileStatus::Ok);
        EXPECT_EQ(ReplaceFile(target, [](std::ostream& out) { return static_cast<bool>(out << "newer"); }),
                  ReplaceFileStatus::Ok);
        EXPECT_EQ(Read(target), "newer");
    }
    EXPECT_EQ(FilesInDir(), 3u);
}

// Another user's file that the user may not write is never replaced, although the folder lets
// the user replace any of its files; one that the user may write is.
TEST_F(ReplaceFileTest, ReplacesAnotherUsersFileOnlyWhenItMayBeWritten) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
    fs::permissions(dir_, fs::perms(0777));
    const fs::path protectedFile = dir_ / "geschuetzt.vyr";
    const fs::path openFile = dir_ / "offen.vyr";
    Write(protectedFile, "old");
    Write(openFile, "old");
    fs::permissions(protectedFile, fs::perms(0644));
    fs::permissions(openFile, fs::perms(0666));

    const auto save = [](const fs::path& target) {
        return [target] { return static_cast<int>(ReplaceFile(target, WriteNew)); };
    };
    const int refused = AsOtherUser(save(protectedFile));
    if (refused < 0) GTEST_SKIP() << "cannot act as uid 65534 here";
    EXPECT_EQ(refused, static_cast<int>(ReplaceFileStatus::OpenFailed));
    EXPECT_EQ(Read(protectedFile), "old");
    EXPECT_EQ(fs::status(protectedFile).permissions(), fs::perms(0644));

    EXPECT_EQ(AsOtherUser(save(openFile)), static_cast<int>(ReplaceFileStatus::Ok));
    EXPECT_EQ(Read(openFile), "new");
    struct stat st {};
    ASSERT_EQ(stat(openFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(TemporaryFiles().size(), 0u);
}

// In a folder that anybody may write to and that has the sticky bit, a link that another user
// planted at the target's name is not followed: the save would replace a file of the user's
// that the link names. The user's own link is followed.
TEST_F(ReplaceFileTest, DoesNotFollowALinkPlantedByAnotherUserInASharedFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    const fs::path shared = dir_ / "tmp";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(01777));
    const fs::path victim = dir_ / "privat.vyr";
    Write(victim, "private");
    const fs::path link = shared / "bericht.vyr";
    fs::create_symlink(victim, link);
    ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);

    EXPECT_EQ(ReplaceFile(link, WriteNew), ReplaceFileStatus::OpenFailed);
    EXPECT_EQ(Read(victim), "private");
    EXPECT_TRUE(fs::is_symlink(link));

    ASSERT_EQ(lchown(link.c_str(), geteuid(), getegid()), 0);
    EXPECT_EQ(ReplaceFile(link, WriteNew), ReplaceFileStatus::Ok);
    EXPECT_EQ(Read(victim), "new");
    EXPECT_TRUE(fs::is_symlink(link));
}

}  // namespace

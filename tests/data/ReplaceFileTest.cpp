#include "MessageText.h"
#include "ReplaceFile.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>

namespace fs = std::filesystem;

namespace {

// How a save ended, as these tests tell the cases apart: done, the file could not be created (any
// message but FileWriteFailed), or writing it failed.
enum class ReplaceFileStatus { Ok, OpenFailed, WriteFailed };

ReplaceFileStatus Ended(const Outcome<void>& saved) {
    if (saved) return ReplaceFileStatus::Ok;
    return saved.error().code == MessageCode::FileWriteFailed ? ReplaceFileStatus::WriteFailed
                                                              : ReplaceFileStatus::OpenFailed;
}

bool operator==(const Outcome<void>& saved, ReplaceFileStatus status) {
    return Ended(saved) == status;
}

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
    EXPECT_TRUE(TemporaryFiles().empty());  // the next successful save removed the killed saves' files
}

// A successful save removes what killed saves of its target left, and nothing else: not what
// merely looks alike, not another target's leftovers, nothing that is not a regular file (a link
// is not followed), another user's file, nor the temporary file of a save still in progress.
TEST_F(ReplaceFileTest, ASaveRemovesOnlyTheLeftoversOfItsTarget) {
    const fs::path target = dir_ / "ziel.vyr";
    const std::vector<std::string> kept = {
        ".ziel.vyr.ABCDEFGHIJK.tmp",     // 11 letters
        ".ziel.vyr.ABCDEFGHIJK-.tmp",    // not a letter or digit
        ".ziel.vyr.ABCDEFGHIJKL.tmp2",   // another ending
        "ziel.vyr.ABCDEFGHIJKL.tmp",     // no leading dot
        ".andere.vyr.ABCDEFGHIJKL.tmp",  // another target's
        ".ziel.vyr.LINKLINKLINK.tmp",    // a link to a file
        ".ziel.vyr.DIRDIRDIRDIR.tmp",    // a folder
        ".ziel.vyr.FIFOFIFOFIFO.tmp",    // a FIFO
        ".ziel.vyr.LOCKEDLOCKED.tmp",    // held by a save in progress
        ".ziel.vyr.OTHERUSER123.tmp"};   // another user's (when the test may give it away)
    for (const std::string& name : kept)
        Write(dir_ / name, "kept");
    Write(dir_ / "opfer.vyr", "victim");
    fs::remove(dir_ / kept[5]);
    fs::create_symlink("opfer.vyr", dir_ / kept[5]);
    fs::remove(dir_ / kept[6]);
    fs::create_directory(dir_ / kept[6]);
    fs::remove(dir_ / kept[7]);
    ASSERT_EQ(mkfifo((dir_ / kept[7]).c_str(), 0600), 0);
    const int held = open((dir_ / kept[8]).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown((dir_ / kept[9]).c_str(), 65534, 65534), 0);
    }
    const std::vector<std::string> leftovers = {".ziel.vyr.ABCDEFGHIJKL.tmp", ".ziel.vyr.0123456789az.tmp"};
    for (const std::string& name : leftovers)
        Write(dir_ / name, "leftover");

    EXPECT_EQ(ReplaceFile(target, WriteNew), ReplaceFileStatus::Ok);
    close(held);
    for (const std::string& name : leftovers)
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / name))) << name;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i == 9 && geteuid() != 0) continue;  // the user's own file, a leftover like any other
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir_ / kept[i]))) << kept[i];
    }
    EXPECT_EQ(Read(dir_ / "opfer.vyr"), "victim");
}

// Two saves of one target at once: the one that ends first leaves the other's temporary file alone,
// and the other ends well.
TEST_F(ReplaceFileTest, ASaveLeavesTheTemporaryFileOfASaveInProgress) {
    const fs::path target = dir_ / "ziel.vyr";
    const auto slow = [&target](std::ostream& out) {
        out << "first";
        EXPECT_EQ(ReplaceFile(target, WriteNew), ReplaceFileStatus::Ok);
        return static_cast<bool>(out);
    };
    EXPECT_EQ(ReplaceFile(target, slow), ReplaceFileStatus::Ok);
    EXPECT_EQ(Read(target), "first");
    EXPECT_EQ(FilesInDir(), 1u);
}

// A save that cannot create its file says why where the user can mend it.
TEST_F(ReplaceFileTest, NamesTheCauseOfAFailedOpen) {
    const fs::path longName = dir_ / std::string(256, 'a');
    const Outcome<void> named = ReplaceFile(longName, WriteNew);
    ASSERT_EQ(named, ReplaceFileStatus::OpenFailed);
    EXPECT_EQ(named.error(), Message(MessageCode::FileNameTooLong, {256.0, 255.0}));
    EXPECT_EQ(
        MessageText(named.error()),
        "Fehler beim Öffnen der Datei. Der Dateiname ist mit 256 Bytes zu lang; höchstens 255 sind möglich.");

    fs::path longPath = dir_;
    while (longPath.native().size() < 4200)
        longPath /= std::string(100, 'o');
    longPath /= "x.vyr";
    const Outcome<void> pathed = ReplaceFile(longPath, WriteNew);
    ASSERT_EQ(pathed, ReplaceFileStatus::OpenFailed);
    // More than a thousand bytes, and still written without digit groups.
    EXPECT_EQ(MessageText(pathed.error()), "Fehler beim Öffnen der Datei. Der Pfad ist mit " +
                                               std::to_string(longPath.native().size()) +
                                               " Bytes zu lang; höchstens 4095 sind möglich.");

    EXPECT_EQ(MessageText(ReplaceFile(dir_ / "fehlt" / "x.vyr", WriteNew).error()),
              "Fehler beim Öffnen der Datei.");
    EXPECT_EQ(MessageText(ReplaceFile(dir_ / "x.vyr", [](std::ostream&) { return false; }).error()),
              "Fehler beim Schreiben der Datei.");

    // A folder that the user may not write: as the user, or as another user when the test runs as root.
    fs::permissions(dir_, fs::perms(0755));
    const fs::path readOnly = dir_ / "nur_lesen";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms(0555));
    const auto saveThere = [&readOnly] {
        const fs::path target = readOnly / "x.vyr";
        const Outcome<void> saved = ReplaceFile(target, WriteNew);
        return !saved && MessageText(saved.error()) ==
                             "Fehler beim Öffnen der Datei. Der Ordner ist schreibgeschützt."
                   ? 0
                   : 1;
    };
    EXPECT_EQ(geteuid() == 0 ? AsOtherUser(saveThere) : saveThere(), 0);
    fs::permissions(readOnly, fs::perms(0755));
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
        return [target] { return static_cast<int>(Ended(ReplaceFile(target, WriteNew))); };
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

/*
 * Checks LoadFromFile and SaveToFile for .vyr measurement files. Loading reports failures as
 * MessageCode values inside an Outcome and leaves the TDaten record untouched when the file cannot
 * be opened or is no .vyr file. After a partial read it keeps what was read. A stored range is
 * evaluated on loading and the stored results then replace the fresh ones. Long series are
 * thinned, and a thinned record saves and reloads unchanged. Saving checks names, failing targets
 * and a write that breaks off, after which the previous file must remain.
 */
#include "MeasurementFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "Evaluate.h"
#include "MessageText.h"
#include "ScratchDir.h"
#include "StandardConditions.h"
#include "VyrFile.h"

#if defined(__unix__)
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#endif

namespace fs = std::filesystem;

namespace {

// The code of a failure's message; none when it succeeded.
template <class T>
std::optional<MessageCode> Failure(const Outcome<T>& outcome) {
    // An Outcome converts to true on success, in which case there is no code to report.
    if (outcome) return std::nullopt;
    return outcome.error().code;
}

std::string DataFile(const std::string& name) {
    return std::string(VYR_TEST_DATA_DIR) + "/" + name;
}
std::string Example(const std::string& name) {
    return std::string(VYR_SOURCE_DIR) + "/examples/" + name;
}

// Reads in binary through stream iterators, so line endings such as \r\n stay as stored.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The scratch member comes before dir_, which is initialised from it.
class MeasurementFileTest : public testing::Test {
  protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    ScratchDir scratch_{"vyr_mf"};
    const fs::path dir_ = scratch_.path();
};

// Each file error code has a fixed German text.
TEST(FileMessages, GiveTheGermanTexts) {
    EXPECT_EQ(MessageText(Message(MessageCode::FileNotFound)), "Datei nicht gefunden.");
    EXPECT_EQ(MessageText(Message(MessageCode::FileOpenFailed)), "Fehler beim Öffnen der Datei.");
    EXPECT_EQ(MessageText(Message(MessageCode::NotVyrFile)), "Datei ist keine VYR-Datei.");
    EXPECT_EQ(MessageText(Message(MessageCode::FileReadFailed)), "Fehler beim Lesen der Datei.");
    EXPECT_EQ(MessageText(Message(MessageCode::FileWriteFailed)), "Fehler beim Schreiben der Datei.");
}

// A missing file and an empty path both count as not found; the preset Kennung shows the record
// was not touched.
TEST(LoadFromFile, LeavesTheRecordAloneWhenTheFileIsMissing) {
    TDaten d;
    d.Kennung = "bleibt";
    EXPECT_EQ(Failure(LoadFromFile(DataFile("gibt_es_nicht.vyr"), d)), MessageCode::FileNotFound);
    EXPECT_EQ(Failure(LoadFromFile("", d)), MessageCode::FileNotFound);
    EXPECT_EQ(d.Kennung.str(), "bleibt");
}

TEST(LoadFromFile, AFolderCannotBeOpened) {
    TDaten d;
    d.Kennung = "bleibt";
    // A folder exists but cannot be opened as a file, so it gives FileOpenFailed, not
    // FileNotFound.
    EXPECT_EQ(Failure(LoadFromFile(VYR_TEST_DATA_DIR, d)), MessageCode::FileOpenFailed);
    EXPECT_EQ(d.Kennung.str(), "bleibt");
}

#if defined(__unix__)
// Whatever is not a regular file is refused at once, also behind a link: a FIFO without a
// writer, an endless device, a folder, a socket. None of them may block or be read.
TEST_F(MeasurementFileTest, RefusesEverythingButARegularFileWithoutBlocking) {
    // A FIFO without a writer would block an ordinary open; it must be refused before that.
    ASSERT_EQ(mkfifo(Path("fifo.vyr").c_str(), 0600), 0);
    fs::create_directory(Path("ordner.vyr"));
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = Path("s.vyr");
    // The path must fit sun_path with its terminating zero before strcpy copies it.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // Binding the socket creates the socket entry in the file system.
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink(Path("fifo.vyr"), Path("link_to_fifo.vyr"));

    // /dev/zero never ends and /dev/null is empty; both are devices and must be refused by kind,
    // not by their content.
    for (const std::string& name : {Path("fifo.vyr"), std::string("/dev/zero"), std::string("/dev/null"),
                                    Path("ordner.vyr"), socketPath, Path("link_to_fifo.vyr")}) {
        SCOPED_TRACE(name);
        TDaten d;
        d.Kennung = "bleibt";
        const Outcome<LoadResult> r = LoadFromFile(name, d);
        EXPECT_EQ(Failure(r), MessageCode::FileOpenFailed);
        EXPECT_EQ(MessageText(r.error()), "Fehler beim Öffnen der Datei.");
        EXPECT_EQ(d.Kennung.str(), "bleibt");
    }
    // The socket entry stays in the scratch folder; only the descriptor is closed.
    close(sock);

    // A link to nothing is a missing file.
    fs::create_symlink(Path("weg.vyr"), Path("dangling.vyr"));
    TDaten d;
    // A dangling link counts as a missing file, not as one that failed to open.
    EXPECT_EQ(Failure(LoadFromFile(Path("dangling.vyr"), d)), MessageCode::FileNotFound);
}

// A read that fails is no end of the file: a file that breaks off with a read error is never
// taken as a short file or as a file of another kind.
TEST(LoadFromFile, AFailingReadIsAReadError) {
    // Reading this memory file from its start fails (address 0 is never mapped).
    if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem";
    TDaten d;
    d.Kennung = "bleibt";
    // The read error is reported as such and the record is left as it was.
    EXPECT_EQ(Failure(LoadFromFile("/proc/self/mem", d)), MessageCode::FileReadFailed);
    EXPECT_EQ(d.Kennung.str(), "bleibt");
}
#endif

TEST(LoadFromFile, LeavesTheRecordAloneWhenTheFileIsNoVyrFile) {
    TDaten d;
    d.Kennung = "bleibt";
    const Outcome<LoadResult> r = LoadFromFile(DataFile("header_lowercase.vyr"), d);
    EXPECT_EQ(Failure(r), MessageCode::NotVyrFile);
    EXPECT_EQ(d.Kennung.str(), "bleibt");
    // An empty file is no .vyr file rather than a read error.
    EXPECT_EQ(Failure(LoadFromFile(DataFile("empty.vyr"), d)), MessageCode::NotVyrFile);
}

TEST(LoadFromFile, EvaluatesTheStoredRangeThenTakesOverTheStoredResults) {
    TDaten d;
    int iterations = 0;
    // The callback is called during the evaluation of the stored range and is counted here to show
    // that the evaluation ran.
    const Outcome<LoadResult> r = LoadFromFile(Example("becken1.vyr"), d, [&iterations] { ++iterations; });
    ASSERT_EQ(Failure(r), std::nullopt);
    EXPECT_EQ(r->header, "VYR5");
    EXPECT_EQ(r->nMax, 50);
    EXPECT_FALSE(r->thinned);
    EXPECT_TRUE(d.E.Flag);  // set by the evaluation of the stored range 1 … 50
    EXPECT_GT(iterations, 0);

    // The same range evaluated afresh: F and R come from that evaluation, the five result
    // values from the file.
    TDaten fresh = d;
    Evaluate(fresh);
    for (int k = d.E.Anf; k <= d.E.Ende; ++k) {
        EXPECT_EQ(d.E.F[k], fresh.E.F[k]) << k;
        EXPECT_EQ(d.E.R[k], fresh.E.R[k]) << k;
    }
    // The loaded kLa is exactly the stored 5.45, while the fresh fit differs but lies within
    // 0.005, so the stored results replaced the computed ones.
    EXPECT_EQ(d.E.kLa, 5.45);
    EXPECT_NE(fresh.E.kLa, 5.45);
    EXPECT_NEAR(fresh.E.kLa, 5.45, 0.005);
    EXPECT_EQ(d.E.c0, 0.40);
    EXPECT_EQ(d.E.cx, 11.17);
    EXPECT_EQ(d.E.EE, 0.04);
    EXPECT_EQ(d.E.OC, 114.3);
}

TEST(LoadFromFile, ARangeTooShortLeavesTheFlagFalse) {
    TDaten d;
    // Set beforehand so the test shows that loading resets it.
    d.E.Flag = true;
    ASSERT_TRUE(LoadFromFile(DataFile("documented_example.vyr"), d).ok());
    // A range of three values (1 … 3) is too short to evaluate, so Flag stays false.
    EXPECT_FALSE(d.E.Flag);
    EXPECT_EQ(d.E.Anf, 1);
    EXPECT_EQ(d.E.Ende, 3);
}

TEST(LoadFromFile, AReadErrorKeepsWhatWasRead) {
    TDaten d;
    // This file breaks off with a read failure, yet the fields read before the failure stay in the
    // record.
    const Outcome<LoadResult> r = LoadFromFile(DataFile("decimal_comma.vyr"), d);
    EXPECT_EQ(Failure(r), MessageCode::FileReadFailed);
    EXPECT_EQ(d.Temp, 0);
    EXPECT_EQ(d.Volumen, 1500);
    EXPECT_EQ(d.AnzWert, 3);
    EXPECT_EQ(d.E.OC, 100);  // the stored results were taken over too
    EXPECT_EQ(d.E.kLa, 5);
}

TEST(LoadFromFile, AStartAtSlot0IsNotEvaluated) {
    TDaten d;
    // A range starting at slot 0 is loaded as it is but not evaluated.
    ASSERT_TRUE(LoadFromFile(DataFile("range_0_0.vyr"), d).ok());
    EXPECT_EQ(d.E.Anf, 0);
    EXPECT_FALSE(d.E.Flag);
}

TEST_F(MeasurementFileTest, SavesAndLoadsAThinnedSeries) {
    // 250 values of a noise-free curve; the stored range 10 … 240 becomes 4 … 80.
    std::string s =
        "VYR5\r\nLang\r\n 1\r\n29.05.2019\r\n  15.0\r\n  1500\r\n  1000\r\n 20.00\r\n  4.50\r\n   800\r\n"
        "-1.000\r\nS1\r\n    12\r\n 250\r\n";
    // 250 samples 12 s apart from a noise-free curve, 10 − 9.5·exp(−0.1·t/60), each time and value
    // formatted by FormatVyrNumber.
    for (int j = 0; j < 250; ++j) {
        const double t = 12.0 * j;
        s += FormatVyrNumber(t, 6, 0) + FormatVyrNumber(10 - 9.5 * std::exp(-0.1 * t / 60), 6, 2) +
             "  0.00  0.00\r\n";
    }
    s += "  1\r\n 10\r\n240\r\n  0.01\r\n  0.50\r\n 10.00\r\n  6.00\r\n 100.0\r\n";
    std::ofstream(Path("lang.vyr"), std::ios::binary) << s;

    TDaten d;
    const Outcome<LoadResult> r = LoadFromFile(Path("lang.vyr"), d);
    ASSERT_EQ(Failure(r), std::nullopt);
    EXPECT_EQ(r->nMax, 250);
    EXPECT_TRUE(r->thinned);
    // Every third of 250 values gives 84 values, 12 s × 3 = 36 s apart, so slot 2 lies at 36 s.
    EXPECT_EQ(d.AnzWert, 84);
    EXPECT_EQ(d.Interv, 36);
    EXPECT_EQ(d.T[2], 36);
    EXPECT_EQ(d.E.Anf, 4);
    EXPECT_EQ(d.E.Ende, 80);
    EXPECT_TRUE(d.E.Flag);

    // The thinned record is saved and reloaded: with 84 values it is not thinned again, and range
    // and interval stay the same.
    ASSERT_TRUE(SaveToFile(Path("kurz.vyr"), d).ok());
    TDaten back;
    const Outcome<LoadResult> again = LoadFromFile(Path("kurz.vyr"), back);
    ASSERT_EQ(Failure(again), std::nullopt);
    EXPECT_FALSE(again->thinned);
    EXPECT_EQ(back.AnzWert, 84);
    EXPECT_EQ(back.E.Anf, 4);
    EXPECT_EQ(back.E.Ende, 80);
    EXPECT_EQ(back.Interv, 36);
}

TEST_F(MeasurementFileTest, SavesUnderAUtf8Name) {
    TDaten d;
    ASSERT_TRUE(LoadFromFile(Example("grossbuettel.vyr"), d).ok());
    const std::string name = Path("Prüfung Süd ß.vyr");
    ASSERT_TRUE(SaveToFile(name, d).ok());
    // The name's bytes are read as UTF-8 through u8string, whatever the locale, to find the file
    // under the name that was written.
    EXPECT_TRUE(fs::exists(fs::path(std::u8string(name.begin(), name.end()))));
    EXPECT_EQ(ReadBytes(fs::path(std::u8string(name.begin(), name.end()))),
              ReadBytes(Example("grossbuettel.vyr")));  // the example was written by this writer
}

TEST(LoadFromFile, ExamplesWrittenByTheWriterComeBackByteForByte) {
    for (const char* name : {"becken1.vyr", "entgasung.vyr", "grossbuettel.vyr", "hinweise.vyr"}) {
        TDaten d;
        ASSERT_EQ(Failure(LoadFromFile(Example(name), d)), std::nullopt) << name;
        // Every example holds an evaluable range.
        EXPECT_TRUE(d.E.Flag) << name;
        // Set anyway so the text comparison below runs on the same record even if the check above
        // fails.
        d.E.Flag = true;
        EXPECT_EQ(VyrFileText(d), ReadBytes(Example(name))) << name;
    }
}

TEST_F(MeasurementFileTest, ReportsATargetThatCannotBeCreated) {
    TDaten d;
    // A missing folder, a folder as target and an empty name all fail on opening.
    EXPECT_EQ(Failure(SaveToFile(Path("fehlt/x.vyr"), d)), MessageCode::FileOpenFailed);
    EXPECT_EQ(Failure(SaveToFile(dir_.string(), d)), MessageCode::FileOpenFailed);
    EXPECT_EQ(Failure(SaveToFile("", d)), MessageCode::FileOpenFailed);

    // The message names the cause that the user can mend, as for every other file written.
    const Outcome<void> named = SaveToFile(Path(std::string(256, 'a')), d);
    ASSERT_FALSE(named);
    EXPECT_EQ(
        MessageText(named.error()),
        "Fehler beim Öffnen der Datei. Der Dateiname ist mit 256 Bytes zu lang; höchstens 255 sind möglich.");
    // A missing folder gets the plain text without an added cause.
    EXPECT_EQ(MessageText(SaveToFile(Path("fehlt/x.vyr"), d).error()), "Fehler beim Öffnen der Datei.");
}

#if defined(__unix__)
// A full disk, simulated by a file-size limit: the save fails half-way and the previous file
// stays as it was.
TEST_F(MeasurementFileTest, ASaveThatFailsHalfWayKeepsThePreviousFile) {
    TDaten d;
    ASSERT_TRUE(LoadFromFile(Example("grossbuettel.vyr"), d).ok());
    const std::string target = Path("alt.vyr");
    const std::string old = "VYR5\r\nalte Fassung\r\n";
    std::ofstream(target, std::ios::binary) << old;

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of ending the
    // test process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;  // the file needs about 2.3 kB
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Outcome<void> e = SaveToFile(target, d);
    // The limit and the handler are restored right after the save, before any check writes output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(Failure(e), MessageCode::FileWriteFailed);
    EXPECT_EQ(MessageText(e.error()), "Fehler beim Schreiben der Datei.");
    // The old file is unchanged, and only one entry is left, so the failed save left no partly
    // written file.
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}
#endif

}  // namespace

#include "MessageText.h"
#include "TestFromVyrFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Evaluate.h"
#include "MeasurementFile.h"
#include "ScratchDir.h"
#include "TestEvaluation.h"
#include "TestRecords.h"
#include "VyrFile.h"

namespace {

// The worded message of a refused combination; empty when it gave a test.
std::string Refusal(const Outcome<MultiProbeTest>& r) {
    return r ? std::string() : MessageText(r.error());
}

namespace fs = std::filesystem;

class TestFromVyrFilesTest : public testing::Test {
  protected:
    // Saves a record of n model readings every 60 s with the given probe name and range.
    std::string Save(const std::string& name, TDaten d, int n = 60, int anf = 1, int ende = 60) {
        FillModelSeries(d, n);
        d.E.Anf = anf;
        d.E.Ende = ende;
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(SaveToFile(path, d).ok());
        return path;
    }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    ScratchDir dir_{"vyr_combine"};
};

// A version-5 file of n readings every 20 s, range a … e, test data as TypicalTestData.
std::string LongFile(int n, int a, int e) {
    std::string s =
        "VYR5\r\nKA Musterstadt, Becken 1\r\n 3\r\n29.05.2019\r\n  12.3\r\n  1500\r\n   850\r\n 22.50\r\n"
        "  4.80\r\n   900\r\n-1.000\r\nS3\r\n    20\r\n" +
        FormatVyrInteger(n, 4) + "\r\n";
    for (int j = 0; j < n; ++j)
        s += FormatVyrNumber(20.0 * j, 6, 0) + FormatVyrNumber(9.5 - 8.7 * std::exp(-6.0 * j / 180), 6, 2) +
             "  0.00  0.00\r\n";
    return s + "  1\r\n" + FormatVyrInteger(a, 3) + "\r\n" + FormatVyrInteger(e, 3) +
           "\r\n  0.00\r\n  0.00\r\n  0.00\r\n  0.00\r\n   0.0\r\n";
}

TEST_F(TestFromVyrFilesTest, BuildsATestFromFilesThatAgree) {
    TDaten first = TypicalTestData();
    first.Kennung =
        "Kl\xE4r"
        "anlage";  // Windows-1252 in the file
    const std::string a = Save("a.vyr", first, 60, 3, 58);
    TDaten second = TypicalTestData();
    second.Leitf = 1200;  // the conductivity is taken from the first file
    const std::string b = Save("becken_nord.vyr", second);
    const std::string c = Write("c.vyr", LongFile(150, 10, 140));

    const Outcome<MultiProbeTest> r = TestFromVyrFiles({a, b, c});
    ASSERT_TRUE(r.ok()) << Refusal(r);
    const MultiProbeTest& t = *r;
    EXPECT_EQ(t.data.Kennung, "Kläranlage");
    EXPECT_EQ(t.data.VersNr, "3");
    EXPECT_EQ(t.data.Temp, 12.3);
    EXPECT_EQ(t.data.Leitf, 850);
    EXPECT_FALSE(t.data.CS);  // −1 in the file
    ASSERT_EQ(t.probes.size(), 3u);
    EXPECT_EQ(t.probes[0].name, "S1");
    EXPECT_EQ(t.probes[1].name, "becken_nord");  // "S1" is taken
    EXPECT_EQ(t.probes[2].name, "S3");
    EXPECT_EQ(t.probes[0].interval, 60);
    EXPECT_EQ(t.probes[0].from, 3);
    EXPECT_EQ(t.probes[0].to, 58);
    EXPECT_EQ(t.probes[1].to, 60);
    // Every reading of the long file, not the 75 that opening it keeps, and its stored range.
    EXPECT_EQ(t.probes[2].values.size(), 150u);
    EXPECT_EQ(t.probes[2].interval, 20);
    EXPECT_EQ(t.probes[2].from, 10);
    EXPECT_EQ(t.probes[2].to, 140);

    // The probe of a file evaluates as the file does when it is opened.
    TDaten opened;
    ASSERT_TRUE(LoadFromFile(a, opened).ok());
    CorrectRange(opened);
    Evaluate(opened);
    EXPECT_EQ(EvaluateProbe(t.probes[0], ConditionsOf(t.data)).values.kLa, opened.E.kLa);
}

TEST_F(TestFromVyrFilesTest, KeepsIrregularTimesAndRefusesTimesThatDoNotIncrease) {
    TDaten d = TypicalTestData();
    FillModelSeries(d, 10);
    d.T[6] = 330;  // a reading taken late
    d.E.Anf = 1;
    d.E.Ende = 10;
    const std::string irregular = (dir_ / "irregular.vyr").string();
    ASSERT_TRUE(SaveToFile(irregular, d).ok());
    const Outcome<MultiProbeTest> r = TestFromVyrFiles({irregular});
    ASSERT_TRUE(r.ok()) << Refusal(r);
    EXPECT_FALSE(r->probes[0].interval);
    EXPECT_EQ(r->probes[0].times[5], 330);

    d.T[6] = 240;
    const std::string backwards = (dir_ / "backwards.vyr").string();
    ASSERT_TRUE(SaveToFile(backwards, d).ok());
    EXPECT_EQ(Refusal(TestFromVyrFiles({backwards})),
              backwards + ": Die Zeit von Wert 6 ist nicht größer als die des vorigen.");
}

struct Disagreement {
    const char* name;
    double TDaten::*field;
    double value;
    const char* message;  // after the file name
    const char* firstValue;
};

TEST_F(TestFromVyrFilesTest, RefusesAFileOfAnotherTest) {
    const std::string a = Save("a.vyr", TypicalTestData());
    for (const Disagreement& c : {Disagreement{"temperature", &TDaten::Temp, 14,
                                               "Temperatur 14 weicht von der ersten Datei ", "12,3"},
                                  Disagreement{"volume", &TDaten::Volumen, -1,
                                               "Volumen keine Angabe weicht von der ersten Datei ", "1500"},
                                  Disagreement{"submergence", &TDaten::EBT, 5.5,
                                               "Einblastiefe 5,5 weicht von der ersten Datei ", "4,8"}}) {
        TDaten other = TypicalTestData();
        other.*c.field = c.value;
        const std::string b = Save(std::string(c.name) + ".vyr", other);
        const Outcome<MultiProbeTest> r = TestFromVyrFiles({a, b});
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(Refusal(r), b + ": " + c.message + a + " ab (dort " + c.firstValue + ").");
    }
}

TEST_F(TestFromVyrFilesTest, RefusesWhatCannotBeRead) {
    const std::string a = Save("a.vyr", TypicalTestData());
    const std::string missing = (dir_ / "fehlt.vyr").string();
    EXPECT_EQ(Refusal(TestFromVyrFiles({a, missing})), missing + ": Datei nicht gefunden.");
    const std::string other = Write("other.vyr", "{\"format\": \"vyr-test\"}");
    EXPECT_EQ(Refusal(TestFromVyrFiles({other})), other + ": Datei ist keine VYR-Datei.");
    TDaten empty = TypicalTestData();
    const std::string none = Save("none.vyr", empty, 0, 0, 0);
    EXPECT_EQ(Refusal(TestFromVyrFiles({a, none})), none + ": Die Datei enthält keine Messwerte.");
    EXPECT_EQ(Refusal(TestFromVyrFiles(std::vector<std::string>(33, a))),
              "Höchstens 32 Dateien lassen sich zu einem Versuch zusammenfassen.");
}

TEST_F(TestFromVyrFilesTest, AddsProbesToATestByTheSameRules) {
    const std::string first = Save("a.vyr", TypicalTestData());
    const Outcome<MultiProbeTest> start = TestFromVyrFiles({first});
    ASSERT_TRUE(start.ok()) << Refusal(start);

    // Agreeing files: a name the test holds becomes the file's name, then "Sonde k".
    TDaten other = TypicalTestData();
    other.Leitf = 1200;  // the test keeps its own conductivity
    const std::string nord = Save("nord.vyr", other);
    const std::string a2 = Save("a.vyr.vyr", TypicalTestData());
    Outcome<MultiProbeTest> r = AddProbesFromVyrFiles(*start, {nord, a2});
    ASSERT_TRUE(r.ok()) << Refusal(r);
    ASSERT_EQ(r->probes.size(), 3u);
    EXPECT_EQ(r->probes[1].name, "nord");
    EXPECT_EQ(r->probes[2].name, "a.vyr");
    EXPECT_EQ(r->data.Leitf, 850);
    r = AddProbesFromVyrFiles(*r, {a2});
    ASSERT_TRUE(r.ok()) << Refusal(r);
    EXPECT_EQ(r->probes[3].name, "Sonde 4");
    const MultiProbeTest four = *r;

    // A file of another test is refused, and nothing is added.
    TDaten warmer = TypicalTestData();
    warmer.Temp = 14;
    const std::string warm = Save("warm.vyr", warmer);
    r = AddProbesFromVyrFiles(*start, {warm});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(Refusal(r), warm + ": Temperatur 14 weicht vom Versuch ab (dort 12,3).");
    // Files that disagree among themselves keep the message of combining them.
    EXPECT_EQ(Refusal(AddProbesFromVyrFiles(*start, {nord, warm})),
              warm + ": Temperatur 14 weicht von der ersten Datei " + nord + " ab (dort 12,3).");
    std::vector<std::string> many(31, nord);
    EXPECT_EQ(Refusal(AddProbesFromVyrFiles(four, many)),
              "Ein Versuch hat höchstens 32 Sonden; mit 31 weiteren wären es 35.");

    // A test without probes takes the files' test data where it gives none; what it gives must agree.
    MultiProbeTest empty;
    empty.data.Kennung = "Becken 2";
    r = AddProbesFromVyrFiles(empty, {warm});
    ASSERT_TRUE(r.ok()) << Refusal(r);
    EXPECT_EQ(r->data.Kennung, "Becken 2");
    EXPECT_EQ(r->data.Temp, 14);
    EXPECT_EQ(r->data.Volumen, 1500);
    empty.data.Temp = 12.3;
    EXPECT_EQ(Refusal(AddProbesFromVyrFiles(empty, {warm})),
              warm + ": Temperatur 14 weicht vom Versuch ab (dort 12,3).");
}

}  // namespace

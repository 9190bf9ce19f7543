// The measurement document: a file's result kept as stored, one shared fit, and the changes that
// make its result the fit's.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "MeasurementDocument.h"
#include "ScratchDir.h"
#include "TestRecords.h"

namespace {

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MeasurementDocumentTest : public ::testing::Test {
  protected:
    // A file of 30 noisy readings, range 1 … 30, whose stored result is `flag` with rounded values
    // that differ from the fit's unrounded ones.
    std::string WriteFile(bool flag, int ende = 30) {
        TDaten d = TypicalTestData();
        FillModelSeries(d, 30);
        for (int i = 1; i <= 30; ++i)
            d.C[i] += (i % 3 - 1) * 0.04;
        d.E.Anf = 1;
        d.E.Ende = ende;
        d.E.Flag = flag;
        d.E.EE = 0.03;
        d.E.c0 = 0.8;
        d.E.cx = 9.5;
        d.E.kLa = 6;
        d.E.OC = 100;
        const std::string path = (dir / "test.vyr").string();
        EXPECT_TRUE(SaveToFile(path, d));
        return path;
    }

    ScratchDir dir{"vyr_model"};
    MeasurementDocument document;
};

// The file's result stays the record's through showing and evaluating, so that it saves as read;
// what is shown and reported is the fit's, with its quality.
TEST_F(MeasurementDocumentTest, AFilesValidResultStaysAsStoredWhileShownFromTheFit) {
    const std::string path = WriteFile(true);
    ASSERT_TRUE(document.Load(path));
    EXPECT_FALSE(document.Modified());
    EXPECT_TRUE(document.HasResult());
    EXPECT_TRUE(document.Record().E.Flag);
    document.Evaluate();
    EXPECT_EQ(document.Record().E.kLa, 6);
    EXPECT_EQ(document.Record().E.OC, 100);

    const MeasurementDocument::Result shown = document.ShownResult();
    EXPECT_TRUE(shown.record.E.Flag);
    EXPECT_NE(shown.record.E.kLa, 6);
    EXPECT_NEAR(shown.record.E.kLa, 6, 0.2);
    EXPECT_NE(shown.record.E.OC, 100);
    EXPECT_TRUE(document.ResultQuality());

    const std::filesystem::path copy = dir / "copy.vyr";
    ASSERT_TRUE(document.Save(copy.string()));
    EXPECT_EQ(Bytes(copy), Bytes(path));
    EXPECT_EQ(document.FileName(), copy.string());
}

// Edits make the result the fit's or, without one, empty it; the fit runs anew only for a new
// series or range.
TEST_F(MeasurementDocumentTest, EditsMakeTheResultTheFits) {
    ASSERT_TRUE(document.Load(WriteFile(true)));
    const double fitted = document.ShownResult().record.E.kLa;

    // A test value: modified and no longer evaluated for its entries; the values become the fit's
    // with the SOTR of the new volume.
    const double sotr = document.ShownResult().record.E.OC;
    document.SetTestValue(&TDaten::Volumen, 3000);
    EXPECT_TRUE(document.Modified());
    EXPECT_FALSE(document.Record().E.Flag);
    EXPECT_EQ(document.Record().E.kLa, fitted);
    EXPECT_NEAR(document.Record().E.OC, 2 * sotr, 1e-9 * sotr);
    document.Evaluate();
    EXPECT_TRUE(document.Record().E.Flag);
    EXPECT_EQ(document.Record().E.kLa, fitted);

    // A range of five values gives none: the record holds no result values.
    document.SetRange(1, 5);
    EXPECT_FALSE(document.Record().E.Flag);
    document.Evaluate();
    EXPECT_FALSE(document.HasResult());
    EXPECT_EQ(document.Record().E.kLa, 0);
    EXPECT_EQ(document.Record().E.F[1], 0);
    EXPECT_FALSE(document.ResultQuality());

    // Another range gives another result.
    document.SetRange(2, 30);
    document.Evaluate();
    EXPECT_TRUE(document.HasResult());
    EXPECT_NE(document.Record().E.kLa, fitted);
    EXPECT_NEAR(document.Record().E.kLa, fitted, 0.2);
}

// A result stored as not valid is shown from the file until it is evaluated, which makes the
// fit's the record's without an edit; a stored range without result keeps no result values.
TEST_F(MeasurementDocumentTest, StoredFlagDecidesWhatTheFirstEvaluationDoes) {
    ASSERT_TRUE(document.Load(WriteFile(false)));
    EXPECT_FALSE(document.Record().E.Flag);
    EXPECT_TRUE(document.HasResult());
    document.Evaluate();
    EXPECT_TRUE(document.Record().E.Flag);
    EXPECT_NE(document.Record().E.kLa, 6);
    EXPECT_FALSE(document.Modified());

    ASSERT_TRUE(document.Load(WriteFile(true, 5)));
    EXPECT_FALSE(document.HasResult());
    EXPECT_FALSE(document.Record().E.Flag);
    EXPECT_EQ(document.Record().E.kLa, 0);
    EXPECT_EQ(document.Record().E.OC, 0);
}

TEST_F(MeasurementDocumentTest, AFileThatCannotBeReadChangesNothing) {
    ASSERT_TRUE(document.Load(WriteFile(true)));
    document.SetRange(2, 29);
    std::ofstream((dir / "bad.vyr").string()) << "Hello\r\n";
    const Outcome<LoadResult> read = document.Load((dir / "bad.vyr").string());
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().code, MessageCode::NotVyrFile);
    EXPECT_EQ(document.Record().E.Anf, 2);
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(document.FileName(), (dir / "test.vyr").string());
}

}  // namespace

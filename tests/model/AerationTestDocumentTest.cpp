#include "AerationTestDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MessageText.h"
#include "ScratchDir.h"
#include "TestEvaluation.h"
#include "TestFile.h"
#include "TestRecords.h"

namespace {

// A test of four probes whose ranges differ in length (probe k fits 57 − k readings), so that the
// readings pending tell which probes are to be evaluated.
MultiProbeTest FourProbes() {
    MultiProbeTest t = ModelTest(4, 60);
    for (std::size_t k = 0; k < t.probes.size(); ++k)
        t.probes[k].to = 60 - static_cast<int>(k);
    return t;
}

// The readings that the fit of probe k takes (none of an excluded probe).
std::size_t RangeOf(const MultiProbeTest& t, std::size_t k) {
    const ProbeSeries& p = t.probes[k];
    return p.included ? static_cast<std::size_t>(p.to - p.from + 1) : 0;
}

// The document's evaluation is what evaluating its test afresh gives.
void ExpectEvaluatedAfresh(const AerationTestDocument& doc) {
    const TestEvaluation fresh = EvaluateTest(doc.Test());
    const TestEvaluation& held = doc.Evaluation();
    ASSERT_EQ(held.probes.size(), fresh.probes.size());
    for (std::size_t k = 0; k < fresh.probes.size(); ++k) {
        EXPECT_EQ(held.probes[k].valid, fresh.probes[k].valid) << k;
        EXPECT_EQ(held.probes[k].q.kLa20, fresh.probes[k].q.kLa20) << k;
        EXPECT_EQ(held.probes[k].q.SOTR, fresh.probes[k].q.SOTR) << k;
    }
    EXPECT_EQ(held.summary.probes, fresh.summary.probes);
    EXPECT_EQ(held.summary.kLa20Mean, fresh.summary.kLa20Mean);
    EXPECT_EQ(held.summary.SOTR, fresh.summary.SOTR);
    ASSERT_EQ(held.summary.notes.size(), fresh.summary.notes.size());
    for (std::size_t n = 0; n < fresh.summary.notes.size(); ++n)
        EXPECT_EQ(MessageText(held.summary.notes[n]), MessageText(fresh.summary.notes[n]));
    // The evaluation by ASCE/EWRI 2-06 of the same test data.
    const AsceSummary& asce = held.summary.asce;
    EXPECT_EQ(asce.pressure, fresh.summary.asce.pressure);
    EXPECT_EQ(asce.pressureSource, fresh.summary.asce.pressureSource);
    EXPECT_EQ(asce.SOTR, fresh.summary.asce.SOTR);
    EXPECT_EQ(asce.cInf20Mean, fresh.summary.asce.cInf20Mean);
    ASSERT_EQ(asce.probeValues.size(), fresh.summary.asce.probeValues.size());
    for (std::size_t k = 0; k < asce.probeValues.size(); ++k) {
        EXPECT_EQ(asce.probeValues[k].has_value(), fresh.summary.asce.probeValues[k].has_value()) << k;
        if (asce.probeValues[k] && fresh.summary.asce.probeValues[k]) {
            EXPECT_EQ(asce.probeValues[k]->cInf20, fresh.summary.asce.probeValues[k]->cInf20) << k;
        }
    }
    ASSERT_EQ(asce.notes.size(), fresh.summary.asce.notes.size());
    for (std::size_t n = 0; n < fresh.summary.asce.notes.size(); ++n)
        EXPECT_EQ(MessageText(asce.notes[n]), MessageText(fresh.summary.asce.notes[n]));
}

// Each change marks stale what it touches and nothing else: the readings then pending are those of
// the probes it touches, and the evaluation that follows is the whole test's afresh.
TEST(AerationTestDocumentTest, EachChangeEvaluatesWhatItTouchesOnce) {
    const MultiProbeTest base = FourProbes();
    struct Case {
        const char* what;
        std::function<bool(AerationTestDocument&)> change;
        std::vector<std::size_t> touched;  // probes whose fit is made again
        bool summary;                      // the summary is made again
    };
    const std::vector<Case> cases = {
        {"range of one probe", [](auto& d) { return d.SetProbeRange(1, 10, 50); }, {1}, true},
        {"excluding a probe", [](auto& d) { return d.SetProbeIncluded(2, false, "verschmutzt"); }, {2}, true},
        {"a probe's name, which the notes name", [](auto& d) { return d.SetProbeName(0, "Nord"); }, {}, true},
        {"a probe's position", [](auto& d) { return d.SetProbePosition(0, "Süd, 3 m"); }, {}, false},
        {"a test value",
         [](auto& d) {
             TestData data = d.Test().data;
             data.Temp = 15.0;
             return d.SetTestData(data);
         },
         {0, 1, 2, 3},
         true},
        // The pressure and the elevation enter only the evaluation by ASCE/EWRI 2-06 of the summary.
        {"the barometric pressure",
         [](auto& d) {
             TestData data = d.Test().data;
             data.Luftdruck = 980.0;
             return d.SetTestData(data);
         },
         {},
         true},
        {"the elevation",
         [](auto& d) {
             TestData data = d.Test().data;
             data.Hoehe = 520.0;
             return d.SetTestData(data);
         },
         {},
         true},
        {"a test text",
         [](auto& d) {
             TestData data = d.Test().data;
             data.Kennung = "Becken 9";
             return d.SetTestData(data);
         },
         {},
         false},
        {"removing a probe", [](auto& d) { return d.RemoveProbe(1); }, {}, true},
        {"putting back a removed probe",
         [](auto& d) {
             const ProbeSeries removed = d.Test().probes[1];
             d.RemoveProbe(1);
             d.EvaluatePending();
             return d.InsertProbe(1, removed);
         },
         {1},
         true},
        {"adding a probe",
         [](auto& d) {
             MultiProbeTest combined = d.Test();
             combined.probes.push_back(combined.probes[0]);
             combined.probes.back().name = "S5";
             combined.probes.back().to = 40;
             d.AddProbes(combined);
             return true;
         },
         {4},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AerationTestDocument doc;
        doc.SetTest(base, false);
        EXPECT_TRUE(doc.EvaluationPending());
        doc.EvaluatePending();
        ASSERT_FALSE(doc.EvaluationPending());
        const auto revision = doc.Revision();

        ASSERT_TRUE(c.change(doc));
        EXPECT_TRUE(doc.Modified());
        std::size_t readings = 0;
        for (std::size_t k : c.touched)
            readings += RangeOf(doc.Test(), k);
        EXPECT_EQ(doc.PendingReadings(), readings);
        EXPECT_EQ(doc.EvaluationPending(), c.summary);
        EXPECT_EQ(doc.Revision() != revision, c.summary);
        ASSERT_EQ(doc.Evaluation().probes.size(), doc.Test().probes.size());
        doc.EvaluatePending();
        ExpectEvaluatedAfresh(doc);

        // The same change once more changes nothing.
        if (std::string(c.what).rfind("adding", 0) != 0 && std::string(c.what).rfind("removing", 0) != 0 &&
            std::string(c.what).rfind("putting", 0) != 0) {
            AerationTestDocument again;
            again.SetTest(doc.Test(), false);
            again.EvaluatePending();
            EXPECT_FALSE(c.change(again));
            EXPECT_FALSE(again.Modified());
        }
    }
}

// An evaluation made elsewhere from a copy applies only while the test is as it was copied; a
// change between drops it and leaves the evaluation pending, now with both changes.
TEST(AerationTestDocumentTest, AnEvaluationOfAnOlderTestIsDropped) {
    AerationTestDocument doc;
    doc.SetTest(FourProbes(), false);
    AerationTestDocument::Job job = doc.PendingEvaluation();
    doc.SetProbeRange(3, 5, 30);
    EXPECT_FALSE(doc.ApplyEvaluation(job.revision, AerationTestDocument::EvaluateJob(job)));
    EXPECT_TRUE(doc.EvaluationPending());
    EXPECT_FALSE(doc.Evaluation().probes[0].valid);

    // A text changes no evaluation: the one under way still applies.
    job = doc.PendingEvaluation();
    TestData data = doc.Test().data;
    data.VersNr = "7";
    doc.SetTestData(data);
    doc.SetProbePosition(0, "Mitte");
    ASSERT_TRUE(doc.ApplyEvaluation(job.revision, AerationTestDocument::EvaluateJob(job)));
    EXPECT_FALSE(doc.EvaluationPending());
    ExpectEvaluatedAfresh(doc);
    EXPECT_EQ(doc.Test().data.VersNr, "7");
}

// Reading takes the file unchanged and unmodified; a file that cannot be read leaves the
// document as it was; writing makes the file the document's and clears its changes.
TEST(AerationTestDocumentTest, ReadsAndWritesItsFile) {
    const ScratchDir dir("vyr_document");
    const std::string file = (dir / "vier.vyrm").string();
    ASSERT_TRUE(WriteTestFile(FourProbes(), file));

    AerationTestDocument doc;
    ASSERT_TRUE(doc.Read(file));
    EXPECT_EQ(doc.FileName(), file);
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.PendingReadings(), 57u + 56u + 55u + 54u);
    doc.EvaluatePending();

    doc.SetProbeRange(0, 4, 40);
    EXPECT_FALSE(doc.Read((dir / "fehlt.vyrm").string()));
    EXPECT_EQ(doc.FileName(), file);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.Test().probes[0].to, 40);

    const std::string other = (dir / "neu.vyrm").string();
    EXPECT_FALSE(doc.Write((dir / "fehlt" / "x.vyrm").string()));
    EXPECT_TRUE(doc.Modified());
    ASSERT_TRUE(doc.Write(other));
    EXPECT_EQ(doc.FileName(), other);
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(ReadTestFile(other)->probes[0].to, 40);

    doc.SetTest(FourProbes(), true);
    EXPECT_EQ(doc.FileName(), "");
    EXPECT_TRUE(doc.Modified());
}

}  // namespace

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Message.h"
#include "MultiProbeTest.h"
#include "TestEvaluation.h"

// An open test of several probes: the test, the file it came from, whether it has changes that are
// not saved, and its evaluation. Every change is an operation of the document; it marks stale what
// it touches (a probe's range: that probe and the summary; a test value: every probe, or only the
// summary for the barometric pressure and the elevation) and nothing
// else, and the stale part is evaluated once, either at once (EvaluatePending) or elsewhere from a
// copy (PendingEvaluation, EvaluateJob, ApplyEvaluation). The evaluation always holds one entry per
// probe; an entry that is stale is empty or from before the change until it is evaluated.
class AerationTestDocument {
  public:
    AerationTestDocument() = default;

    // ---- The test and its file ----
    const MultiProbeTest& Test() const { return test_; }
    const TestEvaluation& Evaluation() const { return evaluation_; }
    // The file's name (UTF-8 path); empty while the test has none.
    const std::string& FileName() const { return fileName_; }
    bool Modified() const { return modified_; }
    // Whether the test has changes that are not saved, as the window's undo says (back at the
    // state saved, none).
    void SetModified(bool modified) { modified_ = modified; }

    // Takes a test that has no file of its own (a new or an imported one); with `modified` it counts
    // as changed. Everything is to be evaluated.
    void SetTest(MultiProbeTest test, bool modified);
    // Reads a test file; on failure the document stays as it was. The read test is unchanged and
    // wholly to be evaluated.
    Outcome<void> Read(const std::string& utf8Path);
    // Writes the test to a file; on success the file is the document's and it has no changes left.
    Outcome<void> Write(const std::string& utf8Path);

    // ---- Changes ----
    // The test data. A value (temperature, volume, …) changes every probe's evaluation; the
    // barometric pressure and the elevation change only the summary (its evaluation by ASCE/EWRI
    // 2-06); a text (plant, date, test number) and unknown keys change no evaluation. False when
    // nothing changed.
    bool SetTestData(const TestData& data);
    // A probe's range, 1-based and inclusive; false when it is the same or no such probe.
    bool SetProbeRange(std::size_t index, int from, int to);
    // Includes a probe (its reason goes), or excludes it with a reason; false when nothing changed.
    bool SetProbeIncluded(std::size_t index, bool included, const std::string& reason = {});
    bool SetProbeName(std::size_t index, const std::string& name);
    bool SetProbePosition(std::size_t index, const std::string& position);
    // Takes a test that has the probes of this one followed by new ones (as combining files gives
    // it): the new probes are to be evaluated; with other values of the probes' fits, every probe.
    void AddProbes(MultiProbeTest combined);
    // Removes a probe; false for none such.
    bool RemoveProbe(std::size_t index);
    // Puts a probe in at `index` (at most the count of probes), as taking back its removal does; it
    // is to be evaluated. False past the end.
    bool InsertProbe(std::size_t index, ProbeSeries probe);

    // ---- Evaluation ----
    // Each change of what the evaluation takes counts up the revision; a result evaluated from a
    // copy applies only to the revision it was made of.
    std::uint64_t Revision() const { return revision_; }
    bool EvaluationPending() const;
    // How many readings the pending evaluation fits (those of the stale probes' ranges).
    std::size_t PendingReadings() const;
    // Evaluates what is stale, here and now.
    void EvaluatePending();

    // What an evaluation elsewhere needs: copies of the test, the current evaluation and what is
    // stale, and the revision they belong to.
    struct Job {
        std::uint64_t revision = 0;
        MultiProbeTest test;
        TestEvaluation evaluation;
        std::vector<bool> staleProbes;
    };
    Job PendingEvaluation() const;
    // The job's evaluation; touches nothing shared, so it may run on any thread. In parts, so that
    // the probes can be fitted side by side: the stale probes, the fit of one of them, and the
    // evaluation from their new fits (in the order of StaleProbes).
    static TestEvaluation EvaluateJob(const Job& job);
    static std::vector<std::size_t> StaleProbes(const Job& job);
    static ProbeEvaluation EvaluateJobProbe(const Job& job, std::size_t index);
    static TestEvaluation CompleteJob(const Job& job, std::vector<ProbeEvaluation> fits);
    // Applies an evaluation made from the job of `revision`; false (and nothing applied) when the
    // document has changed since.
    bool ApplyEvaluation(std::uint64_t revision, TestEvaluation evaluation);

  private:
    void Changed();
    void MarkAllStale();
    static void EvaluateStale(const MultiProbeTest& test, const std::vector<bool>& staleProbes,
                              TestEvaluation& evaluation);

    MultiProbeTest test_;
    TestEvaluation evaluation_;
    std::string fileName_;
    bool modified_ = false;
    std::uint64_t revision_ = 0;
    std::vector<bool> staleProbes_;  // per probe: its evaluation is to be made again
    bool summaryStale_ = false;
};

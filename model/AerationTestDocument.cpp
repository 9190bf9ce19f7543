/*
 * Holds an aeration test together with its evaluation and tracks which parts of that evaluation no
 * longer fit the test. An edit that affects a probe's fit sets that probe's flag in staleProbes_,
 * while an edit that affects only the summary sets summaryStale_ through Changed; both raise
 * revision_. EvaluatePending refits the flagged probes in place. PendingEvaluation instead packs
 * the test, the evaluation, the flags and the revision into a Job, which EvaluateJob (or
 * EvaluateJobProbe for each probe, then CompleteJob) works on apart from the document;
 * ApplyEvaluation accepts the result only while revision_ is unchanged. staleProbes_ and
 * evaluation_.probes are kept the same length as test_.probes.
 */
#include "AerationTestDocument.h"

#include <algorithm>
#include <utility>

#include "StandardConditions.h"
#include "TestFile.h"
#include "TestKeys.h"

namespace {

// Whether two test data differ in a value that a probe's fit takes (`ofProbes` true) or in one that
// only the summary takes. A probe is fitted and standardised by the single-probe record's values
// alone (ConditionsOf); a value the record has no place for (the barometric pressure, the site's
// elevation) enters only the test's summary.
bool ValuesDiffer(const TestData& a, const TestData& b, bool ofProbes) {
    // a.*k.value reads the key's field through a pointer to member. Only value keys count, and a
    // key belongs to the probes exactly when it has a record value.
    for (const TestKey& k : TestKeys())
        if (k.IsValue() && (k.recordValue != nullptr) == ofProbes && a.*k.value != b.*k.value) return true;
    return false;
}

// The readings of a probe's range that a fit takes.
std::size_t RangeReadings(const ProbeSeries& p) {
    const int count = static_cast<int>(p.values.size());
    const int to = std::min(p.to, count);
    // Example: with 100 values, from 10 and to 200, to is clipped to 100, giving 91 readings. An
    // excluded probe, a from below 1, or a from past the clipped to gives 0.
    return p.included && p.from >= 1 && to >= p.from ? static_cast<std::size_t>(to - p.from + 1) : 0;
}

}  // namespace

void AerationTestDocument::SetTest(MultiProbeTest test, bool modified) {
    test_ = std::move(test);
    modified_ = modified;
    // Read sets the file name again after this call, so a test set any other way has none.
    fileName_.clear();
    // The old evaluation belongs to another test, so it is dropped and every probe is marked
    // stale.
    evaluation_ = TestEvaluation{};
    MarkAllStale();
}

Outcome<void> AerationTestDocument::Read(const std::string& utf8Path) {
    Outcome<MultiProbeTest> read = ReadTestFile(utf8Path);
    if (!read) return read.error();
    // A failed read leaves the document as it was.
    SetTest(std::move(*read), false);
    fileName_ = utf8Path;
    return {};
}

Outcome<void> AerationTestDocument::Write(const std::string& utf8Path) {
    // On failure the file name and the modified flag stay unchanged.
    if (Outcome<void> written = WriteTestFile(test_, utf8Path); !written) return written;
    fileName_ = utf8Path;
    modified_ = false;
    return {};
}

bool AerationTestDocument::SetTestData(const TestData& data) {
    const bool probeValues = ValuesDiffer(data, test_.data, true);
    const bool summaryValues = ValuesDiffer(data, test_.data, false);
    // Texts and unknown keys are compared too, so editing them marks the document modified, but
    // they raise no revision.
    const bool texts = data.Kennung != test_.data.Kennung || data.Datum != test_.data.Datum ||
                       data.VersNr != test_.data.VersNr || data.unknownKeys != test_.data.unknownKeys;
    if (!probeValues && !summaryValues && !texts) return false;
    test_.data = data;
    modified_ = true;
    // Texts change no evaluation, so an evaluation under way still fits.
    if (probeValues)
        MarkAllStale();
    else if (summaryValues)
        Changed();
    return true;
}

bool AerationTestDocument::SetProbeRange(std::size_t index, int from, int to) {
    if (index >= test_.probes.size()) return false;
    ProbeSeries& p = test_.probes[index];
    if (p.from == from && p.to == to) return false;
    p.from = from;
    p.to = to;
    // Only this probe's fit and the summary are redone; staleProbes_ is indexed like test_.probes.
    staleProbes_[index] = true;
    Changed();
    return true;
}

bool AerationTestDocument::SetProbeIncluded(std::size_t index, bool included, const std::string& reason) {
    if (index >= test_.probes.size()) return false;
    ProbeSeries& p = test_.probes[index];
    // An included probe keeps no reason, so an earlier reason is cleared when it is included
    // again.
    const std::string newReason = included ? std::string() : reason;
    if (p.included == included && p.reason == newReason) return false;
    p.included = included;
    p.reason = newReason;
    staleProbes_[index] = true;
    Changed();
    return true;
}

bool AerationTestDocument::SetProbeName(std::size_t index, const std::string& name) {
    if (index >= test_.probes.size() || test_.probes[index].name == name) return false;
    test_.probes[index].name = name;
    // The names stand in the summary's notes.
    Changed();
    return true;
}

bool AerationTestDocument::SetProbePosition(std::size_t index, const std::string& position) {
    if (index >= test_.probes.size() || test_.probes[index].position == position) return false;
    test_.probes[index].position = position;
    // No flag or revision changes here, so an evaluation job under way still applies.
    modified_ = true;
    return true;
}

void AerationTestDocument::AddProbes(MultiProbeTest combined) {
    const bool values = ValuesDiffer(combined.data, test_.data, true);
    // The first kept probes keep their evaluations and flags, matched by index with combined's
    // probes; only the probes after them are marked stale.
    const std::size_t kept = std::min(test_.probes.size(), combined.probes.size());
    test_ = std::move(combined);
    modified_ = true;
    // As in SetTestData, a changed probe value invalidates every fit.
    if (values) {
        MarkAllStale();
        return;
    }
    evaluation_.probes.resize(test_.probes.size());
    staleProbes_.resize(test_.probes.size(), true);
    std::fill(staleProbes_.begin() + static_cast<std::ptrdiff_t>(kept), staleProbes_.end(), true);
    Changed();
}

bool AerationTestDocument::RemoveProbe(std::size_t index) {
    if (index >= test_.probes.size()) return false;
    const auto at = static_cast<std::ptrdiff_t>(index);
    test_.probes.erase(test_.probes.begin() + at);
    // All three vectors are erased at the same index so they stay aligned.
    evaluation_.probes.erase(evaluation_.probes.begin() + at);
    staleProbes_.erase(staleProbes_.begin() + at);
    Changed();
    return true;
}

bool AerationTestDocument::InsertProbe(std::size_t index, ProbeSeries probe) {
    if (index > test_.probes.size()) return false;
    const auto at = static_cast<std::ptrdiff_t>(index);
    test_.probes.insert(test_.probes.begin() + at, std::move(probe));
    evaluation_.probes.insert(evaluation_.probes.begin() + at, ProbeEvaluation{});
    // The new probe starts with an empty evaluation and stays stale until it is evaluated.
    staleProbes_.insert(staleProbes_.begin() + at, true);
    Changed();
    return true;
}

// ---- Evaluation ---------------------------------------------------------------------------

void AerationTestDocument::Changed() {
    modified_ = true;
    summaryStale_ = true;
    // Any job taken before this call now carries an older revision, and ApplyEvaluation turns it
    // away.
    ++revision_;
}

void AerationTestDocument::MarkAllStale() {
    // Resizing rather than clearing keeps the existing evaluations in place until they are
    // replaced.
    evaluation_.probes.resize(test_.probes.size());
    staleProbes_.assign(test_.probes.size(), true);
    summaryStale_ = true;
    ++revision_;
}

bool AerationTestDocument::EvaluationPending() const {
    return summaryStale_ || std::find(staleProbes_.begin(), staleProbes_.end(), true) != staleProbes_.end();
}

// Counts only stale probes, each through RangeReadings, so an excluded stale probe adds 0.
std::size_t AerationTestDocument::PendingReadings() const {
    std::size_t readings = 0;
    for (std::size_t i = 0; i < test_.probes.size(); ++i)
        if (staleProbes_[i]) readings += RangeReadings(test_.probes[i]);
    return readings;
}

void AerationTestDocument::EvaluateStale(const MultiProbeTest& test, const std::vector<bool>& staleProbes,
                                         TestEvaluation& evaluation) {
    // The conditions are derived once and serve every stale probe. The summary is always redone
    // over all probes, both fresh and refitted.
    const TestConditions conditions = ConditionsOf(test.data);
    for (std::size_t i = 0; i < test.probes.size(); ++i)
        if (staleProbes[i]) evaluation.probes[i] = EvaluateProbe(test.probes[i], conditions);
    evaluation.summary = SummarizeTest(test, evaluation.probes);
}

void AerationTestDocument::EvaluatePending() {
    if (!EvaluationPending()) return;
    EvaluateStale(test_, staleProbes_, evaluation_);
    // Everything was evaluated right here, so every flag clears and the revision stays.
    staleProbes_.assign(test_.probes.size(), false);
    summaryStale_ = false;
}

AerationTestDocument::Job AerationTestDocument::PendingEvaluation() const {
    // The job carries the revision of this moment, which ApplyEvaluation later compares.
    return Job{revision_, test_, evaluation_, staleProbes_};
}

TestEvaluation AerationTestDocument::EvaluateJob(const Job& job) {
    // Starting from the job's evaluation lets the fresh probes keep their fits.
    TestEvaluation evaluation = job.evaluation;
    EvaluateStale(job.test, job.staleProbes, evaluation);
    return evaluation;
}

std::vector<std::size_t> AerationTestDocument::StaleProbes(const Job& job) {
    std::vector<std::size_t> stale;
    for (std::size_t i = 0; i < job.staleProbes.size(); ++i)
        if (job.staleProbes[i]) stale.push_back(i);
    return stale;
}

ProbeEvaluation AerationTestDocument::EvaluateJobProbe(const Job& job, std::size_t index) {
    // Fits one probe alone. CompleteJob expects these fits in the order StaleProbes lists them.
    return EvaluateProbe(job.test.probes[index], ConditionsOf(job.test.data));
}

TestEvaluation AerationTestDocument::CompleteJob(const Job& job, std::vector<ProbeEvaluation> fits) {
    TestEvaluation evaluation = job.evaluation;
    const std::vector<std::size_t> stale = StaleProbes(job);
    // fits[k] belongs to the k-th stale index: with stale {1, 4}, fits[0] goes to probe 1 and
    // fits[1] to probe 4. Missing fits leave the old evaluation, and extra ones are ignored.
    for (std::size_t k = 0; k < stale.size() && k < fits.size(); ++k)
        evaluation.probes[stale[k]] = std::move(fits[k]);
    evaluation.summary = SummarizeTest(job.test, evaluation.probes);
    return evaluation;
}

bool AerationTestDocument::ApplyEvaluation(std::uint64_t revision, TestEvaluation evaluation) {
    // A revision that has moved since the job, or a probe count that no longer matches, rejects
    // the result and leaves the flags as they are.
    if (revision != revision_ || evaluation.probes.size() != test_.probes.size()) return false;
    evaluation_ = std::move(evaluation);
    // An equal revision means nothing was edited that a flag tracks, so the job covered every
    // stale flag and all of them can be cleared.
    staleProbes_.assign(test_.probes.size(), false);
    summaryStale_ = false;
    return true;
}

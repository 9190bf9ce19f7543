#include "TestEvaluationRunner.h"

#include <QtConcurrent/QtConcurrentMap>
#include <utility>

TestEvaluationRunner::TestEvaluationRunner(AerationTestDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
    connect(&watcher_, &QFutureWatcher<ProbeEvaluation>::finished, this, &TestEvaluationRunner::Finished);
}

// Workers still running share their own copy of the test and are left to end on their own.
TestEvaluationRunner::~TestEvaluationRunner() = default;

bool TestEvaluationRunner::Evaluate() {
    if (running_) return false;
    if (!document_.EvaluationPending()) return true;
    if (document_.PendingReadings() <= ImmediateReadings) {
        document_.EvaluatePending();
        return true;
    }
    Start();
    emit busyChanged(true);
    return false;
}

void TestEvaluationRunner::Start() {
    auto job = std::make_shared<const AerationTestDocument::Job>(document_.PendingEvaluation());
    job_ = job;
    running_ = true;
    watcher_.setFuture(QtConcurrent::mapped(
        AerationTestDocument::StaleProbes(*job),
        [job](std::size_t index) { return AerationTestDocument::EvaluateJobProbe(*job, index); }));
}

void TestEvaluationRunner::Finished() {
    // A signal of a future already taken by WaitForEvaluation, or of one replaced since.
    if (!running_ || !watcher_.future().isFinished()) return;
    running_ = false;
    // Dropped when the test has changed since the worker took its copy.
    const QList<ProbeEvaluation> fits = watcher_.future().results();
    document_.ApplyEvaluation(job_->revision,
                              AerationTestDocument::CompleteJob(*job_, {fits.begin(), fits.end()}));
    job_.reset();
    if (document_.EvaluationPending()) {
        // The test changed under the worker: what is pending now includes its part.
        if (document_.PendingReadings() > ImmediateReadings) {
            Start();
            return;
        }
        document_.EvaluatePending();
    }
    emit evaluated();
    emit busyChanged(false);
}

void TestEvaluationRunner::WaitForEvaluation() {
    while (running_) {
        watcher_.waitForFinished();
        Finished();
    }
}

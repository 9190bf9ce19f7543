#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "AerationTestDocument.h"
#include "EvaluationPipeline.h"

// Evaluates what a test document has pending: a small evaluation at once, on the caller's thread,
// so that an edit shows its result before the next keystroke; a large one on a worker thread from
// a copy of the test, while the window shows that it is busy. The result of a worker is applied when
// it arrives, unless the document has changed since (then what is pending is evaluated again). The
// probes of a large evaluation are fitted side by side on the threads of Qt's global pool.
class TestEvaluationRunner : public QObject {
    Q_OBJECT
  public:
    // Up to this many readings to fit, an evaluation runs at once. One probe's range holds at most
    // MaxProbeReadings (100,000) readings, whose fit takes some tens of milliseconds: so a change of
    // one probe is always evaluated at once, and only a change of many large probes (opening a
    // large test, a test value, adding probes) goes to a worker.
    static constexpr std::size_t ImmediateReadings = 100000;

    explicit TestEvaluationRunner(AerationTestDocument& document, QObject* parent = nullptr);
    ~TestEvaluationRunner() override;

    // Evaluates what is pending: true when it is done on return (or nothing was pending); false
    // when a worker evaluates it, which then emits `evaluated` on this thread. While a worker runs,
    // a further change waits for it and is then evaluated in turn.
    bool Evaluate();
    // A worker is evaluating.
    bool Busy() const { return running_; }
    // Waits until no evaluation is under way and the last result is applied (emitting `evaluated`).
    void WaitForEvaluation();

  signals:
    // A worker started (true), or the document's evaluation is current again (false).
    void busyChanged(bool busy);
    // A worker's result was applied to the document.
    void evaluated();

  private:
    void Start();
    void Finished();

    AerationTestDocument& document_;
    QFutureWatcher<ProbeEvaluation> watcher_;
    std::shared_ptr<const AerationTestDocument::Job> job_;  // under way
    bool running_ = false;
};

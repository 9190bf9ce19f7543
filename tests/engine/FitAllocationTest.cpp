#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "Evaluate.h"
#include "FitQuality.h"
#include "FitReaeration.h"

// Counts the heap allocations of this test program, to show that a fit and its quality take none.
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TDaten NoisyRecord() {
    TDaten d;
    d.AnzWert = MaxCCnt;
    for (int i = 1; i <= MaxCCnt; ++i) {
        d.T[i] = (i - 1) * 30.0;
        d.C[i] = 9.8 - 9.4 * std::exp(-0.045 * d.T[i] / 60) + ((i % 3) - 1) * 0.03;
    }
    d.E.Anf = 1;
    d.E.Ende = MaxCCnt;
    return d;
}

TEST(FitReaeration, TakesNoMemoryFromTheHeap) {
    TDaten d = NoisyRecord();
    int turns = 0;
    const FitIterationHook hook = [&turns] { ++turns; };

    const long before = g_allocations.load();
    const EvaluationResult r = Evaluate(d, hook);
    const long after = g_allocations.load();
    ASSERT_EQ(r.outcome, EvaluationOutcome::Valid);
    EXPECT_GT(turns, 0);
    EXPECT_EQ(after - before, 0);
}

TEST(FitQuality, TakesNoMemoryFromTheHeap) {
    TDaten d = NoisyRecord();
    const EvaluationResult r = Evaluate(d);
    ASSERT_TRUE(r.fit);

    // The first assessment also computes Student's t for these degrees of freedom.
    const long before = g_allocations.load();
    const FitQuality q = AssessFit(*r.fit, d);
    const long after = g_allocations.load();
    EXPECT_TRUE(q.KLA);
    EXPECT_EQ(after - before, 0);
}

}  // namespace

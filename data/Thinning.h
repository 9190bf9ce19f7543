#pragma once

#include <algorithm>
#include <cstdint>

#include "TDaten.h"

// A series of more than MaxCCnt readings is thinned on reading: every s-th reading is kept,
// counted from the first, with the smallest s that leaves at most MaxCCnt of them.
// The step s for a series of `count` readings (1 for a series that fits).
constexpr int ThinningStep(int count) {
    return count < 1 ? 1 : (count - 1) / MaxCCnt + 1;
}

// Whether the reading with 0-based index j is kept at step s.
constexpr bool KeptWhenThinned(int j, int step) {
    return j % step == 0 && j / step < MaxCCnt;
}

// The stored range a … e (1-based, inclusive) mapped onto the `kept` readings of a series
// thinned with step s. A start that lands above MaxCCnt − 5, or after the end, becomes 0
// (not set); an end beyond the kept readings is cut to them.
struct ThinnedRange {
    int32_t Anf = 0;
    int32_t Ende = 0;
};
constexpr ThinnedRange MapStoredRange(long long a, long long e, int step, int kept) {
    long long anf = step > 1 ? a / step + 1 : std::max<long long>(a, 1);
    if (anf > MaxCCnt - 5) anf = 0;
    const long long ende = std::min<long long>(e / step, kept);
    if (ende < anf) anf = 0;
    return {static_cast<int32_t>(anf), static_cast<int32_t>(ende)};
}

// A probe's range from … to (1-based, inclusive, over all its readings) mapped onto the `kept`
// readings of its series thinned with step s: from the first kept reading at or after `from` to the
// last kept one at or before `to` (reading r is kept as (r − 1) / s + 1 when (r − 1) is a multiple
// of s). Start and end map alike, so that a range ending at the last reading ends at the last kept
// one. An end beyond the kept readings is cut to them; a range that holds no kept reading gets the
// start 0 (not set), as a stored range does.
constexpr ThinnedRange MapRangeOntoKept(long long from, long long to, int step, int kept) {
    const long long s = std::max(step, 1);
    long long anf = from <= 1 ? 1 : (from - 1 + s - 1) / s + 1;
    const long long ende = to < 1 ? 0 : std::min<long long>((to - 1) / s + 1, kept);
    if (ende < anf) anf = 0;
    return {static_cast<int32_t>(anf), static_cast<int32_t>(ende)};
}

#pragma once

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

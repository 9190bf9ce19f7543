#pragma once

// How the test window shows the two evaluations of a test (its own and the one by ASCE/EWRI 2-06),
// in the per-user settings (organisation "KQ", application "VYR"): "TestSummariesSideBySide", true
// for side by side, false for two tabs. Without a stored choice, or without readable settings, the
// window shows tabs.
class SummaryLayoutStore {
  public:
    static bool sideBySide();
    static void setSideBySide(bool sideBySide);
};
